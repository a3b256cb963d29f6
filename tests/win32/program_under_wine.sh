#!/usr/bin/env bash
# The packaged Windows program end to end under Wine, as a player on Linux runs it: a fresh Wine
# prefix on a private X display with openbox, three stand-in game windows of the same prefix, and
# the program started from its package folder. Checks that every DLL comes from that folder, that
# SPACE released in a game window switches to the next one (ascending handle order, wrapping) while
# both key events still reach the game, and that closing the window through the window manager
# ends the program with status 0 and leaves the six settings in the Wine registry.
#   tests/win32/program_under_wine.sh [build-dir]    (default: build-winapp, made by
#                                                     scripts/package-windows.sh)
# Leaves the logs and screenshot.png in <build-dir>/program-under-wine/.
set -u

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=$(cd "${1:-$root/build-winapp}" && pwd) || exit 1
out=$build/program-under-wine
package=$build/tarnwhistle-windows-x64
games_tool=$build/tests/win32/win32_game_windows.exe

"$root/scripts/ensure-packages.sh" wine wine64 xvfb openbox xdotool x11-utils imagemagick || exit 1
cmake --build "$build" --parallel "$(nproc)" --target windows_package win32_game_windows >"$build/program-under-wine.build.log" ||
    { tail -n 40 "$build/program-under-wine.build.log" >&2; exit 1; }

rm -rf "$out"
mkdir -p "$out/prefix"
# Set before anything can end Wine: `wineserver -k` acts on the prefix it is given.
export WINEPREFIX=$out/prefix WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

first_display=65
source "$root/tests/x11/desktop_session.sh"
trap 'wineserver -k >/dev/null 2>&1; cleanup' EXIT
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

games_report() { cat "$out/games.out"; }
last_active_game() { games_report | awk '$1 == "active" { n = $2 } END { print n }'; }
key_messages_of() { games_report | awk -v game="$1" '$1 == "keys" && $2 == game { n = $3 } END { print n + 0 }'; }
is_active_game() { [[ "$(last_active_game)" == "$1" ]]; }

program_window() { xdotool search --name '^Tarnwhistle 1\.2d$' 2>/dev/null | head -n 1; }
has_program_window() { [[ -n "$(program_window)" ]]; }
game_x_window() { xdotool search --name "^Game $1\$" 2>/dev/null | head -n 1; }
has_game_x_windows() { [[ -n "$(game_x_window 1)" && -n "$(game_x_window 2)" && -n "$(game_x_window 3)" ]]; }

# Every DLL of the package must be loaded, and from the package: Wine's "loaddll" trace names each
# module with its full path.
expect_dlls_from_package() {
    local dll traced_folder="Z:${package//\//\\\\}"  # Wine's drive Z: is the Unix root
    while read -r dll; do
        grep -qF "Loaded L\"$traced_folder\\\\${dll//\//\\\\}\"" "$out/program.err" ||
            fail "$dll was not loaded from the package folder"
    done < <(cd "$package" && find . -name '*.dll' | sed 's|^\./||' | sort)
    ! grep -q 'err:module' "$out/program.err" || fail "Wine could not load a module: $(grep -m1 'err:module' "$out/program.err")"
}

# SPACE from outside into game `from`; the program must bring game `to` in front, and both key
# events must have reached `from`.
expect_space_switches() {
    local from=$1 to=$2 before
    before=$(key_messages_of "$from")
    key space
    wait_for 3 is_active_game "$to" ||
        fail "SPACE released in Game $from: expected Game $to active, Wine reports Game $(last_active_game)"
    (($(key_messages_of "$from") == before + 2)) ||
        fail "Game $from received $(($(key_messages_of "$from") - before)) key messages of SPACE, not 2"
}

program_ended() { ! kill -0 "$program_pid" 2>/dev/null; }

close_program_through_window_manager() {
    activate "$(program_window)"
    xdotool key alt+F4  # openbox's binding: it asks the window to close
    local status=0
    wait_for 10 program_ended || fail "the program did not end after alt+F4"
    wait "$program_pid" || status=$?
    ((status == 0)) || { show_log program.err; fail "the program ended with status $status"; }
}

# QSettings writes booleans as the strings "true"/"false", the index as a DWORD, and the key list
# with its line feeds as they are; `reg query` prints them raw, with CRLF after each value.
expect_registry() {
    wine reg query 'HKCU\Software\Morvantile\OrganizationDefaults' >"$out/registry.txt" 2>"$out/registry.err"
    tr -d '\r' <"$out/registry.txt" >"$out/registry.lf.txt"
    cat >"$out/registry.expected.txt" <<'EOF'

HKEY_CURRENT_USER\Software\Morvantile\OrganizationDefaults
    lastVersion_TW    REG_SZ    1.2d
    moveMouse    REG_SZ    false
    switchClickWithMod    REG_SZ    true
    switchKeys    REG_SZ    MOUSEWHEEL
SPACE

    switchMethod    REG_DWORD    0x4
    switchToNthKey    REG_SZ    alt control F1

EOF
    diff -u "$out/registry.expected.txt" "$out/registry.lf.txt" >&2 || fail "the stored settings differ (above)"
}

start_desktop
started_at=$SECONDS
wineboot -i >"$out/wineboot.out" 2>&1
wineserver -w  # the prefix is complete only when wineboot's helpers have ended
echo "Fresh Wine prefix in $((SECONDS - started_at)) s on display $DISPLAY"

start_wine games "$games_tool" 3
started+=("$!")
wait_for 20 file_has_line "$out/games.out" ready || { show_log games.err; echo "the game windows did not open" >&2; exit 1; }
wait_for 10 has_game_x_windows || { echo "the game windows did not appear on the X display" >&2; exit 1; }
# The program cycles in ascending handle order, which need not be the order of creation.
mapfile -t cycle < <(while read -r word number handle; do
    [[ $word == window ]] && echo "$((handle)) $number"
done <"$out/games.out" | sort -n | cut -d ' ' -f 2)

WINEDEBUG=-all,+loaddll,err+module start_wine program "$package/tarnwhistle.exe"
program_pid=$!
started+=("$program_pid")
wait_for 30 has_program_window || { show_log program.err; echo "the main window did not open" >&2; exit 1; }
sleep 1  # the first status tick publishes the settings and counts the game windows
import -window root "$out/screenshot.png"
echo "Screenshot: $out/screenshot.png"
expect_dlls_from_package

activate "$(game_x_window "${cycle[0]}")"
wait_for 3 is_active_game "${cycle[0]}" || fail "Wine did not make Game ${cycle[0]} active"
for step in 0 1 2; do
    expect_space_switches "${cycle[step]}" "${cycle[(step + 1) % 3]}"
done

close_program_through_window_manager
expect_registry

((failures == 0)) || { show_log games.out; exit 1; }
echo "Windows program under Wine: passed"
