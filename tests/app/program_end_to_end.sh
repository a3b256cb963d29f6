#!/usr/bin/env bash
# The real program on a private X desktop (Xvfb + openbox) with three stand-in game windows and a
# fresh settings store: a SPACE release switches; a second start brings the running window to the
# front, ends with status 0 and opens no window; closing through the window manager ends it with
# status 0 and stores every setting that the README lists; a stored method comes back at the next start; Scroll Lock
# pauses and resumes every trigger; the screen order numbers the windows by place; a "/" in the key
# list is the / key of a UK keyboard; a pause key typed slowly takes effect only when it is whole;
# SIGTERM, SIGHUP and SIGINT close it as the player would, saving the settings;
# the X server ending under it ends it with status 1 and a message; it loads no OpenGL driver.
#
# Usage: program_end_to_end.sh FIRST_DISPLAY PROGRAM TEST_WINDOWS SESSION_NAME_TOOL [SCREENSHOT]

set -u

first_display=$1
program=$2
test_windows=$3
session_name_tool=$4
screenshot=${5:-}

source "$(dirname "${BASH_SOURCE[0]}")/../x11/desktop_session.sh"

export XDG_CONFIG_HOME=$work/config  # the per-user store, fresh
store=$XDG_CONFIG_HOME/Morvantile.conf
program_pid=

program_window() { xdotool search --name '^Tarnwhistle 1\.2d$' 2>/dev/null | head -n 1; }
has_program_window() { [[ -n "$(program_window)" ]]; }

# Arguments go before the program: a command that starts it (env --default-signal=INT).
start_program() {
    "$@" "$program" >"$work/program.out" 2>&1 &
    program_pid=$!
    started+=($program_pid)
    wait_for 10 has_program_window || { cat "$work/program.out" >&2; fail "the main window did not open"; exit 1; }
    sleep 0.5  # the first status tick publishes the settings to the engine
}

# Waits up to 5 s for the program to end and sets $status to its exit status; a program that does
# not end is failed, then killed, so that the test never waits on it for good.
await_program_end() {
    program_ended() { ! kill -0 "$program_pid" 2>/dev/null; }
    wait_for 5 program_ended || { fail "the program did not end within 5 s ($1)"; kill -KILL "$program_pid"; }
    status=0
    wait "$program_pid" || status=$?
}

# Closes the main window the way a user does, through the window manager, and checks the status.
close_program() {
    activate "$(program_window)"
    xdotool key alt+F4
    await_program_end "closed by Alt+F4"
    ((status == 0)) || { cat "$work/program.out" >&2; fail "the program exited with status $status"; }
}

# A second start while the program runs and a game window is in front.
expect_second_start_hands_over() {
    local status=0 second_pid
    "$program" >"$work/second-start.out" 2>&1 &
    second_pid=$!
    second_ended() { ! kill -0 "$second_pid" 2>/dev/null; }
    wait_for 10 second_ended || { kill "$second_pid"; fail "the second start did not end"; return; }
    wait "$second_pid" || status=$?
    ((status == 0)) || { cat "$work/second-start.out" >&2; fail "the second start ended with status $status"; }
    expect_switch_to "$(program_window)" "a second start"
    (($(xdotool search --name '^Tarnwhistle 1\.2d$' | wc -l) == 1)) || fail "more than one program window"
    kill -0 "$program_pid" 2>/dev/null || fail "the running program ended at the second start"
}

# Clicks the program's window at a point of its 340 x 636 form, wherever the window is and however
# large the desktop's font settings made it (the form grows with them).
click_in_form() {
    local info left top width height settled=""
    # The window manager may still be placing it: wait until two looks agree.
    for _ in $(seq 20); do
        info=$(xwininfo -id "$(program_window)" | grep -E 'Absolute|Width|Height')
        [[ $info == "$settled" ]] && break
        settled=$info
        sleep 0.1
    done
    left=$(awk '/Absolute upper-left X/ { print $4 }' <<<"$info")
    top=$(awk '/Absolute upper-left Y/ { print $4 }' <<<"$info")
    width=$(awk '/Width:/ { print $2 }' <<<"$info")
    height=$(awk '/Height:/ { print $2 }' <<<"$info")
    xdotool mousemove $((left + $1 * width / 340)) $((top + $2 * height / 636)) click 1
}

# The pause key's field is on the second page: its tab first.
click_pause_key_field() {
    click_in_form 160 19
    sleep 0.3
    click_in_form 205 73
}

stored() { sed -n "s/^$1=//p" "$store"; }

expect_stored() {
    [[ "$(stored "$1")" == "$2" ]] || fail "stored $1 is '$(stored "$1")', expected '$2'"
}

# Tall enough for the whole form at every font size the tests meet: a shorter screen makes its
# settings scroll (screen_fit.h), and the clicks below aim at the form as laid out.
screen_size=1280x1024
start_desktop
open_windows game --count 3 --class GxWindowClass --size 300x200 --origin 20,40
game=("${window_ids[@]}")

# Another local account does its worst to the name by which a second start finds the running copy:
# it takes the file that the program locks if it can (the program's own name for it, from the
# seam). The player's program starts all the same, and a second start still finds it. As root only,
# which acting as another account needs.
if (($(id -u) == 0)); then
    lock_file=$("$session_name_tool" lock-file "$DISPLAY") || fail "no lock file: $lock_file"
    setpriv --reuid=65534 --regid=65534 --clear-groups /usr/bin/python3 -c '
import fcntl, sys, time
try:
    held = open(sys.argv[1], "a")
    fcntl.flock(held, fcntl.LOCK_EX | fcntl.LOCK_NB)
    print("took", flush=True)
except OSError:
    print("refused", flush=True)
time.sleep(3600)' "$lock_file" >"$work/squatter.ready" 2>&1 &
    started+=($!)
    wait_for 5 file_has_line "$work/squatter.ready" 'took\|refused' || fail "the other account did not start"
fi
start_program
[[ -z "$screenshot" ]] || import -window root "$screenshot"
# It draws nothing with OpenGL, so it loads no GL driver (Qt's own libraries link the vendor-neutral
# dispatch libraries, which are not one): the driver's start-up time, its memory, and the state that
# some drivers keep for the life of the process stay out.
gl_drivers=$(grep -oE '[^/ ]*(libGLX_|libEGL_|_dri\.so|libgallium)[^/ ]*$' "/proc/$program_pid/maps" | sort -u | tr '\n' ' ')
[[ -z "$gl_drivers" ]] || fail "the program loaded an OpenGL driver: $gl_drivers"
activate "${game[0]}"
key space
expect_switch_to "${game[1]}" "SPACE released in the first game window"
key space
expect_switch_to "${game[2]}" "SPACE released in the second game window"
expect_second_start_hands_over
# A copy of another version finds the running window by its mark, not by its versioned title, at
# once, not after waiting five seconds for a title that never shows.
running_window=$(program_window)
xdotool set_window --name "Tarnwhistle 9.9" "$running_window"
activate "${game[0]}"
second_start_began=$SECONDS
"$program" >"$work/other-version.out" 2>&1 || fail "the start of another version ended with status $?"
((SECONDS - second_start_began <= 3)) || fail "the start of another version took $((SECONDS - second_start_began)) s"
expect_switch_to "$running_window" "a start of another version"
xdotool set_window --name "Tarnwhistle 1.2d" "$running_window"
# Nothing of the second start watches input: SPACE still switches once.
activate "${game[0]}"
key space
expect_switch_to "${game[1]}" "SPACE released after the second start"
close_program

[[ -f "$store" ]] || { fail "no settings store at $store"; exit 1; }
# The README's list of settings, which a unit test holds to the window's table, the version and the
# window's place.
readme=$(dirname "${BASH_SOURCE[0]}")/../../README.md
listed=$({ sed -n '/^## Settings$/,/^## /s/^| `\([A-Za-z]*\)` |.*/\1/p' "$readme"; echo lastVersion_TW; echo windowPosition; } | sort)
stored=$(sed -n 's/^\([A-Za-z_]*\)=.*/\1/p' "$store" | sort)
[[ $stored == "$listed" ]] || fail "the store holds the keys ${stored//$'\n'/ }, not ${listed//$'\n'/ }"
expect_stored switchClickWithMod true
expect_stored moveMouse false
expect_stored switchKeys 'MOUSEWHEEL\nSPACE\n'  # the ini file's escaped line feeds
expect_stored switchMethod 4
expect_stored switchToNthKey 'shift control F1'  # Linux's own first-run chord
expect_stored pauseKey SCROLLLOCK
expect_stored windowOrder 0
expect_stored layout 0
expect_stored swapOnSwitch false
expect_stored showNumbers false
expect_stored lastVersion_TW 1.2d

# "Fast 2" stored: the combo box comes up on it, which the next close writes back unchanged.
sed -i 's/^switchMethod=.*/switchMethod=1/' "$store"
start_program
activate "${game[0]}"
key space
expect_switch_to "${game[1]}" "SPACE released with the method Fast 2"
close_program
expect_stored switchMethod 1

# Scroll Lock, pressed in a game window, pauses SPACE, the wheel and the N-th chord; pressed in the
# program's own window it resumes them.
start_program
activate "${game[0]}"
point_into "${game[0]}" 50 50
key Scroll_Lock
key space
expect_no_switch_from "${game[0]}" "SPACE while paused"
xdotool click 5
expect_no_switch_from "${game[0]}" "the wheel while paused"
type_shift_control F2
expect_no_switch_from "${game[0]}" "shift+control+F2 while paused"
[[ -z "$screenshot" ]] || import -window root "${screenshot%.png}-paused.png"
activate "$(program_window)"
key Scroll_Lock
activate "${game[0]}"
point_into "${game[0]}" 50 50
key space
expect_switch_to "${game[1]}" "SPACE after resuming"
xdotool click 5
expect_switch_to "${game[2]}" "the wheel after resuming"
type_shift_control F1
expect_switch_to "${game[0]}" "shift+control+F1 after resuming"
close_program

# The first of three windows in a row moves under the row: by handle it stays the first, by place
# it is the last, and the top-left window is number 1.
sed -i 's/^windowOrder=.*/windowOrder=1/' "$store"
xdotool windowmove "${game[0]}" 20 400
start_program
activate "${game[0]}"
type_shift_control F1
expect_switch_to "${game[1]}" "shift+control+F1 by place: the top-left window"
key space
expect_switch_to "${game[2]}" "SPACE by place: the top-right window"
key space
expect_switch_to "${game[0]}" "SPACE by place: the window below"
key space
expect_switch_to "${game[1]}" "SPACE by place wraps to the top-left window"
close_program
expect_stored windowOrder 1

# A UK keyboard: the key list's "/" is the key that types /, and the # key beside Return (the German
# layout's # key, in the same place with the same mark, is VK_OEM_2) is not. Set while openbox and
# the windows hold the display: Xvfb goes back to its US keymap when its last client leaves.
setxkbmap -option "" gb
sed -i -e 's|^switchKeys=.*|switchKeys=/|' -e 's/^windowOrder=.*/windowOrder=0/' "$store"
start_program
[[ -z "$screenshot" ]] || import -window root "${screenshot%.png}-uk.png"
activate "${game[0]}"
key slash
expect_switch_to "${game[1]}" "/ released on a UK keyboard"
activate "${game[1]}"
key numbersign
expect_no_switch_from "${game[1]}" "# released on a UK keyboard"
close_program
expect_stored switchKeys /
setxkbmap -option "" us

# The pause key typed slowly, as a player types it: "alt a" passes through "a", which names the A
# key. Taken at a tick, A would be the pause key and the text's last "a" would pause switching.
sed -i 's|^switchKeys=.*|switchKeys=SPACE|' "$store"
start_program
activate "$(program_window)"
click_pause_key_field
key ctrl+a
xdotool type --delay 400 "alt a"
key Return
sleep 0.5
activate "${game[0]}"
key space
expect_switch_to "${game[1]}" "SPACE after typing the pause key \"alt a\" slowly"
close_program
expect_stored pauseKey 'alt a'
sed -i 's/^pauseKey=.*/pauseKey=SCROLLLOCK/' "$store"

# The session ends the program: the session manager's SIGTERM, the terminal's SIGHUP, Ctrl+C's
# SIGINT. Each closes the window as the player would, and the change made just before is saved.
for signal in TERM HUP INT; do
    # A program that a script starts in the background has SIGINT ignored, as a terminal's Ctrl+C
    # does not concern it; started from a terminal it is not. Under nohup SIGHUP is ignored too, and
    # the program keeps a signal ignored that it was started with.
    start_program env --default-signal=HUP,INT
    activate "$(program_window)"
    click_pause_key_field
    key ctrl+a
    xdotool type PAUSE  # typed, not yet taken with Enter: the close takes it
    sleep 0.3
    kill -"$signal" "$program_pid"
    await_program_end "SIG$signal"
    ((status == 0)) || fail "SIG$signal ended the program with status $status"
    expect_stored pauseKey PAUSE
    sed -i 's/^pauseKey=.*/pauseKey=SCROLLLOCK/' "$store"
done

# The X server going away under the running program: it says so and ends with its error status,
# neither hanging on deaf nor crashing. Last, as it takes the desktop with it.
start_program
# Which of its connections writes first after the end is a matter of timing; none may end it by
# SIGPIPE, without a word.
sigpipe_ignored() { (((0x$(awk '$1 == "SigIgn:" { print $2 }' "/proc/$program_pid/status") >> 12) & 1)); }
sigpipe_ignored || fail "a write to the ended X server's connection would end the program by SIGPIPE"
kill "${started[0]}"  # the X server
waited=0
while kill -0 "$program_pid" 2>/dev/null && ((waited < 200)); do
    sleep 0.05
    waited=$((waited + 1))
done
if kill -0 "$program_pid" 2>/dev/null; then
    fail "the program still runs 10 s after its X server ended"
else
    wait "$program_pid"
    status=$?
    ((status == 1)) || fail "the program ended with status $status when its X server ended, not 1"
    # Whichever connection notices first says so: the program's input connection, or Qt's own.
    grep -qE '^Error: |X11 connection broke' "$work/program.out" ||
        { cat "$work/program.out" >&2; fail "no error message when the X server ended"; }
fi

((failures == 0)) || exit 1
echo "program end to end: passed"
