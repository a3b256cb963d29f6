#!/usr/bin/env bash
# The Wine figures of the performance report, each next to its floor from the same run: three
# stand-in game windows and two switchers in one fresh Wine prefix, on a private Xvfb desktop with
# openbox, input injected from outside with XTest, the pointer still.
#  - switch latency: key release (or wheel notch) -> new active window, for the engine on the
#    Win32 seam as the program runs it (win32_switch_harness) and for a bare Win32 program that
#    does hook -> new thread -> Sleep(50) -> method (win32_bare_switcher), interleaved in blocks,
#    for "Fast 1", "Fast 2", "Fast 3" and "Slow";
#  - the hook hold time that both print for each trigger.
#   tests/win32/performance_wine.sh RESULTS_DIR WINDOWS_BUILD_DIR LINUX_BUILD_DIR
# A switch ends when the target's WM_ACTIVATE is stamped (Windows' foreground, what the game sees).
# Writes into RESULTS_DIR: wine-{program,bare}-<method>-{key,wheel}.{switches,holds}.

set -u

results=$1
build_win=$(cd "$2" && pwd)
build=$(cd "$3" && pwd)
first_display=${PERF_FIRST_DISPLAY:-160}
blocks=${PERF_BLOCKS:-6}
per_block=${PERF_PER_BLOCK:-5}
probe=$build/tests/x11/tarnwhistle_latency_probe
test_windows=  # the game windows here are Win32 ones

source "$(dirname "${BASH_SOURCE[0]}")/../x11/desktop_session.sh"
export WINEPREFIX=$work/prefix WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
wine_prefixes+=("$WINEPREFIX")

point_into() {
    eval "$(xdotool getwindowgeometry --shell "$1")"
    xdotool mousemove $((X + $2)) $((Y + $3))
}

# Starts a switcher under Wine, puts the pointer into the first game window and that window in
# front, probes one block of switches and ends the switcher.
measure_block() {
    local name=$1 wheel=$2 program=$3
    shift 3
    wine "$program" "$@" ${wheel:+--wheel} >"$work/switcher.out" 2>"$work/switcher.err" &
    local pid=$!
    # Windows programs end their lines with CR LF.
    wait_for 90 grep -q '^ready' "$work/switcher.out" || { cat "$work/switcher.err" >&2; fail "$name not ready"; }
    point_into "$first_game" 50 50
    activate "$first_game"
    # One switch first, not counted: a player's program has long been running when they switch.
    "$probe" 1 ${wheel:+--wheel} --activations "$work/games.out" >/dev/null 2>&1
    "$probe" "$per_block" ${wheel:+--wheel} --activations "$work/games.out" >"$work/probe.out" 2>&1
    kill -TERM "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    awk '$1 == "switch" { print $2 }' "$work/probe.out" >>"$results/$name.switches"
    grep -q missed "$work/probe.out" && echo "$name: $(grep missed "$work/probe.out")" >&2
    tr -d '\r' <"$work/switcher.out" | awk '$1 == "hold" { print $2 }' | tail -n +2 >>"$results/$name.holds"
}

start_desktop
mkdir -p "$WINEPREFIX"
wineboot -i >"$work/wineboot.log" 2>&1
wineserver -w
wineserver -p  # stays up between the programs, saving Wine's start-up each time

wine "$build_win/tests/win32/win32_game_windows.exe" 3 >"$work/games.out" 2>"$work/games.err" &
started+=($!)
wait_for 30 file_has_line "$work/games.out" ready || { cat "$work/games.err" >&2; echo "no game windows" >&2; exit 1; }
game_x_window() { xdotool search --name "^Game $1\$" 2>/dev/null | head -n 1; }
has_first_game() { [[ -n "$(game_x_window 1)" ]]; }
wait_for 10 has_first_game
first_game=$(game_x_window 1)

methods=(0:fast1 1:fast2 2:fast3 4:slow)
for trigger in key wheel; do
    wheel=
    [[ $trigger == wheel ]] && wheel=1
    for entry in "${methods[@]}"; do
        method=${entry%%:*}
        label=${entry#*:}
        for ((block = 0; block < blocks; block++)); do
            measure_block "wine-program-$label-$trigger" "$wheel" "$build_win/tests/win32/win32_switch_harness.exe" \
                --method "$method"
            measure_block "wine-bare-$label-$trigger" "$wheel" "$build_win/tests/win32/win32_bare_switcher.exe" \
                --method "$method"
        done
    done
done
((failures == 0))
