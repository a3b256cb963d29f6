#!/usr/bin/env bash
# The GNOME and KDE test desktops end everything they started: after a session on each, no
# compositor, Xwayland or session bus of theirs is left running.
#   tests/scripts/wayland_desktop_leftovers.sh
set -u
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
source "$root/scripts/packages.sh"
"$root/scripts/ensure-packages.sh" "${WAYLAND_DESKTOP_PACKAGES[@]}" xdotool x11-utils || exit 1

ours() { pgrep -c -x "$1" || true; }
failed=0
for desktop in mutter kwin; do
    before=() after=()
    for name in dbus-daemon mutter kwin_wayland Xwayland; do before+=("$(ours "$name")"); done
    desktop=$desktop first_display=140 test_windows=/bin/true bash -c '
        source "$1/tests/x11/desktop_session.sh"
        start_desktop
        xprop -root _NET_SUPPORTING_WM_CHECK >/dev/null' _ "$root" >/tmp/wayland_desktop_leftovers.log 2>&1 ||
        { cat /tmp/wayland_desktop_leftovers.log >&2; echo "FAIL: the $desktop desktop did not start" >&2; failed=1; }
    index=0
    for name in dbus-daemon mutter kwin_wayland Xwayland; do
        left=$(($(ours "$name") - before[index]))
        ((left <= 0)) || { echo "FAIL: $left $name left running after a $desktop session" >&2; failed=1; }
        index=$((index + 1))
    done
done
((failed == 0)) && echo "Wayland test desktops: nothing left running"
exit "$failed"
