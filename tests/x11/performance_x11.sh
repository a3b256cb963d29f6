#!/usr/bin/env bash
# The X11 figures of the performance report, each next to its floor from the same run, on a
# private Xvfb desktop with openbox and three stand-in game windows; the pointer stays still:
#  - switch latency: key release (or wheel notch) -> new active window, for the engine as the
#    program runs it (the harness) and for a bare Xlib program doing the same, interleaved in
#    blocks; the hook hold time that both print for each trigger;
#  - idle: wake-ups per second and CPU of the program against a bare Qt window, without a timer and
#    with an empty timer of the status line's 200 ms, and the program with its window numbers;
#  - the time to apply a layout to five game windows.
#   tests/x11/performance_x11.sh RESULTS_DIR BUILD_DIR
# Writes into RESULTS_DIR: x11-{program,bare}-{key,wheel}.{switches,holds},
# idle-{program,program-badges,bare,bare-tick}.txt, x11-arrange.txt.

set -u

results=$1
build=$2
first_display=${PERF_FIRST_DISPLAY:-150}
blocks=${PERF_BLOCKS:-6}
per_block=${PERF_PER_BLOCK:-5}
idle_seconds=${PERF_IDLE_SECONDS:-20}
test_windows=$build/tools/tarnwhistle_test_windows
probe=$build/tests/x11/tarnwhistle_latency_probe

source "$(dirname "${BASH_SOURCE[0]}")/desktop_session.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../performance_common.sh"

# Starts a switcher, puts the pointer into the first game window and that window in front,
# probes one block of switches and ends the switcher. Appends to RESULTS/NAME.{switches,holds}.
measure_block() {
    local name=$1 trigger=$2
    shift 2
    "$@" >"$work/switcher.out" 2>"$work/switcher.err" &
    local pid=$!
    started+=($pid)
    wait_for 10 file_has_line "$work/switcher.out" ready || { cat "$work/switcher.err" >&2; fail "$name not ready"; }
    point_into "${game[0]}" 50 50
    activate "${game[0]}"
    # One switch first, not counted: a player's program has long been running when they switch.
    "$probe" 1 ${trigger:+--wheel} >/dev/null 2>&1
    "$probe" "$per_block" ${trigger:+--wheel} >"$work/probe.out" 2>&1
    kill -TERM "$pid"
    wait "$pid" 2>/dev/null
    awk '$1 == "switch" { print $2 }' "$work/probe.out" >>"$results/$name.switches"
    grep -q missed "$work/probe.out" && echo "$name: $(grep missed "$work/probe.out")" >&2
    awk '$1 == "hold" { print $2 }' "$work/switcher.out" | tail -n +2 >>"$results/$name.holds"
}

point_into() {
    eval "$(xdotool getwindowgeometry --shell "$1")"
    xdotool mousemove $((X + $2)) $((Y + $3))
}

start_desktop
open_windows game --count 3 --class GxWindowClass --size 300x200 --origin 20,40
game=("${window_ids[@]}")

for trigger in key wheel; do
    wheel=
    [[ $trigger == wheel ]] && wheel=1
    for ((block = 0; block < blocks; block++)); do
        measure_block "x11-program-$trigger" "$wheel" "$build/tests/x11/tarnwhistle_x11_harness" --time-holds \
            --keys "$([[ -n $wheel ]] && echo MOUSEWHEEL || echo SPACE)"
        measure_block "x11-bare-$trigger" "$wheel" "$build/tests/x11/tarnwhistle_bare_switcher" ${wheel:+--wheel}
    done
done

# Idle: each in turn, twice, with a game window in front and the pointer still. The program gets
# a home of its own, so that it starts from its defaults and leaves the user's settings alone.
# "program-badges" is the program with its window numbers shown.
mkdir -p "$work/home" "$work/home-badges/.config"
printf '[General]\nshowNumbers=true\n' >"$work/home-badges/.config/Morvantile.conf"
for round in 1 2; do
    for name in program program-badges bare bare-tick; do
        case $name in
            program) HOME=$work/home XDG_RUNTIME_DIR=$work "$build/app/tarnwhistle" >"$work/idle.out" 2>&1 & ;;
            program-badges) HOME=$work/home-badges XDG_RUNTIME_DIR=$work "$build/app/tarnwhistle" \
                >"$work/idle.out" 2>&1 & ;;
            bare) XDG_RUNTIME_DIR=$work "$build/tests/app/tarnwhistle_bare_qt_window" >"$work/idle.out" 2>&1 & ;;
            bare-tick) XDG_RUNTIME_DIR=$work "$build/tests/app/tarnwhistle_bare_qt_window" --tick \
                >"$work/idle.out" 2>&1 & ;;
        esac
        pid=$!
        started+=($pid)
        sleep 3
        activate "${game[round - 1]}"
        sleep 2
        kill -0 "$pid" 2>/dev/null || { fail "$name ended before its idle sample"; continue; }
        idle_sample "$pid" "$idle_seconds" >>"$results/idle-$name.txt"
        kill -TERM "$pid"
        wait "$pid" 2>/dev/null
    done
done
# A layout applied to five game windows: from the request until the window manager has put each
# where it was sent (Grid and Stacked in turn, so that every window moves each time).
open_windows arranged --count 2 --class GxWindowClass --size 300x200 --origin 400,40
"$build/tests/x11/tarnwhistle_x11_harness" --arrange 10 >"$results/x11-arrange.txt" 2>&1 ||
    fail "arranging the windows failed: $(tail -n 3 "$results/x11-arrange.txt")"

((failures == 0))
