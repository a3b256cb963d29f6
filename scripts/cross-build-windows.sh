#!/usr/bin/env bash
# Cross-builds the engine, the Win32 seam and their tests for 64-bit Windows, warnings as errors.
#   scripts/cross-build-windows.sh [build-dir] [extra cmake configure arguments...]
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build-win}
shift || true

if ! command -v x86_64-w64-mingw32-g++-posix >/dev/null; then
    apt-get update
    apt-get install -y g++-mingw-w64-x86-64
fi

# Ask CMake for its target list (file API), to learn whether engine_tests is defined yet.
mkdir -p "$build/.cmake/api/v1/query"
touch "$build/.cmake/api/v1/query/codemodel-v2"
cmake -S "$root" -B "$build" \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
    -DTARNWHISTLE_WERROR=ON \
    "$@"

targets=(tarnwhistle_engine tarnwhistle_platform_win32 win32_platform_tests)
# The portable engine tests join as soon as the project defines them.
if compgen -G "$build/.cmake/api/v1/reply/target-engine_tests-*.json" >/dev/null; then
    targets+=(engine_tests)
fi
cmake --build "$build" --parallel "$(nproc)" --target "${targets[@]}"
