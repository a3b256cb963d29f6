#!/usr/bin/env bash
# Claims of the session name by separate processes, as separate starts of the program make them: a
# start while another copy is caught in the middle of its claim finds that copy (strace holds it
# there: a copy between its bind and its listen was once taken for another account's, and a second
# copy ran); a copy that ended leaves the name free for one start, not for two; without a folder that
# only this account can write, the claim fails and says why instead of claiming nothing silently.
#   tests/x11/session_name_claims.sh SESSION_NAME_TOOL
set -u
tool=${1:?usage: session_name_claims.sh SESSION_NAME_TOOL}
work=$(mktemp -d)
pids=()
trap 'for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done; wait; rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR=$work  # private, as mktemp makes it
name="tarnwhistle-test/claims/$$"
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# Waits up to 5 s for a line matching the pattern in the file.
wait_for_line() {
    for _ in $(seq 50); do
        grep -qE "$2" "$1" 2>/dev/null && return 0
        sleep 0.1
    done
    return 1
}

# Starts a claim that holds the name once claimed; its output goes to $work/$1.out.
start_claim() {
    "$tool" claim "$name" "$2" >"$work/$1.out" 2>&1 &
    pids+=($!)
}

# Caught in the middle: every call by which a claim takes the name (bind, listen, flock) is held for
# two seconds where it matters, before a listen and after a flock, while a second start claims.
command -v strace >/dev/null || { echo "strace missing (Debian: strace)" >&2; exit 1; }
strace -f -qq -o "$work/first.strace" -e trace=bind,listen,flock \
    -e inject=listen:delay_enter=2000000 -e inject=flock:delay_exit=2000000 \
    "$tool" claim "$name" :5 >"$work/first.out" 2>&1 &
pids+=($!)
wait_for_line "$work/first.strace" '^[0-9]+ +(listen|flock)\(' || fail "the first claim never reached its lock"
# Ended itself, not through strace, which would leave it running detached.
pids+=($(awk '{ print $1; exit }' "$work/first.strace"))
second=$("$tool" ask "$name" :5 2>&1)
[[ $second == held ]] || fail "a start while another copy is in the middle of its claim: '$second', not 'held'"
wait_for_line "$work/first.out" '^claimed$' || fail "the first claim did not complete: $(cat "$work/first.out")"

# A copy that ended: the next start claims the name, and the one after it finds it held.
start_claim ended :6
wait_for_line "$work/ended.out" '^claimed$' || fail "the first claim on :6: $(cat "$work/ended.out")"
kill "${pids[-1]}"
wait "${pids[-1]}" 2>/dev/null
start_claim next :6
wait_for_line "$work/next.out" '^claimed$' || fail "a start after the copy ended: $(cat "$work/next.out")"
third=$("$tool" ask "$name" :6 2>&1)
[[ $third == held ]] || fail "a start beside the copy that followed the ended one: '$third', not 'held'"

# No folder that this account alone can write: neither the runtime folder nor the cache folder.
mkdir -m 0777 "$work/shared"
chmod 0777 "$work/shared"
output=$(XDG_RUNTIME_DIR= XDG_CACHE_HOME=$work/shared "$tool" ask "$name" :7 2>&1)
status=$?
((status == 1)) && [[ $output == *"$work/shared"*failed ]] ||
    fail "a claim without a private folder: status $status, '$output'"

((failures == 0)) || exit 1
echo "session name claims: passed"
