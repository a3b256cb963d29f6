# The session of the tests that switch game clients under Wine: the native program's build, three
# Windows stand-in clients in two Wine prefixes (win32_game_windows.exe run as Wow.exe twice in one
# prefix and as WowClassic.exe in the other) on a private desktop, and the helpers that drive them
# with real input and measure the windows from outside. Sourced by the test scripts, which set
# $suite (the name of their logs' folder) and $first_display first; their arguments are
# [native-build-dir] [windows-build-dir] (default: build, build-win). With desktop=mutter or
# desktop=kwin the desktop is that Wayland compositor, headless, with the clients and the program
# on its Xwayland; with desktop=mutter-x11 Xvfb with GNOME's compositor; else Xvfb with openbox.
set -u

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
native=$(cd "${1:-$root/build}" && pwd) || exit 1
windows=$(cd "${2:-$root/build-win}" && pwd) || exit 1
out=$native/$suite${desktop:+-$desktop}

source "$root/scripts/packages.sh"
wayland_packages=()
[[ -z ${desktop:-} ]] || wayland_packages=("${WAYLAND_DESKTOP_PACKAGES[@]}")
"$root/scripts/ensure-packages.sh" wine wine64 xvfb openbox xdotool x11-utils imagemagick python3 \
    "${wayland_packages[@]}" || exit 1
cmake --build "$native" --parallel "$(nproc)" --target tarnwhistle tarnwhistle_x11_harness \
    tarnwhistle_latency_probe tarnwhistle_test_windows tarnwhistle_bare_switcher tarnwhistle_desktop_watch \
    tarnwhistle_x11_probe >"$out.build.log" 2>&1 &&
    cmake --build "$windows" --parallel "$(nproc)" --target win32_game_windows >>"$out.build.log" 2>&1 ||
    { tail -n 40 "$out.build.log" >&2; exit 1; }

rm -rf "$out"
mkdir -p "$out/a" "$out/b"
cp "$windows/tests/win32/win32_game_windows.exe" "$out/a/Wow.exe"
cp "$windows/tests/win32/win32_game_windows.exe" "$out/b/WowClassic.exe"
cp "$windows/tests/win32/win32_game_windows.exe" "$out/b/Battle.net.exe"  # a launcher: never a client
cp "$windows/tests/win32/win32_game_windows.exe" "$out/b/exefile.exe"     # EVE Online's client
export WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export XDG_CONFIG_HOME=$out/config  # the program's settings store, fresh: first-run defaults

test_windows=$native/tools/tarnwhistle_test_windows
source "$root/tests/x11/desktop_session.sh"
wine_prefixes+=("$out/a/prefix" "$out/b/prefix")
end_wine() {
    local prefix
    for prefix in "${wine_prefixes[@]}"; do
        WINEPREFIX=$prefix wineserver -k >/dev/null 2>&1
    done
}

client_of_game=([1]=a/Wow.exe [2]=a/Wow.exe [3]=b/WowClassic.exe [4]=b/Battle.net.exe [5]=b/exefile.exe
    [6]=b/WowClassic.exe)

# Opens Game N, one window of its own process; the stand-in's options, if any, follow N. Wine's
# output goes to files only: its helper processes inherit a pipe and keep it open.
start_client() {
    local number=$1 client=${client_of_game[$1]}
    shift
    WINEPREFIX=$out/${client%%/*}/prefix wine "$out/$client" "$@" 1 "$number" \
        >"$out/game$number.out" 2>"$out/game$number.err" &
    started+=($!)
}

show_log() {
    echo "--- $out/$1:" >&2
    tail -n 30 "$out/$1" >&2
}

x_window_of() { xdotool search --name "^Game $1\$" 2>/dev/null | head -n 1; }

# Whether the windows of the games named (default 1 2 3) are on the X display.
has_x_windows() {
    local number numbers=("$@")
    ((${#numbers[@]} > 0)) || numbers=(1 2 3)
    for number in "${numbers[@]}"; do
        [[ -n "$(x_window_of "$number")" ]] || return 1
    done
}

activations_of() { grep -c '^active ' "$out/game$1.out"; }

# Key messages of one virtual-key code (hex, as the client prints it) that game N has received.
key_messages_of() { awk -v vk="$2" '$1 == "keys" && $4 == vk { n++ } END { print n + 0 }' "$out/game$1.out"; }

activated_since() { (($(activations_of "$1") > $2)); }

has_key_messages() { (($(key_messages_of "$1" "$2") >= $3)); }

game_in_front() {
    local number front
    front=$(active_window)
    for number in "${!client_of_game[@]}"; do
        [[ -n "$(x_window_of "$number")" ]] && (($(x_window_of "$number") == front)) && { echo "Game $number"; return; }
    done
    echo "$front"
}

game_is_in_front() { [[ "$(game_in_front)" == "Game $1" ]]; }

# Brings a client in front as a click on it would, and waits until Wine has activated it. Wine
# does not always tell a client of an activation when it still takes that client's window for the
# active one of its process (seen after windows of several processes changed hands quickly): the
# window manager's word that it is in front then does.
put_in_front() {
    game_is_in_front "$1" && return
    local before
    before=$(activations_of "$1")
    activate "$(x_window_of "$1")"
    wait_for 5 activated_since "$1" "$before" || game_is_in_front "$1" ||
        fail "Wine did not activate Game $1"
}

# `trigger` (a command that types the switching input) in game `from` must bring game `to` in
# front, Wine must activate it, and a key typed next must arrive there; `vk` is the code of the
# trigger's key, whose messages must all have reached `from` (empty for the wheel).
expect_switch() {
    local from=$1 to=$2 vk=$3 what=$4
    shift 4
    local activations keys_before=0 a_before
    activations=$(activations_of "$to")
    [[ -z $vk ]] || keys_before=$(key_messages_of "$from" "$vk")
    mark "$what: from Game $from to Game $to"
    "$@"
    switches_tried=$((switches_tried + 1))
    # As in put_in_front: the window manager's word counts where Wine does not tell the client.
    wait_for 3 activated_since "$to" "$activations" || game_is_in_front "$to" ||
        { fail "$what: Game $to was not activated (in front: $(game_in_front))"; return; }
    switches_made=$((switches_made + 1))
    # As a player does, the key is typed once the target is in front: Wine may tell a client of its
    # activation before the window manager has given it the focus (mutter, restoring a minimised
    # client under load, a quarter of a second later), and a key typed in between reaches the old
    # client.
    wait_for 3 game_is_in_front "$to" || true
    [[ -z $vk ]] || (($(key_messages_of "$from" "$vk") == keys_before + 2)) ||
        fail "$what: Game $from received $(($(key_messages_of "$from" "$vk") - keys_before)) of the trigger's 2 key messages"
    a_before=$(key_messages_of "$to" 0x41)
    xdotool key a
    keys_typed=$((keys_typed + 1))
    if wait_for 3 has_key_messages "$to" 0x41 $((a_before + 2)); then
        keys_arrived=$((keys_arrived + 1))
    else
        fail "$what: the A typed after the switch did not arrive in Game $to"
    fi
}

switches_tried=0 switches_made=0 keys_typed=0 keys_arrived=0
press_space() { xdotool key space; }

press_key() { xdotool key "$1"; }

# The wheel turned once (4 up, 5 down) with the pointer in game `$1`'s window.
turn_wheel() {
    point_into "$(x_window_of "$1")" 60 60
    xdotool click "$2"
}

# Held key by key, as a player's fingers do: xdotool's "key shift+ctrl+F3" lets go of the modifiers
# before F3.
press_shift_control() {
    xdotool keydown shift keydown ctrl keydown "$1" keyup "$1" keyup ctrl keyup shift
}

program_window() { xdotool search --name '^Tarnwhistle 1\.2d$' 2>/dev/null | head -n 1; }

has_program_window() { [[ -n "$(program_window)" ]]; }

# SPACE in game `from` (already in front) must switch nothing: `from` stays in front, no other
# game is activated, and it receives its SPACE.
expect_no_switch() {
    local from=$1 what=$2 number
    local activations=() keys_before
    put_in_front "$from"
    for number in "${!client_of_game[@]}"; do
        [[ -e "$out/game$number.out" ]] && activations[number]=$(activations_of "$number")
    done
    keys_before=$(key_messages_of "$from" 0x20)
    press_space
    sleep 0.5
    game_is_in_front "$from" || fail "$what switched to $(game_in_front)"
    for number in "${!activations[@]}"; do
        ((number == from || $(activations_of "$number") == activations[number])) || fail "$what activated Game $number"
    done
    (($(key_messages_of "$from" 0x20) == keys_before + 2)) || fail "$what: Game $from did not receive its SPACE"
}

# A harness with the game programs given (default: the first-run list), ready.
start_harness() {
    local name=$1
    shift
    "$native/tests/x11/tarnwhistle_x11_harness" "$@" >"$out/harness-$name.out" 2>&1 &
    harness=$!
    started+=($harness)
    wait_for 10 file_has_line "$out/harness-$name.out" ready ||
        { show_log "harness-$name.out"; fail "harness not ready"; return 1; }
}

# The whole frame of game N on the root, "left top right bottom": the client area that xwininfo
# reports grown by the window manager's _NET_FRAME_EXTENTS; a reader from outside the program.
frame_of() {
    local id x y w h extents
    id=$(x_window_of "$1")
    [[ -n $id ]] || { echo "none"; return; }  # xwininfo without a window would wait for a click
    read -r x y w h < <(xwininfo -id "$id" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
        /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF } END { print x, y, w, h }')
    extents=$(xprop -id "$id" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ',')
    local l=0 r=0 t=0 b=0
    [[ -z $extents ]] || read -r l r t b <<<"$extents"
    echo "$((x - l)) $((y - t)) $((x + w + r)) $((y + h + b))"
}

client_corner_of() {
    local id
    id=$(x_window_of "$1")
    [[ -n $id ]] || { echo "none"; return; }
    xwininfo -id "$id" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
        END { print x, y }'
}

work_area() {
    local area
    area=$(xprop -root _NET_WORKAREA 2>/dev/null | sed -n 's/.*= //p' | tr -d ',' | cut -d ' ' -f 1-4)
    [[ -n $area ]] || area="0 0 $(xdpyinfo | awk '/dimensions:/ { sub("x", " ", $2); print $2 }')"
    local x y w h
    read -r x y w h <<<"$area"
    echo "$x $y $((x + w)) $((y + h))"
}

# The program's badge that reads `label`: "id left top" of the window so named, on the root.
badge_of() {
    xwininfo -root -tree 2>/dev/null | awk -v name="\"$1\":" '$2 == name {
        split($NF, at, "+"); print $1, at[2], at[3]; exit }'
}

# Whether badge k is at the client corner of the k-th of the games given.
badges_at_corners() {
    local n badge corner numbers=("$@")
    for ((n = 1; n <= ${#numbers[@]}; n++)); do
        read -r -a badge <<<"$(badge_of "$n")"
        read -r -a corner <<<"$(client_corner_of "${numbers[n - 1]}")"
        [[ ${#badge[@]} -eq 3 && ${badge[1]} == "${corner[0]}" && ${badge[2]} == "${corner[1]}" ]] || return 1
    done
}

# The name of the window that the screen shows just inside game N's client corner, where its
# badge is: a compositing window manager (GNOME's, KDE's) draws every unmanaged window above all
# managed ones, whatever X's stacking order says.
drawn_at_badge_of() {
    local corner
    read -r -a corner <<<"$(client_corner_of "$1")"
    "$native/tests/x11/tarnwhistle_x11_probe" drawn-at $((corner[0] + 3)) $((corner[1] + 3)) ${desktop:+compositing}
}

shows_at_badge_of() { [[ "$(drawn_at_badge_of "$1")" == "$2" ]]; }

# Whether every game of `games` lies inside the work area (or $area, "left top right bottom", where
# it is set) and no two overlap (for Stacked: each covers the whole work area; for Grid: all of one
# size; for Main and row: one window at the top, the others below it).
laid_out() {
    local layout=$1
    shift
    local work frames=() number
    read -r -a work <<<"${area:-$(work_area)}"
    for number in "$@"; do
        frames+=("$(frame_of "$number")")
    done
    local i j a b tops=0 main_bottom=0
    for ((i = 0; i < ${#frames[@]}; i++)); do
        [[ ${frames[i]} != none ]] || return 1
        read -r -a a <<<"${frames[i]}"
        ((a[0] >= work[0] && a[1] >= work[1] && a[2] <= work[2] && a[3] <= work[3])) || return 1
        if [[ $layout == stacked ]]; then
            [[ "${frames[i]}" == "${work[*]}" ]] || return 1
            continue
        fi
        if [[ $layout == grid ]]; then  # cells of one size
            read -r -a b <<<"${frames[0]}"
            ((a[2] - a[0] == b[2] - b[0] && a[3] - a[1] == b[3] - b[1])) || return 1
        fi
        if [[ $layout == row ]]; then  # one window at the top, the others all below it
            ((a[1] == work[1])) && tops=$((tops + 1)) && main_bottom=${a[3]}
        fi
        for ((j = i + 1; j < ${#frames[@]}; j++)); do
            read -r -a b <<<"${frames[j]}"
            ((a[0] >= b[2] || b[0] >= a[2] || a[1] >= b[3] || b[1] >= a[3])) || return 1
        done
    done
    [[ $layout != row ]] || { ((tops == 1)) && row_below "$main_bottom" "${frames[@]}"; }
}

# Whether every frame but the one at the top starts at or below `main_bottom`.
row_below() {
    local main_bottom=$1 frame a
    shift
    for frame in "$@"; do
        read -r -a a <<<"$frame"
        ((a[3] == main_bottom || a[1] >= main_bottom)) || return 1
    done
}

# The real program with a layout: its settings as a player leaves them, and any further settings
# given as KEY=VALUE lines of the store.
start_program_with() {
    local name=$1 config=$out/config-$1 layout=$2
    shift 2
    mkdir -p "$config"
    printf '[General]\nlayout=%s\nswapOnSwitch=true\nshowNumbers=true\nswitchMethod=4\n' "$layout" >"$config/Morvantile.conf"
    printf '%s\n' "$@" >>"$config/Morvantile.conf"
    restart_program "$name"
}

# The real program on the settings (and the team) that its run `name` left in the store. With
# $program_in_front set its window stays in front, as it opens, for the test to minimise.
restart_program() {
    local config=$out/config-$1
    XDG_CONFIG_HOME=$config "$native/app/tarnwhistle" >>"$out/program-$1.out" 2>&1 &
    program=$!
    started+=($program)
    wait_for 10 has_program_window || { show_log "program-$1.out"; fail "$1: the program's window did not open"; return 1; }
    # As a player does once it is set up.
    [[ -n ${program_in_front:-} ]] || xdotool windowminimize "$(program_window)"
}

end_program() {
    kill -TERM "$program"
    wait "$program" 2>/dev/null
}

describe_frames() {
    local number
    for number in "$@"; do
        printf ' Game %s at %s;' "$number" "$(frame_of "$number")"
    done
}

# Xwayland's root window cannot be read: there the pictures are left out.
screenshot() {
    sleep 0.5  # a status tick: the badges are where the windows now are
    import -window root "$out/$1.png" 2>/dev/null || [[ -n ${desktop:-} ]] || fail "no screenshot $1"
}

# The desktop with its timeline, the two prefixes, and Games 1 to 3 open; `cycle` holds the games
# in the order the program visits them.
open_wine_clients() {
    # Openbox tells why it focuses a window or does not; kept beside the timeline.
    if [[ -z ${desktop:-} && -z ${window_manager:-} ]]; then
        window_manager="openbox --sm-disable --debug --debug-focus" window_manager_log=$out/openbox.log
    fi
    start_desktop
    # One timeline of the run in desktop-watch.txt: requests and changes of the active window, the
    # keys, the test's steps (mark) and, in the clients' logs, their activations, all on one clock.
    exec {marks}> >(exec "$native/tests/x11/tarnwhistle_desktop_watch" >"$out/desktop-watch.txt" 2>&1)
    started+=($!)
    wait_for 10 file_has_line "$out/desktop-watch.txt" ready || { cat "$out/desktop-watch.txt" >&2; exit 1; }
    started_at=$SECONDS
    local pids=() prefix number
    for prefix in a b; do
        (export WINEPREFIX=$out/$prefix/prefix; wineboot -i >"$out/$prefix/wineboot.log" 2>&1; wineserver -w) &
        pids+=($!)
    done
    wait "${pids[@]}"
    echo "Two Wine prefixes in $((SECONDS - started_at)) s on display $DISPLAY"

    for number in 1 2 3; do
        start_client "$number"
    done
    for number in 1 2 3; do
        wait_for 30 file_has_line "$out/game$number.out" ready ||
            { show_log "game$number.err"; echo "Game $number did not open" >&2; exit 1; }
    done
    wait_for 10 has_x_windows || { echo "the game windows did not appear on the X display" >&2; exit 1; }
    for number in 1 2 3; do
        echo "Game $number (${client_of_game[$number]}): $(xprop -id "$(x_window_of "$number")" WM_CLASS)"
    done
    # The program visits the windows in ascending order of their X window ids.
    mapfile -t cycle < <(for number in 1 2 3; do echo "$(($(x_window_of "$number"))) $number"; done |
        sort -n | cut -d ' ' -f 2)
}

# The counts of the run, and its verdict.
finish_wine_clients() {
    echo "On ${desktop:-${window_manager%% *}}: switches $switches_made/$switches_tried, typed keys arrived $keys_arrived/$keys_typed"
    ((failures == 0)) || { echo "$failures failure(s)" >&2; exit 1; }
    echo "$1: passed in $((SECONDS - started_at)) s"
}
