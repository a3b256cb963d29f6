# GNOME's and KDE's compositors, headless, with Xwayland: the desktops of most Linux players, for
# the end-to-end tests. Sourced by desktop_session.sh, whose start_desktop calls
# start_wayland_desktop when $desktop is "mutter" or "kwin". Both run as root here.
#
# X clients reach the compositor through its Xwayland: DISPLAY (and for mutter XAUTHORITY) are
# exported. Neither compositor lets an X client move the visible cursor.

wayland_tools=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# The session bus that dbus-run-session started for a compositor: dbus-run-session does not end it
# when it is ended itself. Ended after the compositor, before dbus-run-session.
own_session_bus() {
    local session=$1 bus=""
    session_bus() { bus=$(pgrep -P "$session" -x dbus-daemon); [[ -n $bus ]]; }
    wait_for 10 session_bus && started+=("$bus")
}

wayland_runtime() {
    local runtime=$work/runtime-$1
    mkdir -m 700 "$runtime"
    echo "$runtime"
}

# mutter picks its Xwayland display itself and writes the display's lock file with its own pid.
start_mutter() {
    local runtime session mutter="" lock number=""
    runtime=$(wayland_runtime mutter)
    XDG_RUNTIME_DIR=$runtime RUNNING_UNDER_GDM=1 dbus-run-session -- mutter --wayland --headless \
        --virtual-monitor 1280x800 --wayland-display=tarnwhistle --sm-disable >"$work/compositor.log" 2>&1 &
    session=$!
    started+=("$session")
    own_session_bus "$session"
    mutter_started() { mutter=$(pgrep -P "$session" -x mutter); [[ -n $mutter ]]; }
    wait_for 10 mutter_started || { cat "$work/compositor.log" >&2; echo "mutter did not start" >&2; exit 1; }
    started+=("$mutter")
    mutter_display() {
        for lock in /tmp/.X*-lock; do
            # Without a lock file yet, the pattern stays as it is.
            [[ -e $lock && "$(tr -d ' \n' <"$lock" 2>/dev/null)" == "$mutter" ]] || continue
            lock=${lock#/tmp/.X}
            lock=${lock%-lock}
            [[ -z $number ]] || ((lock < number)) && number=$lock
        done
        [[ -n $number ]] && compgen -G "$runtime/.mutter-Xwaylandauth.*" >/dev/null
    }
    wait_for 20 mutter_display || { cat "$work/compositor.log" >&2; echo "mutter's Xwayland did not appear" >&2; exit 1; }
    export DISPLAY=:$number XAUTHORITY
    XAUTHORITY=$(compgen -G "$runtime/.mutter-Xwaylandauth.*" | head -n 1)
}

# kwin_wayland starts Xwayland on listening sockets that it is handed. Debian's binary carries a
# file capability that the sandbox here refuses to execute, so a copy without it runs.
start_kwin() {
    local runtime display session kwin=""
    runtime=$(wayland_runtime kwin)
    cp "$(command -v kwin_wayland)" "$work/kwin_wayland"
    for ((display = first_display; ; display++)); do
        [[ -e /tmp/.X$display-lock || -e /tmp/.X11-unix/X$display ]] || break
    done
    XDG_RUNTIME_DIR=$runtime dbus-run-session -- "$wayland_tools/xwayland_sockets.py" "$display" \
        "$work/kwin_wayland" --virtual --width 1280 --height 800 --xwayland --no-lockscreen \
        --no-global-shortcuts --socket tarnwhistle --xwayland-fd 3 --xwayland-fd 4 \
        --xwayland-display ":$display" >"$work/compositor.log" 2>&1 &
    session=$!
    started+=("$session")
    own_session_bus "$session"
    # kwin itself, which ends its Xwayland: ending dbus-run-session would leave both running.
    kwin_started() { kwin=$(pgrep -P "$session" -x kwin_wayland); [[ -n $kwin ]]; }
    wait_for 10 kwin_started || { cat "$work/compositor.log" >&2; echo "kwin did not start" >&2; exit 1; }
    started+=("$kwin")
    removed_on_exit+=("/tmp/.X$display-lock" "/tmp/.X11-unix/X$display")
    export DISPLAY=:$display
}

start_wayland_desktop() {
    case $1 in
        mutter) start_mutter ;;
        kwin) start_kwin ;;
        *) echo "unknown desktop: $1 (mutter or kwin)" >&2; exit 1 ;;
    esac
    wait_for 30 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"' ||
        { cat "$work/compositor.log" >&2; echo "$1's window manager did not start on $DISPLAY" >&2; exit 1; }
    xset r rate 10000 25  # no repeat of a key that a test holds down, as desktop_session.sh starts Xvfb
}
