# GNOME's and KDE's compositors, headless, with Xwayland: the desktops of most Linux players, for
# the end-to-end tests. Sourced by desktop_session.sh, whose start_desktop calls
# start_wayland_desktop when $desktop is "mutter" or "kwin" (both run as root here), and
# start_mutter_x11 on its Xvfb when $desktop is "mutter-x11".
#
# X clients reach the compositor through its Xwayland: DISPLAY (and for mutter XAUTHORITY) are
# exported. Neither compositor lets an X client move the visible cursor.

wayland_tools=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# The session bus and the compositor (`name`) that dbus-run-session `session` started: ending
# dbus-run-session ends neither. The compositor is ended first, then the bus, then the session; the
# compositor's pid is left in $compositor.
own_session() {
    local session=$1 name=$2 bus=""
    compositor=""
    session_bus() { bus=$(pgrep -P "$session" -x dbus-daemon); [[ -n $bus ]]; }
    wait_for 10 session_bus && started+=("$bus")
    compositor_started() { compositor=$(pgrep -P "$session" -x "$name"); [[ -n $compositor ]]; }
    wait_for 10 compositor_started || { cat "$work/compositor.log" >&2; echo "$name did not start" >&2; exit 1; }
    started+=("$compositor")
}

# The compositor's runtime folder; its settings (kwin writes kwinrc and kglobalshortcutsrc) go into
# it too, not into the user's.
wayland_runtime() {
    local runtime=$work/runtime-$1
    mkdir -m 700 "$runtime"
    echo "$runtime"
}

# The lowest X display whose lock file names process `pid`, into $number; false while none does.
display_locked_by() {
    local pid=$1 lock
    number=""
    for lock in /tmp/.X*-lock; do
        # Without a lock file yet, the pattern stays as it is.
        [[ -e $lock && "$(tr -d ' \n' <"$lock" 2>/dev/null)" == "$pid" ]] || continue
        lock=${lock#/tmp/.X}
        lock=${lock%-lock}
        [[ -z $number ]] || ((lock < number)) && number=$lock
    done
    [[ -n $number ]]
}

# mutter picks its Xwayland display itself and writes the display's lock file with its own pid.
start_mutter() {
    local runtime session number
    runtime=$(wayland_runtime mutter)
    local n virtual_monitors=()
    for ((n = 0; n < ${monitors:-1}; n++)); do
        virtual_monitors+=(--virtual-monitor 1280x800)  # side by side, in this order
    done
    XDG_RUNTIME_DIR=$runtime XDG_CONFIG_HOME=$runtime RUNNING_UNDER_GDM=1 dbus-run-session -- mutter --wayland \
        --headless "${virtual_monitors[@]}" --wayland-display=tarnwhistle --sm-disable >"$work/compositor.log" 2>&1 &
    session=$!
    started+=("$session")
    own_session "$session" mutter
    mutter_display() { display_locked_by "$compositor" && compgen -G "$runtime/.mutter-Xwaylandauth.*" >/dev/null; }
    wait_for 20 mutter_display || { cat "$work/compositor.log" >&2; echo "mutter's Xwayland did not appear" >&2; exit 1; }
    export DISPLAY=:$number XAUTHORITY
    XAUTHORITY=$(compgen -G "$runtime/.mutter-Xwaylandauth.*" | head -n 1)
}

# kwin_wayland starts Xwayland on listening sockets that it is handed, of the first display from
# $first_display on that xwayland_sockets.py could claim (another test's server may take a number
# between a look and the claim). Debian's binary carries a file capability that the sandbox here
# refuses to execute, so a copy without it runs.
start_kwin() {
    local runtime display=$first_display session number
    runtime=$(wayland_runtime kwin)
    cp "$(command -v kwin_wayland)" "$work/kwin_wayland"
    XDG_RUNTIME_DIR=$runtime XDG_CONFIG_HOME=$runtime dbus-run-session -- "$wayland_tools/xwayland_sockets.py" \
        "$display" "$work/kwin_wayland" --virtual --width 1280 --height 800 --output-count "${monitors:-1}" \
        --xwayland --no-lockscreen \
        --no-global-shortcuts --socket tarnwhistle --xwayland-fd 3 --xwayland-fd 4 \
        --xwayland-display "{display}" >"$work/compositor.log" 2>&1 &
    session=$!
    started+=("$session")
    own_session "$session" kwin_wayland  # kwin ends its Xwayland; its display's files go with it
    display_locked_by "$compositor" || { cat "$work/compositor.log" >&2; echo "kwin has no X display" >&2; exit 1; }
    export DISPLAY=:$number
}

# GNOME's compositor on X11, as the window manager and compositing manager of the Xvfb that
# start_desktop started: GNOME's session on Xorg. Its session bus is its own too.
start_mutter_x11() {
    local runtime session
    runtime=$(wayland_runtime mutter-x11)
    XDG_RUNTIME_DIR=$runtime XDG_CONFIG_HOME=$runtime dbus-run-session -- mutter --x11 --replace --sm-disable \
        >"$work/compositor.log" 2>&1 &
    session=$!
    started+=("$session")
    own_session "$session" mutter
    wait_for 30 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"' ||
        { cat "$work/compositor.log" >&2; echo "mutter did not start on $DISPLAY" >&2; exit 1; }
}

start_wayland_desktop() {
    # On a fresh /tmp the X servers' socket folder may not exist yet: made by mutter, it is not
    # writable for the others (1755), and mutter itself then gives up. Made as X servers make it.
    [[ -d /tmp/.X11-unix ]] || mkdir -p -m 1777 /tmp/.X11-unix
    case $1 in
        mutter) start_mutter ;;
        kwin) start_kwin ;;
        *) echo "unknown desktop: $1 (mutter or kwin)" >&2; exit 1 ;;
    esac
    wait_for 30 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"' ||
        { cat "$work/compositor.log" >&2; echo "$1's window manager did not start on $DISPLAY" >&2; exit 1; }
    xset r rate 10000 25  # no repeat of a key that a test holds down, as desktop_session.sh starts Xvfb
}
