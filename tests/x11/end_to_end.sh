#!/usr/bin/env bash
# End-to-end tests of the engine on the X11 platform: a private Xvfb server with openbox, three
# windows of class "GxWindowClass" and one of a foreign class (the test-window tool), the harness
# with a published configuration, and real input injected from outside with xdotool.
#
# Usage: end_to_end.sh SCENARIO FIRST_DISPLAY HARNESS TEST_WINDOWS
#   SCENARIO: switching | cursor | method-fast1 | method-fast2 | method-fast3 | method-medium |
#             method-slow | hidden-targets | no-window-manager | no-xtest | hook-failure | latency |
#             layouts | own-input | cursor-monitors | screen-order | missed-focus-offer

set -u

scenario=$1
first_display=$2
harness=$3
test_windows=$4
probe=$(dirname "$harness")/tarnwhistle_x11_probe

source "$(dirname "${BASH_SOURCE[0]}")/desktop_session.sh"
harness_pid=

start_harness() {
    "$harness" "$@" >"$work/harness.out" 2>"$work/harness.err" &
    harness_pid=$!
    started+=($harness_pid)
    wait_for 10 file_has_line "$work/harness.out" ready || { cat "$work/harness.err" >&2; echo "harness not ready" >&2; exit 1; }
}

# Ends the harness normally; a non-zero status (a sanitizer's leak report among others) fails.
stop_harness() {
    kill -TERM "$harness_pid"
    wait "$harness_pid"
    local status=$?
    ((status == 0)) || { cat "$work/harness.err" >&2; fail "harness exited with status $status"; }
}

keys_received() { cat "$work"/*.out | grep -c ' key \(press\|release\) '; }

# Every injected key event reached a window: each test window reports what it received.
expect_keys_delivered() {
    local received
    received=$(keys_received)
    if ((received != injected_keys)); then
        fail "the windows received $received key events of $injected_keys injected"
        tail -n +1 "$work"/*.out >&2
    fi
}

open_game_and_foreign_windows() {
    open_windows foreign --count 1 --class Foreign --size 300x200 --origin 20,400
    foreign=${window_ids[0]}
    open_windows game --count 3 --class GxWindowClass --size 300x200 --origin 20,40
    game=("${window_ids[@]}")
}

scenario_switching() {
    start_harness
    point_into "${game[0]}" 50 50
    activate "${game[0]}"

    key_down space
    expect_no_switch_from "${game[0]}" "a SPACE press alone"
    key_up space
    expect_switch_to "${game[1]}" "SPACE released in the first game window"
    key space
    expect_switch_to "${game[2]}" "SPACE released in the second game window"
    key space
    expect_switch_to "${game[0]}" "SPACE released in the last game window wraps"

    activate "$foreign"
    key space
    expect_no_switch_from "$foreign" "SPACE with the foreign window in front"
    xdotool click 5
    expect_no_switch_from "$foreign" "wheel with the foreign window in front"

    activate "${game[0]}"
    point_into "${game[0]}" 50 50
    xdotool click 5
    expect_switch_to "${game[1]}" "wheel down"
    point_into "${game[1]}" 50 50
    xdotool click 4
    expect_switch_to "${game[2]}" "wheel up"

    type_shift_control F2
    expect_switch_to "${game[1]}" "shift+control+F2, the first-run chord on Linux"

    point_into "${game[1]}" 50 50
    xdotool click 2
    expect_no_switch_from "${game[1]}" "middle button without MOUSE3 in the list"
    stop_harness

    start_harness --keys "MOUSEWHEEL,SPACE,MOUSE3"
    xdotool mousedown 2
    expect_no_switch_from "${game[1]}" "middle button press"
    xdotool mouseup 2
    expect_switch_to "${game[2]}" "middle button release with MOUSE3 in the list"
    stop_harness

    start_harness --cycling
    activate "${game[0]}"
    key b
    expect_switch_to "${game[2]}" "back from the first window wraps to the last"
    key b
    expect_switch_to "${game[1]}" "back"
    point_into "${game[1]}" 50 50
    xdotool click 5
    expect_switch_to "${game[2]}" "the wheel turned down: next"
    point_into "${game[2]}" 50 50
    xdotool click 4
    expect_switch_to "${game[1]}" "the wheel turned up: back"
    key space
    expect_switch_to "${game[2]}" "next"
    key l
    expect_switch_to "${game[1]}" "the last window"
    key l
    expect_switch_to "${game[2]}" "the last window again returns"
    key F5
    expect_switch_to "${game[0]}" "the group of 1 and 3 from 3"
    key F5
    expect_switch_to "${game[2]}" "the group of 1 and 3 from 1"
    key F6
    expect_switch_to "${game[1]}" "the group of 2 and 3 from 3"
    key_down shift
    key F6
    key_up shift
    expect_switch_to "${game[2]}" "the group of 2 and 3 back from 2"
    key s
    expect_no_switch_from "${game[2]}" "the skip key"
    activate "${game[0]}"
    key space
    expect_switch_to "${game[1]}" "next with 3 skipped"
    key space
    expect_switch_to "${game[0]}" "next passes over the skipped 3"
    type_shift_control F3
    expect_switch_to "${game[2]}" "the chord still reaches the skipped 3"
    key s
    expect_no_switch_from "${game[2]}" "the skip key again: 3 back in the cycle"
    key b
    expect_switch_to "${game[1]}" "back from 3"
    key space
    expect_switch_to "${game[2]}" "next reaches 3 again"
    stop_harness

    expect_keys_delivered
}

# The cursor keeps its place relative to the client area when the target has the same size.
scenario_cursor() {
    start_harness --move-mouse
    activate "${game[0]}"
    point_into "${game[0]}" 37 55
    key space
    expect_switch_to "${game[1]}" "SPACE with cursor moving"
    eval "$(xdotool getwindowgeometry --shell "${game[1]}")"
    local expected="$((X + 37)),$((Y + 55))"
    cursor_at() { eval "$(xdotool getmouselocation --shell)"; [[ "$X,$Y" == "$expected" ]]; }
    wait_for 2 cursor_at ||
        fail "cursor at $(xdotool getmouselocation) instead of $expected in the target's client area"
    stop_harness
}

# Reads a window's client area on the root: X, Y, WIDTH and HEIGHT. Not from xdotool, whose
# position of a framed window is off by the client's place in its frame.
client_area() {
    local info
    info=$(xwininfo -id "$1")
    X=$(awk '/Absolute upper-left X:/ { print $4 }' <<<"$info")
    Y=$(awk '/Absolute upper-left Y:/ { print $4 }' <<<"$info")
    WIDTH=$(awk '/Width:/ { print $2 }' <<<"$info")
    HEIGHT=$(awk '/Height:/ { print $2 }' <<<"$info")
}

is_not_active() { ! is_active "$1"; }

# Two monitors of different sizes side by side, a full-screen game window on the left one and two
# framed ones of different sizes: from each window to the next, the cursor keeps its place relative
# to the client area to a pixel, and a full-screen target leaves it where it is.
scenario_cursor_monitors() {
    xrandr --setmonitor Left 768/203x800/211+0+0 screen >/dev/null &&
        xrandr --setmonitor Right 512/135x600/159+768+0 none >/dev/null ||
        { fail "xrandr could not split the screen into two monitors"; return; }
    open_windows full --class GxWindowClass --size 768x800 --origin 0,0 --fullscreen yes
    local full=${window_ids[0]}
    open_windows small --class GxWindowClass --size 400x300 --origin 820,100
    open_windows large --class GxWindowClass --size 600x450 --origin 60,200
    start_harness --move-mouse
    activate "$full"
    client_area "$full"
    [[ "$X,$Y,$WIDTH,$HEIGHT" == "0,0,768,800" ]] ||
        fail "the full-screen window is at $X,$Y, $WIDTH x $HEIGHT instead of covering the left monitor"

    local from=$full to px py fromW fromH toX toY toW toH expectedX expectedY
    for point in "384,400" "123,187" "301,77"; do
        px=${point%,*} py=${point#*,}
        client_area "$from"
        fromW=$WIDTH fromH=$HEIGHT
        xdotool mousemove $((X + px)) $((Y + py))
        key space
        wait_for 2 is_not_active "$from" ||
            { fail "SPACE did not switch away from $from"; break; }
        to=$(active_window)
        client_area "$to"
        toX=$X toY=$Y toW=$WIDTH toH=$HEIGHT
        if ((to == full)); then
            # A target that covers its monitor keeps the cursor where it was.
            client_area "$from"
            expectedX=$((X + px)) expectedY=$((Y + py))
        else
            expectedX=$((toX + px * toW / fromW)) expectedY=$((toY + py * toH / fromH))
        fi
        sleep 0.3  # the cursor follows the switch
        eval "$(xdotool getmouselocation --shell)"
        local dx=$((X - expectedX)) dy=$((Y - expectedY))
        ((dx * dx <= 1 && dy * dy <= 1)) ||
            fail "from $from (${fromW}x$fromH) at $px,$py to $to (${toW}x$toH): cursor at $X,$Y, expected $expectedX,$expectedY"
        from=$to
    done
    stop_harness
}

scenario_method() {
    start_harness --method "$1"
    point_into "${game[0]}" 50 50
    activate "${game[0]}"
    key space
    expect_switch_to "${game[1]}" "method $1, first switch"
    key space
    expect_switch_to "${game[2]}" "method $1, second switch"
    stop_harness
    # "Fast 3" taps Alt around each switch; those key events reach the windows as well.
    (($1 == 2)) && injected_keys=$((injected_keys + 2 * 2))
    expect_keys_delivered
}

# Keys are numbered from the layout in use, as Windows numbers them for that layout, and layouts
# set or switched while the program runs are followed.
scenario_layouts() {
    start_harness --keys "A" --nth "ALT CONTROL 1"
    point_into "${game[0]}" 50 50
    activate "${game[0]}"
    setxkbmap fr
    key q
    expect_no_switch_from "${game[0]}" "AZERTY's Q key, where the US layout has its A"
    key a
    expect_switch_to "${game[1]}" "AZERTY's A key"
    key_down alt
    key_down ctrl
    key ampersand
    key_up ctrl
    key_up alt
    expect_switch_to "${game[0]}" "alt+control and AZERTY's 1 key, which types &"
    # Windows reports AltGr as the right Alt with a left Control.
    key_down ISO_Level3_Shift
    key quotedbl
    key_up ISO_Level3_Shift
    expect_switch_to "${game[2]}" "AltGr and AZERTY's 3 key"

    # Caps Lock locks the next layout of the list.
    setxkbmap -option "" -option grp:caps_toggle -layout ru,fr
    key Cyrillic_ef
    expect_switch_to "${game[0]}" "the Russian layout's key in the US layout's A place"
    key ISO_Next_Group
    key q
    expect_no_switch_from "${game[0]}" "the same key after a switch to the French layout"
    key a
    expect_switch_to "${game[1]}" "the French layout's A key"
    stop_harness
    expect_keys_delivered
}

# The activation request's time stamp against the server time of the last key press that the
# window in front received before it: a request stamped earlier loses to that window's user time
# on desktops that prevent focus stealing (GNOME's mutter), as the Alt of "Fast 3" showed.
stamped_after_last_press() {
    local from=$1 requests=$2 stamp pressed
    stamp=$(awk '$2 == "_NET_ACTIVE_WINDOW" { t = $4 } END { print t }' "$requests")
    pressed=$(awk -v id="$from" '$1 == id && $2 == "key" && $3 == "press" { t = $5 } END { print t }' \
        "$work/game.out")
    [[ -n $stamp && -n $pressed ]] && ((stamp >= pressed)) ||
        { echo "activation stamped ${stamp:-never}, last key press at ${pressed:-never}"; return 1; }
}

on_every_workspace() { [[ "$(xprop -id "$1" _NET_WM_DESKTOP)" == *"= 4294967295" ]]; }
map_state() { xwininfo -id "$1" | awk '$1 == "Map" { print $3 }'; }
is_viewable() { [[ "$(map_state "$1")" == IsViewable ]]; }

# A minimised target is restored and activated by every method, and so is a target on another
# workspace: shown with its workspace (or, by window managers that do so, brought to this one).
# The places that numbering by place keeps from the windows' events agree with the server's as
# the windows move, change size, are minimised, restored, and as one more appears and goes. And a
# key release that waits unread while the status tick reads those places (and makes its other
# calls) is still announced to an event loop that reads only when the descriptor says so.
scenario_screen_order() {
    local check
    for check in queued_release places; do
        "$(dirname "$harness")/tarnwhistle_x11_${check}_check" >"$work/$check.out" 2>&1 ||
            { cat "$work/$check.out" >&2; fail "$check check failed"; }
        cat "$work/$check.out"
    done
}

scenario_hidden_targets() {
    local method stamp
    for method in 0 1 2 3 4; do
        start_harness --method "$method"
        activate "${game[0]}"
        xdotool windowminimize "${game[1]}"
        wait_for 2 sh -c "! xwininfo -id ${game[1]} | grep -q IsViewable" || fail "could not minimise ${game[1]}"
        key space
        expect_switch_to "${game[1]}" "method $method, minimised target"
        wait_for 2 is_viewable "${game[1]}" || fail "method $method: the minimised target was not restored"

        xdotool set_desktop_for_window "${game[0]}" 1
        activate "${game[2]}"
        key space
        expect_switch_to "${game[0]}" "method $method, target on the second workspace"
        is_viewable "${game[0]}" || fail "method $method: the target on the second workspace is not shown"
        # After a workspace change the switch watches until the target has held the front for
        # 300 ms (against Wine taking it back), a second at most, and then asks for it once more;
        # a window activated sooner, as no player's click is, would be undone.
        sleep 1.2
        xdotool set_desktop_for_window "${game[0]}" 0
        xdotool set_desktop 0

        # Shown on every workspace (_NET_WM_DESKTOP 0xFFFFFFFF): no workspace is asked for.
        xdotool set_desktop_for_window "${game[0]}" 4294967295
        wait_for 2 on_every_workspace "${game[0]}" || fail "could not show ${game[0]} on every workspace"
        activate "${game[2]}"
        local watcher
        watch_requests "requests$method"
        key space
        expect_switch_to "${game[0]}" "method $method, target on every workspace"
        # The window manager may act on the request before the watcher, a process of its own, has
        # read its copy of it.
        wait_for 2 grep -q '^request _NET_ACTIVE_WINDOW ' "$work/requests$method.out"
        kill "$watcher"
        stamp=$(stamped_after_last_press "${game[2]}" "$work/requests$method.out") ||
            fail "method $method: $stamp"
        ! grep -q '^request _NET_CURRENT_DESKTOP' "$work/requests$method.out" ||
            fail "method $method, target on every workspace: asked for workspace" \
                "$(awk '$2 == "_NET_CURRENT_DESKTOP" { print $3 }' "$work/requests$method.out")"
        xdotool set_desktop_for_window "${game[0]}" 0
        stop_harness
    done
}

# Starts the request watch of the probe, into $work/$1.out; sets $watcher.
watch_requests() {
    "$probe" watch-requests >"$work/$1.out" 2>&1 &
    watcher=$!
    started+=($watcher)
    wait_for 5 file_has_line "$work/$1.out" watching || fail "the request watch did not start"
}

activation_requests_for() {
    awk -v id="$(printf '0x%x' "$1")" '$2 == "_NET_ACTIVE_WINDOW" && $5 == id' "$work/$2.out" | wc -l
}

# A window manager that takes an activation request may still move nothing: the target that is to
# take the focus itself may leave the offer unanswered, as Wine under load now and then does. With
# nothing changed in front a moment later, the request is made once more; one that worked is not.
scenario_missed_focus_offer() {
    open_windows offering --count 2 --class GxWindowClass --size 300x200 --origin 20,40 --take-focus yes
    local offering=("${window_ids[@]}") offering_pid=${started[-1]} watcher
    start_harness --method 1  # "Fast 2": one request per switch
    activate "${offering[0]}"
    watch_requests requests
    key space
    expect_switch_to "${offering[1]}" "SPACE, the focus offer taken"
    kill -USR1 "$offering_pid"
    key space
    expect_switch_to "${offering[0]}" "SPACE, the first focus offer missed"
    wait_for 2 grep -q "^${offering[0]} focus offer missed" "$work/offering.out" ||
        fail "the focus offer to ${offering[0]} was not missed"
    sleep 0.5  # more than the moment after which a request is made again
    kill "$watcher"
    local asked
    asked=$(activation_requests_for "${offering[1]}" requests)
    ((asked == 1)) || fail "the switch whose offer was taken asked $asked times, not once"
    asked=$(activation_requests_for "${offering[0]}" requests)
    ((asked == 2)) || fail "the switch whose offer was missed asked $asked times, not twice"
    stop_harness
}

# With no window manager the window in front is the one with the input focus, and the switch
# gives the focus itself: the next key arrives in the new window.
scenario_no_window_manager() {
    start_harness
    has_focus() { [[ $(($(xdotool getwindowfocus))) == $(($1)) ]]; }
    xdotool windowfocus "${game[0]}"
    wait_for 2 has_focus "${game[0]}" || fail "could not focus ${game[0]}"
    key space
    wait_for 2 has_focus "${game[1]}" || fail "SPACE without a window manager: focus on $(xdotool getwindowfocus)"
    key a
    sleep 0.2
    grep -q "^${game[1]} key press" "$work/game.out" || fail "the key typed after the switch did not reach ${game[1]}"
    stop_harness
}

# Without XTest only the synthesised Alt of "Fast 3" is lost: the hooks install without a box.
scenario_no_xtest() {
    start_harness --method 2
    sleep 0.5
    ! grep -q Error "$work/harness.err" || fail "a box without XTest: $(cat "$work/harness.err")"
    stop_harness
}

# Without XInput2's events the hooks cannot be installed: both boxes come, in order, and the
# program runs on.
scenario_hook_failure() {
    "$harness" >"$work/harness.out" 2>"$work/harness.err" &
    harness_pid=$!
    started+=($harness_pid)
    local box text
    box_shown() { box=$(xdotool search --onlyvisible --name '^Error$' 2>/dev/null | head -n 1) && [[ -n "$box" ]]; }
    for text in "Failed to install keyboard hook!" "Failed to install mouse hook!"; do
        wait_for 10 file_has_line "$work/harness.err" "Error: $text" || fail "no box saying \"$text\""
        box=
        wait_for 5 box_shown
        [[ -n "$box" ]] || { fail "no window for the box \"$text\""; return; }
        # The next box, or the program going on, shows that this one was closed.
        xdotool windowclose "$box" 2>/dev/null
    done
    wait_for 10 file_has_line "$work/harness.out" ready || fail "the harness did not run on after the boxes"
    kill -0 "$harness_pid" 2>/dev/null || fail "the harness ended"
    stop_harness
}

# The time from an injected key release to _NET_ACTIVE_WINDOW changing, 20 times; reports the
# median. The switch itself waits 50 ms on purpose.
# Time from an injected key release to the window manager's report of the new active window: the
# median and 95th percentile of LATENCY_SWITCHES switches (default 20) with the method
# LATENCY_METHOD (default the harness's), measured by the latency probe next to the harness.
scenario_latency() {
    start_harness ${LATENCY_METHOD:+--method "$LATENCY_METHOD"}
    activate "${game[0]}"
    local statistics median
    statistics=$("$(dirname "$harness")/tarnwhistle_latency_probe" "${LATENCY_SWITCHES:-20}") ||
        fail "some releases switched nothing: $statistics"
    stop_harness
    echo "latency from key release to _NET_ACTIVE_WINDOW change: $statistics"
    median=$(awk '$1 == "median" { print $2 }' <<<"$statistics")
    [[ -n "$median" ]] && awk -v m="$median" 'BEGIN { exit !(m < 250) }' || fail "median latency ${median:-?} ms"
}

# The windows that came to the front, one per change, within `seconds` of running `command`.
fronts_after() {
    local seconds=$1
    shift
    xprop -spy -root _NET_ACTIVE_WINDOW >"$work/active.spy" 2>/dev/null &
    local spy=$!
    wait_for 2 test -s "$work/active.spy"
    "$@"
    sleep "$seconds"
    kill "$spy"
    wait "$spy" 2>/dev/null
    # The first value of each (see active_window); the window manager repeats itself, and shows
    # no window in front for a moment on the way.
    sed -n 's/.*# \(0x[0-9a-fA-F]*\).*/\1/p' "$work/active.spy" | grep -vx 0x0 | uniq | tail -n +2
}

# "Fast 3" taps Alt around each switch. With Alt in the key list, those taps must not ask for
# switches in turn: one Alt tap from another client is one switch, and the program's own Alt still
# reaches the windows. Afterwards nothing that the program pressed is down.
scenario_own_input() {
    local keys fronts
    for keys in "WHATEVER LALT" "ALT LALT"; do
        start_harness --method 2 --keys "$keys"
        activate "${game[0]}"
        fronts=$(fronts_after 1.5 "$probe" tap Alt_L)
        [[ "$fronts" == "${game[1]}" ]] ||
            fail "$keys: one Alt tap brought forward: $(echo $fronts) (expected only ${game[1]})"
        stop_harness
        injected_keys=$((injected_keys + 2 + 2))  # the tap, and the switch's own Alt
    done
    expect_keys_delivered
    local down
    down=$("$probe" keys-down)
    [[ -z "$down" ]] || fail "keys left down (X keycodes): $(echo $down)"
}

case $scenario in
    hook-failure) start_desktop -extension "Generic Event Extension" ;;
    no-xtest) start_desktop -extension XTEST ;;
    no-window-manager) window_manager=none start_desktop ;;
    *) start_desktop ;;
esac
[[ $scenario == cursor-monitors || $scenario == missed-focus-offer ]] || open_game_and_foreign_windows

case $scenario in
    switching) scenario_switching ;;
    cursor) scenario_cursor ;;
    method-fast1) scenario_method 0 ;;
    method-fast2) scenario_method 1 ;;
    method-fast3) scenario_method 2 ;;
    method-medium) scenario_method 3 ;;
    method-slow) scenario_method 4 ;;
    hidden-targets) scenario_hidden_targets ;;
    no-window-manager) scenario_no_window_manager ;;
    no-xtest) scenario_no_xtest ;;
    hook-failure) scenario_hook_failure ;;
    latency) scenario_latency ;;
    layouts) scenario_layouts ;;
    own-input) scenario_own_input ;;
    cursor-monitors) scenario_cursor_monitors ;;
    screen-order) scenario_screen_order ;;
    missed-focus-offer) scenario_missed_focus_offer ;;
    *) echo "unknown scenario $scenario" >&2; exit 2 ;;
esac

((failures == 0)) || { echo "$failures failure(s) in $scenario" >&2; exit 1; }
echo "$scenario: passed"
