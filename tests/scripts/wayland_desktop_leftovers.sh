#!/usr/bin/env bash
# The GNOME and KDE test desktops, and GNOME's on X11, end everything they started and leave
# nothing behind: after a session on each, no process of the session (compositor, Xwayland or
# Xvfb, session bus) is left running, no X display's lock file or socket names one of them, and
# nothing of the session stays in its temporary folder; and a Wine prefix's server, ended as the
# Wine tests end theirs, leaves no folder in /tmp. Other users' processes and displays do not
# count: only the session's, which carry its own temporary folder in their environment.
#   tests/scripts/wayland_desktop_leftovers.sh
set -u
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
source "$root/scripts/packages.sh"
"$root/scripts/ensure-packages.sh" "${WAYLAND_DESKTOP_PACKAGES[@]}" wine wine64 xdotool x11-utils || exit 1
source "$root/tests/win32/wine_server_folders.sh"

scratch=$(mktemp -d "${TMPDIR:-/tmp}/wayland-desktop-leftovers.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }

# The processes whose environment names the scratch folder: those that a session started.
session_processes() {
    local environment pid
    for environment in /proc/[0-9]*/environ; do
        pid=${environment#/proc/}
        pid=${pid%/environ}
        ((pid != $$)) && grep -qzF "=$scratch/" "$environment" 2>/dev/null && ps -o pid=,args= -p "$pid"
    done
}

for desktop in mutter kwin mutter-x11; do
    mkdir "$scratch/$desktop"
    # The session's folder comes from TMPDIR, and every process of the session inherits it.
    TMPDIR=$scratch/$desktop desktop=$desktop first_display=140 test_windows=/bin/true bash -c '
        source "$1/tests/x11/desktop_session.sh"
        start_desktop
        xprop -root _NET_SUPPORTING_WM_CHECK >/dev/null
        echo "started ${started[*]}" >"$2"' _ "$root" "$scratch/$desktop.pids" >"$scratch/$desktop.log" 2>&1 ||
        { cat "$scratch/$desktop.log" >&2; fail "the $desktop desktop did not start"; }
    left=$(session_processes)
    [[ -z $left ]] || fail "left running after a $desktop session:"$'\n'"$left"
    pids=()
    read -r -a pids < <(sed -n 's/^started //p' "$scratch/$desktop.pids" 2>/dev/null)
    for lock in /tmp/.X*-lock; do
        owner=$(tr -d ' \n' 2>/dev/null <"$lock") || continue
        [[ " ${pids[*]} " != *" $owner "* ]] || fail "$lock (and its socket) of process $owner stays after a $desktop session"
    done
    left=$(find "$scratch/$desktop" -mindepth 1)
    [[ -z $left ]] || fail "the $desktop session leaves its folder behind: $left"
done

# A prefix's server as each Wine test starts one, ended as they end theirs.
mkdir "$scratch/prefix"
WINEPREFIX=$scratch/prefix WINEDEBUG=-all wineserver -p || fail "no wineserver for a fresh prefix"
[[ -n $(wine_server_folders "$scratch/prefix") ]] || fail "no server folder found for a running wineserver"
end_wine_prefixes "$scratch/prefix" || failed=1

((failed == 0)) && echo "Wayland test desktops and Wine: nothing left running or behind"
exit "$failed"
