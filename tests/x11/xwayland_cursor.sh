#!/usr/bin/env bash
# On Xwayland the compositor owns the pointer: a warp moves only X's idea of it. The X11 seam must
# know it is there, leave the pointer alone and say so; on a plain X server it must move it. With
# desktop=mutter in the environment this runs on GNOME's compositor, headless, with its Xwayland
# (skipped, status 77, where mutter or Xwayland is missing or not root); otherwise on Xvfb.
#
# Usage: xwayland_cursor.sh FIRST_DISPLAY CURSOR_PROBE
set -u

first_display=$1
probe=$2
if [[ ${desktop:-} == mutter ]] && ! { command -v mutter && command -v Xwayland && ((EUID == 0)); } >/dev/null; then
    echo "mutter, Xwayland or root missing: skipped"
    exit 77
fi
source "$(dirname "${BASH_SOURCE[0]}")/desktop_session.sh"
start_desktop

eval "$(xdotool getmouselocation --shell)"
before="$X,$Y"
result=$("$probe" 321 234)
if [[ ${desktop:-} == mutter ]]; then
    [[ $result == "cannot-move 1 moved 0 pointer $before" ]] ||
        fail "Xwayland: $result (the pointer was at $before; a warp there moves only X's idea of it)"
else
    [[ $result == "cannot-move 0 moved 1 pointer 321,234" ]] || fail "plain X server: $result"
fi

((failures == 0)) || exit 1
echo "cursor on ${desktop:-Xvfb}: passed"
