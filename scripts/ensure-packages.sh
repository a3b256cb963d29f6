#!/usr/bin/env bash
# Installs the Debian packages given as arguments that are not installed yet.
set -euo pipefail

missing=()
for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

# Another apt or dpkg (an unattended upgrade, a second script) may hold the package lock for a
# while: wait for it, up to five minutes, instead of failing at once. apt waits for dpkg's lock
# itself when told to; the package lists' lock it does not wait for, so a refused try is repeated.
lock_wait_seconds=300
apt_get() {
    local log started=$SECONDS status
    log=$(mktemp)
    while true; do
        status=0
        DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=$lock_wait_seconds "$@" 2>"$log" ||
            status=$?
        cat "$log" >&2
        if ((status != 0)) && grep -q 'Could not get lock' "$log" &&
            ((SECONDS - started < lock_wait_seconds)); then
            echo "Waiting for the package lock..." >&2
            sleep 2
            continue
        fi
        rm -f "$log"
        return "$status"
    done
}
apt_get update -q
apt_get install -y -q --no-install-recommends "${missing[@]}"
