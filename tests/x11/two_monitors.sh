#!/usr/bin/env bash
# The native program's layouts on a desktop of two monitors side by side, with the Windows
# stand-in clients under Wine (tests/x11/wine_clients_session.sh), measured from outside:
#   - at a start with no team kept, the layout goes to the monitor of the game window in front,
#     though most of the windows are on the other one;
#   - "Main and row", arranged afresh by the arrange key with the last game window in front on the
#     other monitor, and by the form's "Arrange now" (which puts the program's own window in
#     front), goes to that game window's monitor;
#   - a restart with the clients on the right monitor and another program's window in front
#     leaves them there;
#   - "Main and others on two screens": the main window fills the work area of the monitor of the
#     game window in front, the others share the other monitor in a grid; the arrange key with a
#     game window in front on the other monitor changes the monitors over.
# Windows are moved to the other monitor by the player's drag: a button held on the window.
#
#   tests/x11/two_monitors.sh [native-build-dir] [windows-build-dir]   (default: build, build-win)
# With desktop=mutter (GNOME) or desktop=kwin (KDE) it runs on that Wayland compositor, headless,
# with two virtual monitors, instead of Xvfb with openbox.
# Leaves the logs in <native-build-dir>/two-monitors/ (two-monitors-<desktop>/ on a compositor).

suite=two-monitors first_display=350 monitors=2
source "$(dirname "${BASH_SOURCE[0]}")/wine_clients_session.sh"

probe=$native/tests/x11/tarnwhistle_x11_probe

# Monitor N's part of the work area, "left top right bottom"; N counts from 0 as RandR lists them.
monitor_area() {
    local work geometry width height x y
    read -r -a work <<<"$(work_area)"
    geometry=$(xrandr --listmonitors | awk -v n="$1:" '$1 == n { print $3 }')  # W/mmxH/mm+X+Y
    IFS='/x+' read -r width _ height _ x y <<<"$geometry"
    echo "$((x > work[0] ? x : work[0])) $((y > work[1] ? y : work[1])) \
$((x + width < work[2] ? x + width : work[2])) $((y + height < work[3] ? y + height : work[3]))"
}

# Whether game N's frame lies inside `area`.
inside() {
    local frame area
    read -r -a frame <<<"$(frame_of "$1")"
    read -r -a area <<<"$2"
    ((${#frame[@]} == 4 && frame[0] >= area[0] && frame[1] >= area[1] && frame[2] <= area[2] &&
        frame[3] <= area[3]))
}

# Whether game N fills `area` one way, as large as its shape lets it: from edge to edge across it
# or from top to bottom (a pixel less where a size is rounded).
fills() {
    local frame area
    read -r -a frame <<<"$(frame_of "$1")"
    read -r -a area <<<"$2"
    inside "$1" "$2" && { ((frame[2] - frame[0] >= area[2] - area[0] - 1)) ||
        ((frame[3] - frame[1] >= area[3] - area[1] - 1)); }
}

# Both monitors as the desktop, its window manager and the program's seam see them.
expect_two_monitors() {
    left=$(monitor_area 0) right=$(monitor_area 1)
    echo "Monitors: left $left, right $right"
    local seen
    seen=$("$probe" monitors | awk '{ print $2 }' | paste -sd ' ')
    [[ $seen == "1 2" ]] || fail "the program's seam counts the monitors '$seen', not two"
    [[ -z ${window_manager_log:-} ]] || grep -q '^Openbox-Debug: Monitor 1 @ 1280,0 1280x800' "$window_manager_log" ||
        fail "openbox does not see the second monitor"
}

# The player drags game N (put in front) to the top left corner of `area`: a button held on the
# window while it moves, until a status tick or two of the program have seen it land.
drag_to() {
    local game=$1 at
    read -r -a at <<<"$2"
    put_in_front "$game"
    point_into "$(x_window_of "$game")" 60 60
    xdotool mousedown 1
    xdotool windowmove "$(x_window_of "$game")" "$((at[0] + 40))" "$((at[1] + 40))"
    wait_for 3 inside "$game" "$2" || fail "Game $game could not be dragged into $2: at $(frame_of "$game")"
    sleep 1  # five status ticks: the program looks while the button is held
    xdotool mouseup 1
}

# Waits until the games are laid out `how` in `area`, else fails with `what` and where they are.
expect_laid_out() {
    local what=$1 how=$2 where=$3
    shift 3
    area=$where wait_for 5 laid_out "$how" "$@" || fail "$what: not laid out $how in $where:$(describe_frames "$@")"
}

# A click at X Y inside the window's client area (xdotool's own window geometry is off by the
# frame on openbox).
click_into() {
    local corner
    read -r -a corner < <(xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $NF }
        /Absolute upper-left Y/ { y = $NF } END { print x, y }')
    xdotool mousemove "$((corner[0] + $2))" "$((corner[1] + $3))" click 1
}

# "width height" of an X window.
size_of() { xwininfo -id "$1" | awk '/^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF } END { print w, h }'; }

# Whether the window manager's frame holds the whole window: openbox grows it from the taskbar's
# place as it restores a minimised window, and a click meanwhile lands elsewhere.
shown_whole() {
    local frame window
    read -r -a window <<<"$(size_of "$1")"
    read -r -a frame <<<"$(size_of "$(xwininfo -id "$1" -children | awk '/Parent window id/ { print $4 }')")"
    ((frame[0] >= window[0] && frame[1] >= window[1]))
}

# The form's "Arrange now", clicked as a player clicks it: the program's window in front, its
# second page's tab, the button (their places as Qt draws the form at 96 dpi).
click_arrange_now() {
    local window
    window=$(program_window)
    xdotool windowactivate "$window"
    wait_for 3 is_active "$window" && wait_for 3 shown_whole "$window" ||
        { fail "the program's window did not come in front"; return; }
    click_into "$window" 160 18
    click_into "$window" 213 188
}

# The player drags game N to `side` (left or right) and arranges them afresh with `how` (the
# arrange key, or the form's button): "Main and row" goes there.
drag_and_arrange() {
    local game=$1 side=$2 how=$3
    drag_to "$game" "${!side}"
    mark "$how with Game $game last in front, on the $side"
    if [[ $how == "Arrange now" ]]; then
        click_arrange_now
    else
        press_key F9
    fi
    expect_laid_out "$how with Game $game last in front on the $side" row "${!side}" "${cycle[@]}"
}

# A start with a game window in front on the right and the two others on the left; then the
# arrange key and the form's button each follow the game window last in front to its monitor,
# the right one (the second) from the left.
main_and_row_follows_the_game_in_front() {
    local one=${cycle[0]} two=${cycle[1]} three=${cycle[2]}
    local number
    for number in "${cycle[@]}"; do
        inside "$number" "$left" || fail "Game $number did not open on the left monitor: at $(frame_of "$number")"
    done
    xdotool windowmove "$(x_window_of "$three")" "$((${right%% *} + 40))" 40
    wait_for 3 inside "$three" "$right" || fail "Game $three did not go to the right monitor"
    put_in_front "$three"
    # The player looks at the program's window as it opens, in front of the game's.
    program_in_front=1 start_program_with main-and-row 1 arrangeKey=F9 || return
    expect_laid_out "a start with Game $three in front on the right" row "$right" "${cycle[@]}"
    xdotool windowminimize "$(program_window)"

    drag_and_arrange "$two" left "the arrange key"
    drag_and_arrange "$one" right "the arrange key"
    drag_and_arrange "$two" left "the arrange key"
    drag_and_arrange "$one" right "Arrange now"
    echo "Main and row on the right:$(describe_frames "${cycle[@]}")"
    screenshot main-and-row-right
}

# The program quits and starts again with another program's window in front on the left: the
# clients stay on the right monitor, where they are.
a_restart_keeps_the_monitor() {
    local before
    before=$(describe_frames "${cycle[@]}")
    end_program
    open_windows other --count 1 --class Browser --size 300x200 --origin "$((${left%% *} + 100)),100"
    local other=${window_ids[0]} other_pid=${started[-1]}
    activate "$other"
    restart_program main-and-row || return
    wait_for 3 badges_at_corners "${cycle[@]}" || fail "a restart: the badges are not at their windows"
    expect_laid_out "a restart with the clients on the right" row "$right" "${cycle[@]}"
    [[ "$(describe_frames "${cycle[@]}")" == "$before" ]] ||
        fail "a restart moved the clients:$before became$(describe_frames "${cycle[@]}")"
    end_program
    kill "$other_pid"
}

# The main window takes the monitor of the game window in front, the others a grid on the other.
main_and_others_on_two_screens() {
    local main=${cycle[0]} two=${cycle[1]} three=${cycle[2]}
    put_in_front "$two"
    start_program_with two-screens 4 arrangeKey=F9 || return
    wait_for 5 fills "$main" "$right" || fail "two screens: Game $main does not fill $right: $(frame_of "$main")"
    expect_laid_out "two screens, the others" grid "$left" "$two" "$three"
    echo "Main and others on two screens, main on the right:$(describe_frames "${cycle[@]}")"
    screenshot two-screens-right

    put_in_front "$three"  # on the left
    mark "arrange key with Game $three in front on the left"
    press_key F9
    wait_for 5 fills "$main" "$left" ||
        fail "two screens, arranged: Game $main does not fill $left: $(frame_of "$main")"
    expect_laid_out "two screens, arranged, the others" grid "$right" "$two" "$three"
    echo "Main and others on two screens, main on the left:$(describe_frames "${cycle[@]}")"
    end_program
}

open_wine_clients
expect_two_monitors
main_and_row_follows_the_game_in_front
a_restart_keeps_the_monitor
main_and_others_on_two_screens
finish_wine_clients "Two monitors"
