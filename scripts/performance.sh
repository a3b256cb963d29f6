#!/usr/bin/env bash
# Measures what the program costs and writes docs/performance.md: the benchmarks against their
# floors, and the switch latency per method on X11 and under Wine (50 switches each).
#   scripts/performance.sh [--no-wine]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
scripts/ensure-packages.sh "${BUILD_PACKAGES[@]}" "${DESKTOP_PACKAGES[@]}" python3

build=build-perf
results=$build/performance
switches=50
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DTARNWHISTLE_BENCHMARKS=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target engine_benchmarks shell_benchmarks tarnwhistle_x11_harness \
    tarnwhistle_latency_probe tarnwhistle_test_windows >/dev/null
rm -rf "$results"
mkdir -p "$results"

for suite in engine shell; do
    echo "Benchmarks: $suite"
    "$build/tests/benchmarks/${suite}_benchmarks" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
        --benchmark_format=json >"$results/$suite.json"
done

for method in 0 1 2 3 4; do
    echo "X11 latency, method $method"
    LATENCY_METHOD=$method LATENCY_SWITCHES=$switches bash tests/x11/end_to_end.sh latency 91 \
        "$build/tests/x11/tarnwhistle_x11_harness" "$build/tools/tarnwhistle_test_windows" \
        >"$results/x11-latency-$method.txt" 2>&1 || true
done

if [[ "${1:-}" != "--no-wine" ]]; then
    echo "Wine latency"
    scripts/cross-build-windows.sh build-win >/dev/null
    TARNWHISTLE_LATENCY_SWITCHES=$switches tests/win32/run_under_wine.sh build-win >"$results/wine-latency.txt" 2>&1 || true
fi

python3 tests/benchmarks/performance_report.py "$results" >docs/performance.md
echo "Wrote docs/performance.md"
