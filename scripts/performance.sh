#!/usr/bin/env bash
# Measures what the program costs, each figure against a floor measured in the same run, and
# writes docs/performance.md:
#  - the benchmarks on the fake desktop against the platform calls they cannot do without, in time
#    and in instructions (callgrind);
#  - on X11: trigger -> new window in front and the hook's hold time, against a bare Xlib program
#    of the same algorithm; idle wake-ups and CPU against a bare Qt window;
#  - under Wine: the same for "Fast 1", "Fast 2", "Fast 3" and "Slow", key and wheel triggers,
#    against a bare Win32 program.
# Run it on an otherwise quiet machine: other load shows in every figure. Takes ~15 minutes.
#   scripts/performance.sh [--no-wine]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
scripts/ensure-packages.sh "${BUILD_PACKAGES[@]}" "${DESKTOP_PACKAGES[@]}" python3 valgrind strace

build=build-perf
results=$build/performance
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DTARNWHISTLE_BENCHMARKS=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target engine_benchmarks shell_benchmarks tarnwhistle tarnwhistle_x11_harness \
    tarnwhistle_bare_switcher tarnwhistle_latency_probe tarnwhistle_test_windows tarnwhistle_bare_qt_window \
    tarnwhistle_motion_source tarnwhistle_bare_motion_reader tarnwhistle_bare_qt_motion_reader >/dev/null
rm -rf "$results"
mkdir -p "$results"
# The report before this run: its figures stand beside the new ones.
cp docs/performance.md "$results/previous.md" 2>/dev/null || true

for suite in engine shell; do
    echo "Benchmarks: $suite"
    "$build/tests/benchmarks/${suite}_benchmarks" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
        --benchmark_format=json >"$results/$suite.json"
done
echo "Benchmarks: instructions per iteration (callgrind)"
python3 tests/benchmarks/instructions.py "$build" "$results/instructions.json" >/dev/null

echo "X11: switches and hook holds against the bare program, idle against a bare Qt window"
bash tests/x11/performance_x11.sh "$results" "$build" || echo "X11: some measurements failed (see above)" >&2

if [[ "${1:-}" != "--no-wine" ]]; then
    echo "Wine: switches and hook holds against the bare program"
    scripts/ensure-packages.sh wine64
    scripts/cross-build-windows.sh build-win >/dev/null
    cmake --build build-win -j"$(nproc)" --target win32_switch_harness win32_bare_switcher win32_game_windows >/dev/null
    bash tests/win32/performance_wine.sh "$results" build-win "$build" || echo "Wine: some measurements failed (see above)" >&2
fi

if [[ "${1:-}" != "--no-wine" ]]; then
    # The native program with Wine clients on GNOME's and KDE's Wayland compositors: what the
    # switching guide's per-desktop table gives.
    for desktop in mutter kwin; do
        echo "Wine clients on $desktop"
        desktop=$desktop LATENCY_SWITCHES=30 bash tests/x11/wine_clients.sh "$build" build-win \
            >"$results/wine-clients-$desktop.txt" 2>&1 || echo "$desktop: the run failed (see $results)" >&2
        grep -E '^(On |Wine clients: |Native stand-ins: |Bare switcher, native stand-ins: |median)' \
            "$results/wine-clients-$desktop.txt" || true
    done
fi

python3 tests/benchmarks/performance_report.py "$results" >docs/performance.md
echo "Wrote docs/performance.md"
