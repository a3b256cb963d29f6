#!/usr/bin/env bash
# Runs every Windows test executable of a cross build under Wine, on a private X display with a
# window manager, from a fresh Wine prefix. Exits non-zero when any of them fails.
#   tests/win32/run_under_wine.sh [build-dir]        (default: build-win, made by cross-build-windows.sh)
set -euo pipefail
trap 'echo "run_under_wine.sh: failed at line $LINENO: $BASH_COMMAND" >&2' ERR

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=$(cd "${1:-$root/build-win}" && pwd)
work=$build/wine-run
# Run under a virtual desktop: "Medium" raises a real console window there, and a window manager
# outside it would take the focus back from the switch target.
gui_tests=win32_engine_gui_tests
tests=(
    tests/engine_tests.exe
    tests/win32/win32_platform_tests.exe
    tests/win32/win32_engine_tests.exe
    tests/win32/$gui_tests.exe
)

"$root/scripts/ensure-packages.sh" wine wine64 xvfb openbox  # wine: the wine, wineboot and wineserver commands
cmake --build "$build" --parallel "$(nproc)" \
    --target engine_tests win32_platform_tests win32_engine_tests $gui_tests win32_game_windows

rm -rf "$work"
mkdir -p "$work/prefix"
export WINEPREFIX=$work/prefix WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export XDG_CACHE_HOME=$work/cache  # the window manager's, not the user's

display=""
for number in 70 71 72 73 74 75 76 77 78 79; do
    if [ ! -e "/tmp/.X11-unix/X$number" ] && [ ! -e "/tmp/.X$number-lock" ]; then
        display=:$number
        break
    fi
done
[ -n "$display" ] || { echo "No free X display among :70..:79" >&2; exit 1; }
export DISPLAY=$display

xvfb_pid=""
openbox_pid=""
source "$root/tests/win32/wine_server_folders.sh"
cleanup() {
    local status=$?
    # Only what this run started: its own prefix's wineserver, its window manager, its X server.
    end_wine_prefixes "$WINEPREFIX" || status=1
    [ -z "$openbox_pid" ] || kill "$openbox_pid" 2>/dev/null || true
    [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
    exit "$status"
}
trap cleanup EXIT

# -noreset: otherwise the server resets whenever its last client leaves, between two test programs.
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do
    [ -e "/tmp/.X11-unix/X${display#:}" ] && break
    sleep 0.1
done
openbox >"$work/openbox.log" 2>&1 &
openbox_pid=$!

# Wine's output goes to files only: its helper processes inherit a pipe and keep it open.
started=$SECONDS
wineboot -i >"$work/wineboot.log" 2>&1
wineserver -w  # the prefix is complete only when wineboot's helpers have ended
wineserver -p  # stays up between the test programs, saving Wine's start-up each time
wine reg add 'HKCU\Software\Wine\AppDefaults\'"$gui_tests"'.exe\Explorer' /v Desktop /d Tests /f \
    >>"$work/wineboot.log" 2>&1
wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Tests /d 1280x1024 /f >>"$work/wineboot.log" 2>&1
echo "Wine prefix ready in $((SECONDS - started)) s (display $display)"

failed=0
summary=()
for test in "${tests[@]}"; do
    name=$(basename "$test" .exe)
    started=$SECONDS
    status=0
    # Started from the work directory, so that the report's relative path means the same to Wine.
    (cd "$work" && timeout --kill-after=10 300 wine "$build/$test" --gtest_output="xml:$name.xml" \
        >"$name.log" 2>&1) || status=$?
    report=$work/$name.xml
    counts="no report"
    if [ -e "$report" ]; then
        counts=$(sed -n -E 's/.*<testsuites tests="([0-9]+)" failures="([0-9]+)".*/\1 tests, \2 failed/p' "$report")
        counts="$counts, $(grep -c 'result="skipped"' "$report" || true) skipped"
    fi
    summary+=("$(printf '%-24s exit %-3s %-34s %3d s' "$name" "$status" "$counts" $((SECONDS - started)))")
    if [ "$status" -ne 0 ]; then
        failed=1
        echo "=== $name failed (exit $status); end of $work/$name.log:"
        tail -n 60 "$work/$name.log"
    fi
done

echo
echo "Windows tests under Wine:"
printf '  %s\n' "${summary[@]}"
# The switch latency that each method measured (key release injected -> foreground changed).
for test in "${tests[@]}"; do
    name=$(basename "$test" .exe)
    grep -h '^\[ latency' "$work/$name.log" 2>/dev/null | sed "s/^\[ latency  \]/  $name/" || true
done
exit "$failed"
