#!/usr/bin/env bash
# scripts/ensure-packages.sh waits for the package lock that another process holds, instead of
# failing at once: the locks of the package lists and of dpkg are held for a few seconds while it
# installs a small package (hello), which is removed again afterwards. As root.
#   tests/scripts/package_lock_wait.sh
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
package=hello
hold_seconds=6

[[ $(id -u) -eq 0 ]] || { echo "package_lock_wait.sh: run as root" >&2; exit 1; }
"$root/scripts/ensure-packages.sh" python3
dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" && dpkg -r "$package" >/dev/null

# The holder's sign and the installer's log, removed with the folder whatever the outcome.
scratch=$(mktemp -d)
held=$scratch/held
log=$scratch/ensure-packages.log
# apt and dpkg take these with fcntl locks, as lockf does.
python3 - "$held" "$hold_seconds" <<'PY' &
import fcntl, sys, time
files = [open(path, "a") for path in ("/var/lib/apt/lists/lock", "/var/lib/dpkg/lock-frontend", "/var/lib/dpkg/lock")]
for f in files:
    fcntl.lockf(f, fcntl.LOCK_EX)
open(sys.argv[1], "w").write("held\n")
time.sleep(float(sys.argv[2]))
PY
holder=$!
trap 'kill "$holder" 2>/dev/null || true; rm -rf "$scratch"' EXIT
for _ in $(seq 100); do
    grep -qs held "$held" && break
    sleep 0.1
done
grep -qs held "$held" || { echo "FAIL: the locks could not be taken" >&2; exit 1; }

started=$SECONDS
"$root/scripts/ensure-packages.sh" "$package" >"$log" 2>&1 ||
    { tail -n 20 "$log" >&2; echo "FAIL: ensure-packages.sh failed while the lock was held" >&2; exit 1; }
took=$((SECONDS - started))
dpkg-query -W -f='${Status}' "$package" | grep -q "ok installed" || { echo "FAIL: $package is not installed" >&2; exit 1; }
((took >= hold_seconds - 1)) || { echo "FAIL: done in $took s, before the lock was given up" >&2; exit 1; }
dpkg -r "$package" >/dev/null
echo "ensure-packages.sh waited for the package lock and installed $package in $took s"
