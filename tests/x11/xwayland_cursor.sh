#!/usr/bin/env bash
# On Xwayland the compositor owns the pointer: a warp moves only X's idea of it. The X11 seam must
# know it is there, leave the pointer alone and say so; on a plain X server it moves the pointer.
# Runs GNOME's compositor headless with its Xwayland (as root: mutter needs no session there), and
# an Xvfb as the control. Skipped (status 77) where mutter or Xwayland is missing or not root.
#
# Usage: xwayland_cursor.sh CURSOR_PROBE
set -u

probe=$1
command -v mutter >/dev/null && command -v Xwayland >/dev/null && command -v Xvfb >/dev/null &&
    command -v dbus-run-session >/dev/null && command -v xdotool >/dev/null && ((EUID == 0)) || { echo "mutter, Xwayland or root missing: skipped"; exit 77; }

work=$(mktemp -d "${TMPDIR:-/tmp}/tarnwhistle-xwayland.XXXXXX")
chmod 700 "$work"
pids=()  # each started in a session of its own, so that its whole group ends with it
cleanup() {
    for pid in "${pids[@]}"; do kill -- "-$pid" 2>/dev/null; done
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# The control: a plain X server, where the pointer goes where it is sent.
for ((number = 120; number < 170; number++)); do
    [[ -e /tmp/.X$number-lock ]] || break
done
setsid Xvfb ":$number" -screen 0 1280x800x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do DISPLAY=:$number xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
result=$(DISPLAY=:$number "$probe" 321 234)
[[ $result == "cannot-move 0 moved 1 pointer 321,234" ]] || fail "plain X server: $result"

# mutter names its Xwayland's display in its log once it is up.
XDG_RUNTIME_DIR=$work RUNNING_UNDER_GDM=1 setsid dbus-run-session -- mutter --wayland --headless \
    --virtual-monitor 1280x800 --wayland-display=tarnwhistle-wl --sm-disable >"$work/mutter.log" 2>&1 &
pids+=($!)
display=
for _ in $(seq 300); do
    display=$(sed -n 's/.*Using public X11 display :\([0-9]*\).*/\1/p' "$work/mutter.log" | head -1)
    authority=$(ls "$work"/.mutter-Xwaylandauth.* 2>/dev/null | head -1)
    [[ -n $display && -n $authority ]] && DISPLAY=:$display XAUTHORITY=$authority xdpyinfo >/dev/null 2>&1 && break
    display=
    sleep 0.1
done
[[ -n $display ]] || { tail "$work/mutter.log" >&2; echo "mutter's Xwayland did not come up" >&2; exit 1; }
export DISPLAY=:$display XAUTHORITY=$authority
eval "$(xdotool getmouselocation --shell)"
before="$X,$Y"
result=$("$probe" 321 234)
[[ $result == "cannot-move 1 moved 0 pointer $before" ]] ||
    fail "Xwayland: $result (the pointer was at $before; a warp there moves only X's idea of it)"

((failures == 0)) || exit 1
echo "xwayland cursor: passed"
