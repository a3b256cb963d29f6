#!/usr/bin/env bash
# Builds the engine and shows what it does with a key release, on a scripted desktop.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
scripts/ensure-packages.sh "${BUILD_PACKAGES[@]}"

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target engine_demo >/dev/null
build/tests/demo/engine_demo
