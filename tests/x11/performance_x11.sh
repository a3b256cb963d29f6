#!/usr/bin/env bash
# The X11 figures of the performance report, each next to its floor from the same run, on a
# private Xvfb desktop with openbox and three stand-in game windows; the pointer stays still:
#  - switch latency: key release (or wheel notch) -> new active window, for the engine as the
#    program runs it (the harness) and for a bare Xlib program doing the same, interleaved in
#    blocks; the hook hold time that both print for each trigger;
#  - the X server replies that each switch waits for after its delay, "Move cursor" off (strace);
#  - mouse motion at 1000 Hz: wake-ups and CPU per move of the program and of the X server, against
#    a bare XInput2 reader and a bare Qt program reading the same events; and the instructions per
#    move of each (callgrind);
#  - idle: wake-ups per second and CPU of the program against a bare Qt window, without a timer and
#    with an empty timer of the status line's 200 ms, and the program with its window numbers;
#  - the hook's hold with "Screen order" against "System order", with 3 and 20 game windows;
#  - the time to apply a layout to five game windows.
#   tests/x11/performance_x11.sh RESULTS_DIR BUILD_DIR
# Writes into RESULTS_DIR: x11-{program,bare}-{key,wheel}.{switches,holds}, x11-round-trips.txt,
# x11-order-{place,handle}-{3,20}.{switches,holds}, idle-{program,program-badges,bare,bare-tick}.txt,
# idle-{program,bare-tick}-8.txt, motion-{program,bare-xi2,bare-qt}.txt,
# motion-instructions-{program,bare-xi2,bare-qt}.txt, x11-arrange.txt.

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

# The replies from the X server that each switch waits for after its delay, "Move cursor" off: the
# harness under strace, one block of switches. strace stays when its program is asked to end, so the
# harness itself is ended.
measure_round_trips() {
    strace -f -qq -e trace=clock_nanosleep,recvmsg -o "$work/round-trips.strace" \
        "$build/tests/x11/tarnwhistle_x11_harness" --keys SPACE >"$work/switcher.out" 2>"$work/switcher.err" &
    local pid=$!
    started+=($pid)
    wait_for 20 file_has_line "$work/switcher.out" ready || { cat "$work/switcher.err" >&2; fail "round trips: not ready"; }
    point_into "${game[0]}" 50 50
    activate "${game[0]}"
    "$probe" "$per_block" >/dev/null 2>&1
    pkill -TERM -P "$pid"
    wait "$pid" 2>/dev/null
    python3 "$(dirname "${BASH_SOURCE[0]}")/switch_round_trips.py" "$work/round-trips.strace" \
        >"$results/x11-round-trips.txt"
}
measure_round_trips

# Numbering by place ("Screen order") against by handle ("System order"): the hook's hold time of a
# key release with 3 game windows, and with 20.
measure_orders() {
    local count=$1 block
    for ((block = 0; block < blocks; block++)); do
        measure_block "x11-order-place-$count" "" "$build/tests/x11/tarnwhistle_x11_harness" --time-holds \
            --keys SPACE --screen-order
        measure_block "x11-order-handle-$count" "" "$build/tests/x11/tarnwhistle_x11_harness" --time-holds \
            --keys SPACE
    done
}
measure_orders 3

# Idle: each in turn, twice, with a game window in front and the pointer still. The program gets
# a home of its own, so that it starts from its defaults and leaves the user's settings alone.
# "program-badges" is the program with its window numbers shown.
mkdir -p "$work/home" "$work/home-badges/.config"
printf '[General]\nshowNumbers=true\n' >"$work/home-badges/.config/Morvantile.conf"
# Starts a subject of the idle and motion figures as $subject: the program (with its window
# numbers: program-badges), the bare Qt window (with the 200 ms tick: bare-tick), the bare XInput2
# reader (bare-xi2) or the bare Qt reader (bare-qt).
start_subject() {
    case $1 in
        program) HOME=$work/home XDG_RUNTIME_DIR=$work ${subject_wrapper:-} "$build/app/tarnwhistle" \
            >"$work/subject.out" 2>&1 & ;;
        program-badges) HOME=$work/home-badges XDG_RUNTIME_DIR=$work "$build/app/tarnwhistle" \
            >"$work/subject.out" 2>&1 & ;;
        bare) XDG_RUNTIME_DIR=$work "$build/tests/app/tarnwhistle_bare_qt_window" >"$work/subject.out" 2>&1 & ;;
        bare-tick) XDG_RUNTIME_DIR=$work "$build/tests/app/tarnwhistle_bare_qt_window" --tick \
            >"$work/subject.out" 2>&1 & ;;
        bare-xi2) ${subject_wrapper:-} "$build/tests/x11/tarnwhistle_bare_motion_reader" >"$work/subject.out" 2>&1 & ;;
        bare-qt) XDG_RUNTIME_DIR=$work ${subject_wrapper:-} "$build/tests/x11/tarnwhistle_bare_qt_motion_reader" \
            >"$work/subject.out" 2>&1 & ;;
    esac
    subject=$!
    started+=($subject)
}

# Starts subject NAME, puts game window ROUND in front, and appends to FILE what SAMPLER prints
# when given the subject's pid; then ends the subject.
#   sample_subject NAME ROUND FILE SAMPLER
sample_subject() {
    local name=$1 round=$2 file=$3 sampler=$4
    start_subject "$name"
    sleep 3
    activate "${game[round - 1]}"
    sleep 2
    kill -0 "$subject" 2>/dev/null || { fail "$name ended before its sample"; return; }
    "$sampler" "$subject" >>"$file"
    kill -TERM "$subject"
    wait "$subject" 2>/dev/null
}
idle_of() { idle_sample "$1" "$idle_seconds"; }
for round in 1 2; do
    for name in program program-badges bare bare-tick; do
        sample_subject "$name" "$round" "$results/idle-$name.txt" idle_of
    done
done
# A layout applied to five game windows: from the request until the window manager has put each
# where it was sent (Grid and Stacked in turn, so that every window moves each time).
open_windows arranged --count 2 --class GxWindowClass --size 300x200 --origin 400,40
"$build/tests/x11/tarnwhistle_x11_harness" --arrange 10 >"$results/x11-arrange.txt" 2>&1 ||
    fail "arranging the windows failed: $(tail -n 3 "$results/x11-arrange.txt")"

# The same idle program and its ticking floor with eight game windows (the five above and three
# more), and the orders with twenty.
open_windows more --count 3 --class GxWindowClass --size 200x150 --origin 340,40
for round in 1 2; do
    for name in program bare-tick; do
        sample_subject "$name" "$round" "$results/idle-$name-8.txt" idle_of
    done
done
open_windows many --count 12 --class GxWindowClass --size 160x120 --origin 20,300
measure_orders 20

# Mouse motion at a 1000 Hz gaming mouse's rate with a game window in front: wake-ups and CPU per
# move of the reader and of the X server, for the program, a bare XInput2 reader and a bare Qt
# program that reads the same events through a socket notifier; each in turn, twice.
# Prints "moves M wakeups W cpu_us C server_wakeups SW server_cpu_us SC", per move.
motion_sample() {
    local pid=$1 server=$2 before server_before moves
    before=$(schedstat_total "$pid")
    server_before=$(schedstat_total "$server")
    moves=$("$build/tests/x11/tarnwhistle_motion_source" "$motion_rate" "$motion_seconds" | awk '{ print $2 }')
    sleep 0.2  # the last events read
    awk -v b="$before" -v a="$(schedstat_total "$pid")" -v sb="$server_before" -v sa="$(schedstat_total "$server")" \
        -v m="$moves" 'BEGIN {
        split(b, x, " "); split(a, y, " "); split(sb, p, " "); split(sa, q, " ")
        printf "moves %d wakeups %.3f cpu_us %.3f server_wakeups %.3f server_cpu_us %.3f\n", m,
            (y[2] - x[2]) / m, (y[1] - x[1]) / m / 1000, (q[2] - p[2]) / m, (q[1] - p[1]) / m / 1000
    }'
}
motion_rate=${PERF_MOTION_RATE:-1000}
motion_seconds=${PERF_MOTION_SECONDS:-5}
server=$(pgrep -n -f "^Xvfb $DISPLAY( |$)")
motion_of() { motion_sample "$1" "$server"; }
for round in 1 2; do
    for name in program bare-xi2 bare-qt; do
        sample_subject "$name" "$round" "$results/motion-$name.txt" motion_of
    done
done

# The same readers' instructions per move, counted by callgrind, which are repeatable where times
# are not: the count over 5 s without motion, then over 5 s of motion at 100 Hz (under callgrind a
# reader cannot keep up with 1000 Hz, and would read several moves per wake-up); the difference
# over the moves is one move's. Once each. Prints "moves M instructions I", per move.
callgrind_total() { sed -n 's/^\(summary\|totals\): \([0-9]*\).*/\2/p' "$1" | head -n 1; }
motion_instructions_of() {
    local pid=$1 moves
    sleep 8  # a reader under callgrind starts slowly; its start-up is not counted
    activate "${game[0]}"  # again: a window that opened meanwhile took the front
    sleep 1
    callgrind_control -i on "$pid" >/dev/null 2>&1
    sleep 5.5
    callgrind_control -d "$pid" >/dev/null 2>&1
    moves=$("$build/tests/x11/tarnwhistle_motion_source" 100 5 | awk '{ print $2 }')
    sleep 0.5
    callgrind_control -d "$pid" >/dev/null 2>&1
    local still moving
    still=$(callgrind_total "$work/callgrind.$pid.1")
    moving=$(callgrind_total "$work/callgrind.$pid.2")
    awk -v s="$still" -v m="$moving" -v n="$moves" 'BEGIN { printf "moves %d instructions %.0f\n", n, (m - s) / n }'
}
for name in program bare-xi2 bare-qt; do
    subject_wrapper="valgrind --tool=callgrind --instr-atstart=no --callgrind-out-file=$work/callgrind.%p" \
        sample_subject "$name" 1 "$results/motion-instructions-$name.txt" motion_instructions_of
done

((failures == 0))
