#!/usr/bin/env bash
# The packaged Windows program end to end under Wine, as a player on Linux runs it: a fresh Wine
# prefix on a private X display with openbox, three stand-in game clients of the same prefix (and a
# launcher that must not count), each in its own process under the program file name that players
# have, and the program started from its package folder. On the host's desktop it
# checks that every DLL comes from that folder, that the status line's notice says that switching
# between separate clients needs the native program or Wine's virtual desktop, that Scroll Lock
# pauses SPACE and resumes it with the status line's blue pause sentence shown meanwhile, and that
# closing the window through the window manager ends the program with status 0 and leaves the
# first-run settings in the Wine registry. Then, in Wine's virtual desktop, there is no notice, and SPACE released in a
# game client makes Wine activate the next one (ascending handle order, wrapping) while both key
# events still reach the game; it counts how often a key typed next arrives in the new client.
# A second start while the program runs ends with status 0 and leaves one program running. Last,
# each layout, swap on switch and the number badges, measured by another process.
#   tests/win32/program_under_wine.sh [build-dir] [--installed]
#     build-dir: default build-winapp, made by scripts/package-windows.sh
#     --installed: the program as the silent installer puts it in the prefix; also checks the
#                  Start-menu shortcut and the uninstall entry, an install over the running copy,
#                  and that the silent uninstaller removes the files and leaves the settings
#                  (tests/win32/installed_copy.sh)
# Leaves the logs and the screenshots in <build-dir>/program-under-wine/, the program window paused
# and resumed among them (window-paused.png, window-resumed.png).
set -u

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=$(cd "${1:-$root/build-winapp}" && pwd) || exit 1
installed=${2:-}
out=$build/program-under-wine
package=$build/tarnwhistle-windows-x64

first_display=65
source "$root/tests/win32/wine_program_session.sh"

# The game that Wine activated last, by the time each one reports.
active_game() { cat "$out"/game[123].out | awk '$1 == "active" && $3 > t { t = $3; n = $2 } END { print n }'; }
# Key messages of one virtual-key code (hex, as the client prints it) that game N has received.
key_messages_of() { awk -v vk="$2" '$1 == "keys" && $4 == vk { n++ } END { print n + 0 }' "$out/game$1.out"; }
has_key_messages() { (($(key_messages_of "$1" "$2") >= $3)); }

program_window() { xdotool search --name '^Tarnwhistle 1\.2d$' 2>/dev/null | head -n 1; }
has_program_window() { [[ -n "$(program_window)" ]]; }
game_x_window() { xdotool search --name "^Game $1\$" 2>/dev/null | head -n 1; }
has_game_x_windows() { [[ -n "$(game_x_window 1)" && -n "$(game_x_window 2)" && -n "$(game_x_window 3)" ]]; }

# Every DLL of the package must be loaded, and from the package: Wine's "loaddll" trace names each
# module with its full path.
expect_dlls_from_package() {
    local dll traced_folder
    winepath -w "$package" >"$out/package-path.txt" 2>/dev/null
    traced_folder=$(<"$out/package-path.txt")
    traced_folder=${traced_folder//\\/\\\\}
    while read -r dll; do
        grep -qF "Loaded L\"$traced_folder\\\\${dll//\//\\\\}\"" "$out/program.err" ||
            fail "$dll was not loaded from the package folder"
    done < <(cd "$package" && find . -name '*.dll' | sed 's|^\./||' | sort)
    ! grep -q 'err:module' "$out/program.err" || fail "Wine could not load a module: $(grep -m1 'err:module' "$out/program.err")"
}

# A key (xdotool's name, its virtual-key code in hex as the clients print it) typed from outside
# into game `from`: Wine must activate game `to` (none: no game), and both key events must have
# reached `from`.
expect_key_switches() {
    local name=$1 vk=$2 from=$3 to=$4 activations keys_before
    [[ $to == none ]] || activations=$(activations_of "$to")
    keys_before=$(key_messages_of "$from" "$vk")
    key "$name"
    if [[ $to != none ]]; then
        wait_for 5 activated_since "$to" "$activations" ||
            { fail "$name released in Game $from: Wine did not activate Game $to"; return 1; }
    fi
    # The old client reports its key messages as it handles them, which under load can come after
    # the new one's activation: wait for both, then make sure there were no more.
    wait_for 3 has_key_messages "$from" "$vk" $((keys_before + 2))
    (($(key_messages_of "$from" "$vk") == keys_before + 2)) ||
        fail "Game $from received $(($(key_messages_of "$from" "$vk") - keys_before)) key messages of $name, not 2"
}

# SPACE from game `from` to game `to`. With `typed`, an A is typed next, as the player's next key,
# and counted when it arrives in `to`.
expect_space_switches() {
    local from=$1 to=$2 typed=${3:-} a_before
    expect_key_switches space 0x20 "$from" "$to" || return
    [[ -n $typed ]] || return
    a_before=$(key_messages_of "$to" 0x41)
    key a
    keys_typed=$((keys_typed + 1))
    wait_for 2 has_key_messages "$to" 0x41 $((a_before + 2)) && keys_arrived=$((keys_arrived + 1))
    # Not a failure: Wine 8 lets the next key reach the new client in about half the switches even
    # in its virtual desktop (measured; the switch itself always arrives). Only the count is told.
    return 0
}
keys_typed=0 keys_arrived=0

# The sentence the status line shows about this desktop, as the program decides it.
expect_desktop_notice() {
    wine "$out/notice/tarnwhistle_desktop_notice.exe" >"$out/notice.out" 2>"$out/notice.err"
    local found
    found=$(tr -d '\r' <"$out/notice.out")  # a console program's line ends are CRLF
    [[ $found == "notice $1" ]] || fail "desktop notice: expected \"$1\", found \"$found\""
}

# A second start while the program runs, with a game window in front: it must end by itself with
# status 0, and no second window may open. It also brings the running program's window to the
# front; Wine 8 does not move the X focus to a window of another process that way, so the window
# manager's view is not checked here (tests/x11/debian_package.sh checks it natively).
expect_second_start_hands_over() {
    local second_pid status=0
    start_wine second-start "$package/tarnwhistle.exe"
    second_pid=$!
    second_ended() { ! kill -0 "$second_pid" 2>/dev/null; }
    wait_for 15 second_ended || { kill "$second_pid"; fail "the second start did not end"; return; }
    wait "$second_pid" || status=$?
    ((status == 0)) || fail "the second start ended with status $status"
    (($(xdotool search --name '^Tarnwhistle 1\.2d$' | wc -l) == 1)) || fail "more than one program window"
    kill -0 "$program_pid" 2>/dev/null || fail "the running program ended at the second start"
}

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
    # Where the window was left is wherever the window manager put it: its form only.
    tr -d '\r' <"$out/registry.txt" |
        sed -E 's/^(    windowPosition    REG_SZ    )-?[0-9]+,-?[0-9]+$/\1X,Y/' >"$out/registry.lf.txt"
    cat >"$out/registry.expected.txt" <<'EOF'

HKEY_CURRENT_USER\Software\Morvantile\OrganizationDefaults
    arrangeKey    REG_SZ    
    cycleGroups    REG_SZ    
    gamePrograms    REG_SZ    Wow.exe, WowClassic.exe, WowClassicT.exe, WowClassicB.exe, WowT.exe, WowB.exe, Wow-64.exe
    lastVersion_TW    REG_SZ    1.2d
    lastWindowKey    REG_SZ    
    layout    REG_DWORD    0x0
    moveMouse    REG_SZ    false
    pauseKey    REG_SZ    SCROLLLOCK
    showNumbers    REG_SZ    false
    skipKey    REG_SZ    
    startMinimised    REG_SZ    false
    swapOnSwitch    REG_SZ    false
    switchBackKeys    REG_SZ    
    switchClickWithMod    REG_SZ    true
    switchKeys    REG_SZ    MOUSEWHEEL
SPACE

    switchMethod    REG_DWORD    0x4
    switchToNthKey    REG_SZ    alt control F1
    windowOrder    REG_DWORD    0x0
    windowPosition    REG_SZ    X,Y

EOF
    diff -u "$out/registry.expected.txt" "$out/registry.lf.txt" >&2 || fail "the stored settings differ (above)"
}

# The status line's pause sentence is the only text of its blue in the window.
pause_blue_pixels() {
    import -window "$(program_window)" "$out/window-$1.png"
    convert "$out/window-$1.png" -format %c histogram:info:- | awk 'toupper($0) ~ /#0050C0/ { n += $1 } END { print n + 0 }'
}
shows_pause_sentence() { (($(pause_blue_pixels paused) > 0)); }
shows_no_pause_sentence() { (($(pause_blue_pixels resumed) == 0)); }

# Scroll Lock in game `from` pauses: a SPACE then reaches the game and activates no other client,
# and the status line says so in blue; Scroll Lock again resumes, and SPACE activates game `to`.
expect_scroll_lock_pauses_space() {
    local from=$1 to=$2 activations keys_before
    shows_no_pause_sentence || fail "a blue pause sentence before the pause"
    key Scroll_Lock
    activations=$(activations_of "$to")
    keys_before=$(key_messages_of "$from" 0x20)
    key space
    # The stand-ins report each key message as it is handled, which under load takes a moment.
    wait_for 3 has_key_messages "$from" 0x20 $((keys_before + 2)) || fail "Game $from did not receive SPACE while paused"
    sleep 0.3  # a switch would come 50 ms after the release
    activated_since "$to" "$activations" && fail "SPACE released in Game $from while paused activated Game $to"
    wait_for 2 shows_pause_sentence || fail "no blue pause sentence in the status line while paused"
    key Scroll_Lock
    expect_space_switches "$from" "$to"
    wait_for 2 shows_no_pause_sentence || fail "the blue pause sentence stays in the status line after resuming"
}

# In Wine's virtual desktop the clients are not windows of the X desktop: a click into the desktop's
# X window at the middle of game N (where the client places it) activates it. The keyboard, which
# Wine 8 there does not always hand to the client that a switch activated, must follow: an X typed
# next must arrive, else the player clicks again (at most three times). A SPACE typed into a client
# without the keyboard would reach no client at all, and could not show that the program lets it
# pass.
click_game_in_virtual_desktop() {
    local desktop x y before click
    desktop=$(xdotool search --name 'Wine desktop$' 2>/dev/null | head -n 1)
    eval "$(xdotool getwindowgeometry --shell "$desktop")"
    x=$((X + 1000 + 120)) y=$((Y + 40 + ($1 - 1) * 200 + 80))
    before=$(activations_of "$1")
    for click in 1 2 3; do
        xdotool mousemove "$x" "$y" click 1
        if ((click == 1)); then
            [[ "$(active_game)" == "$1" ]] || wait_for 5 activated_since "$1" "$before" ||
                { fail "a click did not activate Game $1 in the virtual desktop"; return; }
        fi
        before=$(key_messages_of "$1" 0x58)
        key x
        wait_for 2 has_key_messages "$1" 0x58 $((before + 2)) && return
        clicks_again=$((clicks_again + 1))
    done
    fail "Game $1 did not get the keyboard in the virtual desktop after three clicks"
}
clicks_again=0

# Main and row with swap on switch and numbers, as a player sets them, measured by another
# process with GetWindowRect; then Grid and Stacked. In Wine's virtual desktop, where the switch
# reaches the separate clients.
expect_layouts_and_badges() {
    end_wine
    set_setting layout 1
    set_setting swapOnSwitch true
    set_setting showNumbers true
    for number in 1 2 3 4; do mv "$out/game$number.out" "$out/game$number.before-layouts.out"; done
    start_games
    start_program has_loaded_style
    sleep 1.5  # a status tick arranges them, the clients carry it out, the next places the badges
    wine "$probe" check main-and-row >"$out/layout-main-and-row.txt" 2>&1 ||
        { cat "$out/layout-main-and-row.txt" >&2; fail "Main and row under Wine"; }
    wine "$probe" badges >"$out/badges.txt" 2>&1 || { cat "$out/badges.txt" >&2; fail "the badges under Wine"; }
    import -window root "$out/screenshot-layout.png"
    wine "$probe" swap >"$out/swap.txt" 2>&1 || { cat "$out/swap.txt" >&2; fail "swap on switch under Wine"; }
    cat "$out/layout-main-and-row.txt" "$out/badges.txt" "$out/swap.txt"
    local layout index
    for layout in grid:2 stacked:3; do
        index=${layout#*:} layout=${layout%%:*}
        end_wine
        set_setting layout "$index"
        start_games
        start_program has_loaded_style
        sleep 1.5
        wine "$probe" check "$layout" >"$out/layout-$layout.txt" 2>&1 ||
            { cat "$out/layout-$layout.txt" >&2; fail "$layout under Wine"; }
    done
    # Still Stacked: the number shown is the one of the client in front, and a window over it
    # covers it.
    wine "$probe" stacked-badges >"$out/stacked-badges.txt" 2>&1 ||
        { cat "$out/stacked-badges.txt" >&2; fail "the badges with Stacked under Wine"; }
    cat "$out/stacked-badges.txt"
}

# The cycling keys as a team sets them, in Wine's virtual desktop; each from a click into the
# client in front (the keyboard does not always follow a switch there). Window N is ${cycle[N-1]}.
expect_cycling_keys() {
    local value
    end_wine
    # The clients where they open, one below the other, where the clicks aim.
    set_setting layout 0
    for value in "switchKeys=SPACE, MOUSEWHEELDOWN" "switchBackKeys=B, MOUSEWHEELUP" "lastWindowKey=L" \
        "skipKey=S" "cycleGroups=$(printf '1,3: F5\n2,3: F6 / shift F6')" swapOnSwitch=false showNumbers=false; do
        set_setting "${value%%=*}" "${value#*=}"
    done
    for number in 1 2 3 4; do mv "$out/game$number.out" "$out/game$number.before-cycling.out"; done
    start_games
    start_program has_loaded_style
    local one=${cycle[0]} two=${cycle[1]} three=${cycle[2]} activations
    click_game_in_virtual_desktop "$one"
    expect_key_switches b 0x42 "$one" "$three"  # back wraps
    for wheel in "4 $two" "5 $three"; do  # up: back; down: next
        read -r button to <<<"$wheel"
        activations=$(activations_of "$to")
        xdotool click "$button"
        wait_for 5 activated_since "$to" "$activations" || fail "wheel button $button: Wine did not activate Game $to"
    done
    click_game_in_virtual_desktop "$one"
    expect_space_switches "$one" "$two"
    click_game_in_virtual_desktop "$two"
    expect_key_switches l 0x4c "$two" "$one"  # the last window
    click_game_in_virtual_desktop "$one"
    expect_key_switches l 0x4c "$one" "$two"  # and back
    click_game_in_virtual_desktop "$three"
    expect_key_switches F5 0x74 "$three" "$one"  # the group of 1 and 3
    click_game_in_virtual_desktop "$three"
    expect_key_switches F6 0x75 "$three" "$two"  # the group of 2 and 3
    click_game_in_virtual_desktop "$three"
    expect_key_switches shift+F6 0x75 "$three" "$two"  # its back key
    click_game_in_virtual_desktop "$three"
    expect_key_switches s 0x53 "$three" none  # skip 3
    click_game_in_virtual_desktop "$two"
    expect_space_switches "$two" "$one"  # 3 passed over
    click_game_in_virtual_desktop "$three"
    expect_key_switches s 0x53 "$three" none  # un-skip 3
    click_game_in_virtual_desktop "$two"
    expect_space_switches "$two" "$three"
}

start_desktop
# Wine keeps its Scroll Lock toggle equal to X's: where Scroll Lock is no locking modifier (Xvfb's
# and most desktops' keymaps), Wine switches it off again at the next key, with a press and a
# release of its own that the hooks cannot tell from the player's, and the pause would last one
# key. In mod3, X locks it and lights its LED, and Wine agrees; Wine reads the map at its start.
xmodmap -e "add mod3 = Scroll_Lock"
make_prefix
if [[ $installed == --installed ]]; then
    source "$root/tests/win32/installed_copy.sh"
    install_copy
fi
mkdir "$out/notice"
cp "$package"/*.dll "$build/tests/app/tarnwhistle_desktop_notice.exe" "$out/notice/"

# On the host's X desktop: each client a window of the window manager. Wine's foreground follows a
# switch, but the X keyboard focus stays on the old client, so the status line must tell the player
# what works instead.
start_games
wait_for 10 has_game_x_windows || { echo "the game windows did not appear on the X display" >&2; exit 1; }
start_program has_program_window
import -window root "$out/screenshot.png"
echo "Screenshot: $out/screenshot.png"
expect_dlls_from_package
expect_desktop_notice "Under Wine, switching between game clients in separate processes needs the native Linux program or Wine's virtual desktop: see the Switching Guide."
# Wine's foreground follows a switch here, which is what the pause must hold back.
activate "$(game_x_window "${cycle[0]}")"
expect_scroll_lock_pauses_space "${cycle[0]}" "${cycle[1]}"
expect_second_start_hands_over
close_program_through_window_manager
expect_registry
end_wine

# In Wine's virtual desktop, as the status line advises: the switch reaches the separate clients.
use_virtual_desktop 1280x760
for number in 1 2 3 4; do mv "$out/game$number.out" "$out/game$number.host-desktop.out"; done
start_games
start_program has_loaded_style
import -window root "$out/screenshot-virtual-desktop.png"
expect_desktop_notice none
for step in 0 1 2 3 4 5; do
    # The player's click into the client in front gives the keyboard back to it when the last
    # typed key went astray.
    click_game_in_virtual_desktop "${cycle[step % 3]}"
    expect_space_switches "${cycle[step % 3]}" "${cycle[(step + 1) % 3]}" typed
done
echo "In Wine's virtual desktop: typed keys arrived in the new client $keys_arrived/$keys_typed;" \
    "a client needed another click for the keyboard $clicks_again times"
# A logout: Windows asks the program whether the session may end and then ends it, without
# closing its window; the settings must be saved all the same. (The installed copy is needed
# running by the install over it that follows.)
if [[ $installed != --installed ]]; then
    # Another value in the store than in the window: the save at the session's end puts it back.
    wine reg add 'HKCU\Software\Morvantile\OrganizationDefaults' /v moveMouse /d true /f >>"$out/registry.err" 2>&1
    wine "$build/tests/win32/win32_end_session.exe" "Tarnwhistle 1.2d" >"$out/end-session.out" 2>&1 ||
        { show_log end-session.out; fail "the program did not agree to the session's end"; }
    expect_registry
    expect_layouts_and_badges
    expect_cycling_keys
fi
if [[ $installed == --installed ]]; then
    upgrade_over_running_copy
    install_over_a_copy_it_cannot_open
    uninstall_copy
fi

((failures == 0)) || { show_log game1.out; exit 1; }
echo "Windows program under Wine: passed"
