#!/usr/bin/env bash
# The real program on a private X desktop, closed 30 times while a storm of SPACE releases keeps
# "Fast 3" switches (each an Alt press, a switch and an Alt release) in flight. After every exit
# no key may be left down in the X server: a stuck Alt would come with every key typed afterwards.
#
# Usage: program_exit_during_switches.sh FIRST_DISPLAY PROGRAM TEST_WINDOWS X11_PROBE [ROUNDS]

set -u

first_display=$1
program=$2
test_windows=$3
probe=$4
rounds=${5:-30}

source "$(dirname "${BASH_SOURCE[0]}")/../x11/desktop_session.sh"

export XDG_CONFIG_HOME=$work/config
mkdir -p "$XDG_CONFIG_HOME"
printf '[General]\nswitchMethod=2\nswitchKeys=SPACE\n' >"$XDG_CONFIG_HOME/Morvantile.conf"

program_window() { xdotool search --name '^Tarnwhistle 1\.2d$' 2>/dev/null | head -n 1; }
has_program_window() { [[ -n "$(program_window)" ]]; }
program_ended() { ! kill -0 "$program_pid" 2>/dev/null; }

start_desktop
open_windows game --count 3 --class GxWindowClass --size 300x200 --origin 20,40
game=("${window_ids[@]}")

for ((round = 1; round <= rounds; round++)); do
    "$program" >"$work/program.out" 2>&1 &
    program_pid=$!
    wait_for 10 has_program_window || { cat "$work/program.out" >&2; fail "round $round: no main window"; break; }
    window=$(program_window)
    sleep 0.3  # the first status tick publishes the stored settings
    activate "${game[0]}"
    # Releases every 10 to 25 ms: each asks for a switch 50 ms later, so several are always under way.
    xdotool key --delay $((10 + round % 16)) --repeat 40 space &
    storm=$!
    sleep "0.$((20 + (round * 7) % 30))"
    "$probe" close "$window"
    wait_for 10 program_ended || { fail "round $round: the program did not end within 10 s"; kill -9 "$program_pid"; }
    wait "$program_pid"
    status=$?
    ((status == 0)) || { cat "$work/program.out" >&2; fail "round $round: exit status $status"; }
    wait "$storm"
    down=$("$probe" keys-down)
    if [[ -n "$down" ]]; then
        fail "round $round: keys left down after the exit (X keycodes): $(echo $down)"
        xdotool keyup Alt_L Alt_R space  # a clean start for the next round
    fi
done

((failures == 0)) || exit 1
echo "program exit during switches: passed ($rounds rounds)"
