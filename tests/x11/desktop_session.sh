# A private X desktop for end-to-end tests: Xvfb on a free display with openbox, the test-window
# tool, and helpers to inject input and watch the active window. Sourced by the test scripts.
#
# Expects: $first_display (where the search for a free display starts), $test_windows (the
# test-window tool). Everything started is ended, newest first, when the script exits, and nothing
# of it stays outside the script's own folders: a Wine prefix named in $wine_prefixes has its
# server ended first and its folder in /tmp removed; a failure to remove one fails the script.

work=$(mktemp -d "${TMPDIR:-/tmp}/tarnwhistle-x11.XXXXXX")
# Private, as mktemp makes it: the program's claim of its session name, and Qt's runtime files, lie
# there and go with it, instead of among the user's own files.
export XDG_RUNTIME_DIR=$work
started=()  # pids to end on exit, newest last
wine_prefixes=()
failures=0
injected_keys=0  # key events that xdotool has sent into the focused window
source "$(dirname "${BASH_SOURCE[0]}")/../win32/wine_server_folders.sh"

# Where the session has no runtime folder (root without a login, CI), Qt makes /tmp/runtime-<user>
# for the programs under test and leaves it there: they get one in the work folder. Caches (the
# window manager's, Mesa's shaders) go there too, not into the user's.
if [[ -z ${XDG_RUNTIME_DIR:-} ]]; then
    mkdir -m 700 "$work/runtime"
    export XDG_RUNTIME_DIR=$work/runtime
fi
export XDG_CACHE_HOME=$work/cache

# An X server's lock file names its process; a server that did not end cleanly (mutter, for one,
# now and then leaves those of its Xwayland) leaves it with its socket. Those that name a process
# of ours that has ended go.
remove_dead_displays() {
    local lock owner number
    for lock in /tmp/.X*-lock; do
        owner=$(tr -d ' \n' 2>/dev/null <"$lock") || continue
        [[ " ${started[*]} " == *" $owner "* ]] && ! kill -0 "$owner" 2>/dev/null || continue
        number=${lock#/tmp/.X}
        number=${number%-lock}
        rm -f "/tmp/.X11-unix/X$number" "$lock"
    done
}

cleanup() {
    local status=$?
    end_wine_prefixes "${wine_prefixes[@]}" || status=1
    for ((i = ${#started[@]} - 1; i >= 0; i--)); do
        kill "${started[i]}" 2>/dev/null
    done
    wait 2>/dev/null
    # Some were started by another process (a compositor by dbus-run-session): wait takes only this
    # shell's children, so those are watched until they are gone too, for at most ten seconds.
    local pid rounds
    for pid in "${started[@]}"; do
        for ((rounds = 0; rounds < 100; rounds++)); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
    done
    remove_dead_displays
    rm -rf "$work"
    exit "$status"
}
trap cleanup EXIT
source "$(dirname "${BASH_SOURCE[0]}")/wayland_desktop.sh"

# A step of the test, into the timeline of a script that keeps one (file descriptor $marks).
mark() { [[ -z ${marks:-} ]] || echo "$*" >&"$marks"; }

fail() {
    mark "FAIL: $*"
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# Polls `condition` every 10 ms until it holds or `seconds` have passed.
wait_for() {
    local seconds=$1
    shift
    local deadline=$((SECONDS + seconds))
    until "$@"; do
        ((SECONDS > deadline)) && return 1
        sleep 0.01
    done
}

file_has_line() { grep -qx "$2" "$1" 2>/dev/null; }

# The server we started owns the display once its lock file names it; another test (or another
# build's tests) may have taken the same number a moment earlier, and then the next one is tried.
owns_display() { [[ "$(tr -d ' ' 2>/dev/null </tmp/.X$1-lock)" == "$2" ]] && xdpyinfo >/dev/null 2>&1; }

# -noreset: without it the server starts over whenever its last client leaves, and the probe
# that waits for it is such a client. -ardelay: a key that a test holds down (xdotool keydown,
# a check, keyup) must not repeat; on a busy machine the check alone can outlast the usual 660 ms
# before the server's own repeat starts, and the repeats reach the windows as extra key events.
# $screen_size gives another size than 1280x800; $window_manager names another window manager to
# start than openbox (e.g. xfwm4, to try a desktop by hand), or "none". $desktop "mutter" or
# "kwin" starts that Wayland compositor with Xwayland instead, and "mutter-x11" GNOME's compositor
# as the window manager of the Xvfb (tests/x11/wayland_desktop.sh). $monitors=2 gives the desktop
# two monitors of that size side by side.
start_desktop() {
    if [[ -n ${desktop:-} && $desktop != mutter-x11 ]]; then
        start_wayland_desktop "$desktop"
        return
    fi
    local display=$first_display xvfb
    for ((display = first_display; ; display++)); do
        [[ -e /tmp/.X$display-lock ]] && continue
        export DISPLAY=:$display
        Xvfb "$DISPLAY" -screen 0 "$(xvfb_screen_size)x24" -nolisten tcp -noreset -ardelay 10000 "$@" \
            >"$work/xvfb.log" 2>&1 &
        xvfb=$!
        server_settled() { owns_display "$display" "$xvfb" || ! kill -0 "$xvfb" 2>/dev/null; }
        wait_for 10 server_settled
        if ! owns_display "$display" "$xvfb"; then
            kill "$xvfb" 2>/dev/null
            ((display < first_display + 50)) || { cat "$work/xvfb.log" >&2; echo "Xvfb did not start" >&2; exit 1; }
            continue
        fi
        started+=("$xvfb")
        break
    done
    [[ ${monitors:-1} == 1 ]] || split_into_monitors
    [[ ${desktop:-} != mutter-x11 ]] || { start_mutter_x11; return; }
    local manager=${window_manager:-openbox}
    [[ $manager == none ]] && return
    [[ $manager == openbox ]] && manager="openbox --sm-disable"
    # $window_manager_log keeps the window manager's output (its debugging output, say) elsewhere.
    $manager >"${window_manager_log:-$work/window-manager.log}" 2>&1 &
    started+=($!)
    wait_for 10 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' ||
        { cat "${window_manager_log:-$work/window-manager.log}" >&2; echo "$manager did not start" >&2; exit 1; }
}

# One screen as wide as $monitors monitors of $screen_size.
xvfb_screen_size() {
    local size=${screen_size:-1280x800}
    echo "$((${size%x*} * ${monitors:-1}))x${size#*x}"
}

# Xvfb has one output: RandR monitors at 96 dpi split its screen into $monitors side by side, the first
# holding the output, as a player's desktop spans them; window managers read them (through
# Xinerama) before they start.
split_into_monitors() {
    local size=${screen_size:-1280x800} n outputs=screen
    local width=${size%x*} height=${size#*x}
    local millimetres="$((width * 254 / 960))x$((height * 254 / 960))"
    for ((n = 0; n < monitors; n++)); do
        xrandr --setmonitor "monitor$n" "$width/${millimetres%x*}x$height/${millimetres#*x}+$((n * width))+0" \
            "$outputs" >/dev/null || { echo "Xvfb took no monitor $n" >&2; exit 1; }
        outputs=none
    done
    (($(xrandr --listmonitors | awk 'NR == 1 { print $2 }') == monitors)) ||
        { xrandr --listmonitors >&2; echo "Xvfb does not show $monitors monitors" >&2; exit 1; }
}

# Starts the test-window tool; sets `window_ids` to the ids it reports, in ascending order.
open_windows() {
    local name=$1
    shift
    "$test_windows" "$@" >"$work/$name.out" 2>&1 &
    started+=($!)
    wait_for 10 file_has_line "$work/$name.out" ready || { cat "$work/$name.out" >&2; echo "test windows did not open" >&2; exit 1; }
    mapfile -t window_ids < <(awk '$1 == "window" { print $3 }' "$work/$name.out" | sort)
}

# The first value: xfwm4 stores a second one after it.
active_window() {
    xprop -root _NET_ACTIVE_WINDOW | sed -n 's/.*# \(0x[0-9a-fA-F]*\).*/\1/p'
}

is_active() { (($(active_window) == $1)); }

# Activates a window the way a user's click would, and waits until it is in front.
activate() {
    xdotool windowactivate "$1" 2>/dev/null
    wait_for 3 is_active "$1" || fail "could not put $1 in front"
}

expect_switch_to() {
    wait_for 2 is_active "$1" || fail "$2: expected $1 in front, found $(active_window)"
}

# A switch comes 50 ms after its trigger; nothing in front changing for 300 ms means none came.
expect_no_switch_from() {
    sleep 0.3
    is_active "$1" || fail "$2: expected $1 to stay in front, found $(active_window)"
}

key() {
    xdotool key "$@"
    injected_keys=$((injected_keys + 2 * $#))
}

key_down() {
    xdotool keydown "$1"
    injected_keys=$((injected_keys + 1))
}

key_up() {
    xdotool keyup "$1"
    injected_keys=$((injected_keys + 1))
}

# Moves the pointer into a window's client area, so that clicks land on it and not on the desktop.
point_into() {
    eval "$(xdotool getwindowgeometry --shell "$1")"
    xdotool mousemove $((X + $2)) $((Y + $3))
}

# Typed key by key, as a player's fingers would: xdotool's "key shift+ctrl+F2" lets go of the
# modifiers before F2.
type_shift_control() {
    key_down shift
    key_down ctrl
    key_down "$1"
    key_up "$1"
    key_up ctrl
    key_up shift
}
