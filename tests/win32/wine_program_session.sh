# The session of the Windows program's end-to-end tests under Wine (sourced): the tools built, a
# fresh Wine prefix of the test's own on a private X display with openbox, the stand-in game
# clients, each in its own process under the program file name that players have, and the program
# started from its package folder.
#
# Expects: $root (the project), $build (the Windows build), $out (the test's folder, made afresh),
# $first_display (where the search for a free display starts; WINE_FIRST_DISPLAY overrides it),
# $package (the program's folder).

games_tool=$build/tests/win32/win32_game_windows.exe
probe=$build/tests/win32/win32_layout_probe.exe
settings_key='HKCU\Software\Morvantile\OrganizationDefaults'

"$root/scripts/ensure-packages.sh" wine wine64 xvfb openbox xdotool x11-utils x11-xserver-utils imagemagick || exit 1
cmake --build "$build" --parallel "$(nproc)" --target windows_package win32_game_windows win32_end_session win32_hold_name win32_layout_probe tarnwhistle_desktop_notice >"$out.build.log" ||
    { tail -n 40 "$out.build.log" >&2; exit 1; }

rm -rf "$out"
mkdir -p "$out/prefix"
# Set before anything can end Wine: `wineserver -k` acts on the prefix it is given. Without Wine's
# menu builder: it would copy the installer's Start menu entry into this machine's own menus.
export WINEPREFIX=$out/prefix WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

first_display=${WINE_FIRST_DISPLAY:-$first_display}
source "$root/tests/x11/desktop_session.sh"
wine_prefixes+=("$WINEPREFIX")
program_pid=

# Wine's output goes to files only: its helper processes inherit a pipe and keep it open.
start_wine() {
    local name=$1
    shift
    wine "$@" >"$out/$name.out" 2>"$out/$name.err" &
}

show_log() {
    echo "--- $out/$1:" >&2
    tail -n 30 "$out/$1" >&2
}

# A fresh prefix, complete only when wineboot's helpers have ended.
make_prefix() {
    local started_at=$SECONDS
    wineboot -i >"$out/wineboot.out" 2>&1
    wineserver -w
    echo "Fresh Wine prefix in $((SECONDS - started_at)) s on display $DISPLAY"
}

# Wine's virtual desktop of the given size: there the switch reaches the separate clients.
use_virtual_desktop() {
    wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >>"$out/wineboot.out" 2>&1
    wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d "$1" /f >>"$out/wineboot.out" 2>&1
    end_wine
}

# One stored value of the program: a number (REG_DWORD) or a text.
set_setting() {
    if [[ $2 =~ ^[0-9]+$ ]]; then
        wine reg add "$settings_key" /v "$1" /t REG_DWORD /d "$2" /f >>"$out/registry.err" 2>&1
    else
        wine reg add "$settings_key" /v "$1" /d "$2" /f >>"$out/registry.err" 2>&1
    fi
}

# One client per process, as players run them: game N reports in game<N>.out.
# Today's clients as players run them, one process each, found by their class or their program:
# Wow.exe with the client's own class, WowClassic.exe and a second Wow.exe with classes that only
# their program makes game windows; and the launcher, which never counts (were it counted, the
# cycle of the three clients would be broken by it). A fifth client comes later in a team's evening.
client_args=([1]='retail/Wow.exe --class waApplication\ Window'
    [2]='classic/WowClassic.exe --class TarnwhistleClassicFrame'
    [3]='retail2/Wow.exe --class TarnwhistleRetailFrame'
    [4]='launcher/Battle.net.exe --class TarnwhistleLauncherFrame'
    [5]='retail3/Wow.exe --class TarnwhistleRetailFrame')
client_options=()  # more of the stand-in's options, for every client started
# Starts the clients of the given numbers (default 1 to 4), and sets `cycle` to the numbers of
# games 1 to 3 in the program's cycle.
start_games() {
    local number program numbers=("$@")
    ((${#numbers[@]} > 0)) || numbers=(1 2 3 4)
    for number in "${numbers[@]}"; do
        read -r program _ <<<"${client_args[number]}"
        mkdir -p "$out/clients/$(dirname "$program")"
        cp "$games_tool" "$out/clients/$program"
    done
    # One after another, as a player starts them: clients that open at the same moment race for
    # the activation, and under Wine one of them can be left believing that it is still the active
    # window, so that it is never told of its next activation.
    for number in "${numbers[@]}"; do
        eval "set -- ${client_args[number]}"
        program=$1
        shift
        start_wine "game$number" "$out/clients/$program" "$@" "${client_options[@]}" 1 "$number"
        started+=("$!")
        wait_for 20 file_has_line "$out/game$number.out" ready ||
            { show_log "game$number.err"; echo "Game $number did not open" >&2; exit 1; }
        wait_for 5 activated_since "$number" 0
    done
    # The program cycles in ascending handle order, which need not be the order of creation.
    mapfile -t cycle < <(cat "$out"/game[123].out | while read -r word number handle; do
        [[ $word == window ]] && echo "$((handle)) $number"
    done | sort -n | cut -d ' ' -f 2)
}

activations_of() { grep -c '^active ' "$out/game$1.out"; }
activated_since() { (($(activations_of "$1") > $2)); }

# Qt loads the style plugin as it creates the main window.
has_loaded_style() { grep -q 'Loaded .*qwindowsvistastyle\.dll' "$out/program.err"; }

program_ended() { ! kill -0 "$program_pid" 2>/dev/null; }

# Waits until `shown` holds: the window is an X window only on the host's desktop.
start_program() {
    local shown=$1
    WINEDEBUG=-all,+loaddll,err+module start_wine program "$package/tarnwhistle.exe"
    program_pid=$!
    started+=("$program_pid")
    wait_for 30 "$shown" || { show_log program.err; echo "the main window did not open" >&2; exit 1; }
    sleep 1  # the first status tick publishes the settings and counts the game windows
}

end_wine() {
    wineserver -k >/dev/null 2>&1
    wineserver -w
}
