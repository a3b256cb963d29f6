#!/usr/bin/env bash
# Cross-builds the engine, the Win32 seam and their tests for 64-bit Windows, warnings as errors.
#   scripts/cross-build-windows.sh [build-dir] [extra cmake configure arguments...]
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build-win}
shift || true

"$root/scripts/ensure-packages.sh" cmake make g++-mingw-w64-x86-64 googletest

cmake -S "$root" -B "$build" \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
    -DTARNWHISTLE_WERROR=ON -DTARNWHISTLE_APP=OFF \
    "$@"
cmake --build "$build" --parallel "$(nproc)" \
    --target tarnwhistle_engine tarnwhistle_platform_win32 win32_platform_tests engine_tests
