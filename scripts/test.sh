#!/usr/bin/env bash
# Builds everything and runs every test. Usage: scripts/test.sh [build-dir] [extra cmake arguments...]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
# GNOME's compositor too, so that the Xwayland tests run here as in CI rather than skip.
scripts/ensure-packages.sh "${BUILD_PACKAGES[@]}" "${DESKTOP_PACKAGES[@]}" "${WAYLAND_DESKTOP_PACKAGES[@]}"

build=${1:-build}
shift || true
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARNWHISTLE_BENCHMARKS=ON \
    ${CI:+-DTARNWHISTLE_WERROR=ON} "$@"
cmake --build "$build" -j"$(nproc)"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan-suppressions.txt${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
(cd "$build" && ctest --output-on-failure -j"$(nproc)")
