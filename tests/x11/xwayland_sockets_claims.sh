#!/usr/bin/env bash
# The claim of an X display for kwin's Xwayland (xwayland_sockets.py) takes the next number where
# another server has just taken the one it was given: by its lock file (an X server that started
# in between), or by the abstract socket name alone (a server in another file system view); a
# number it gave up keeps no lock file or socket of the claim's. The compositor it runs gets the
# display's name and its two listening sockets, and the lock file names it.
#   tests/x11/xwayland_sockets_claims.sh
set -u
claim=$(dirname "${BASH_SOURCE[0]}")/xwayland_sockets.py
work=$(mktemp -d)
pids=()
locks=()  # display numbers whose files this test made or had made
cleanup() {
    local number
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    wait
    for number in "${locks[@]}"; do rm -f "/tmp/.X$number-lock" "/tmp/.X11-unix/X$number"; done
    rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# Two free numbers in a row from 170 on: no lock file, no socket file.
free=170
until [[ ! -e /tmp/.X$free-lock && ! -e /tmp/.X11-unix/X$free && ! -e /tmp/.X$((free + 1))-lock &&
    ! -e /tmp/.X11-unix/X$((free + 1)) ]]; do
    free=$((free + 1))
done
mkdir -p -m 1777 /tmp/.X11-unix

# The compositor's stand-in: the display it is given, its pid, and what its descriptors 3 and 4 are.
stand_in='echo "$0 $$ $(readlink /proc/$$/fd/3) $(readlink /proc/$$/fd/4)"'

# Claims from `free` while `taken` holds it; the claim must run its stand-in on the next display.
expect_next_display() {
    local what=$1 report display pid sockets
    locks+=("$free" $((free + 1)))
    report=$(timeout 10 python3 "$claim" "$free" sh -c "$stand_in" "{display}" 2>"$work/claim.err") ||
        { cat "$work/claim.err" >&2; fail "$what: the claim failed"; return; }
    read -r display pid sockets <<<"$report"
    [[ $display == ":$((free + 1))" ]] || fail "$what: the compositor was given $display, not :$((free + 1))"
    [[ "$(tr -d ' \n' </tmp/.X$((free + 1))-lock)" == "$pid" ]] || fail "$what: the lock file does not name the compositor"
    [[ $sockets == socket:*\ socket:* ]] || fail "$what: descriptors 3 and 4 are '$sockets', not sockets"
    rm -f "/tmp/.X$((free + 1))-lock" "/tmp/.X11-unix/X$((free + 1))"  # as the caller does
}

# A server that started between the caller's look and the claim: its lock file names it.
sleep 60 &
pids+=($!)
locks+=("$free")
printf '%10d\n' "${pids[-1]}" >"/tmp/.X$free-lock"
expect_next_display "a lock file of another server"
rm -f "/tmp/.X$free-lock"

# A server that listens on the abstract name only, with no lock file here.
python3 -c '
import socket, sys, time
listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
listener.bind("\0/tmp/.X11-unix/X" + sys.argv[1])
listener.listen(1)
print("listening", flush=True)
time.sleep(60)' "$free" >"$work/abstract.out" &
pids+=($!)
for _ in $(seq 50); do grep -q listening "$work/abstract.out" && break; sleep 0.1; done
expect_next_display "the abstract socket of another server"
[[ ! -e /tmp/.X$free-lock && ! -e /tmp/.X11-unix/X$free ]] || fail "the claim left files of the display it gave up"

((failures == 0)) && echo "Xwayland display claims: passed"
exit $((failures > 0))
