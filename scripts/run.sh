#!/usr/bin/env bash
# Builds the program and starts it. On a machine without a display it starts a virtual one (Xvfb)
# with a window manager and three stand-in game windows, shows one switch, and saves a screenshot.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh

has_display() { [[ -n "${DISPLAY:-}" ]] && xdpyinfo >/dev/null 2>&1; }

packages=("${BUILD_PACKAGES[@]}" x11-utils)
has_display || packages+=("${DESKTOP_PACKAGES[@]}" imagemagick)
scripts/ensure-packages.sh "${packages[@]}"

# Configuring says little worth reading unless it fails (its errors go to stderr); the build shows
# its progress, as a first build takes a few minutes.
echo "Building the program in build/ ..."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target tarnwhistle tarnwhistle_test_windows
echo "Built: build/app/tarnwhistle"

if has_display; then
    exec build/app/tarnwhistle
fi

first_display=50
test_windows=build/tools/tarnwhistle_test_windows
source tests/x11/desktop_session.sh
screenshot=$PWD/build/tarnwhistle-screenshot.png

start_desktop
echo "No display here: started a virtual one, $DISPLAY, with three stand-in game windows."
open_windows game --count 3 --class GxWindowClass --size 300x200 --origin 20,40
game=("${window_ids[@]}")
build/app/tarnwhistle >"$work/program.out" 2>&1 &
started+=($!)
sleep 1.5

activate "${game[0]}"
echo "Game window ${game[0]} in front; pressing SPACE ..."
key space
if wait_for 2 is_active "${game[1]}"; then
    echo "... game window ${game[1]} came to the front."
else
    echo "... no switch (window in front: $(active_window))."
fi
import -window root "$screenshot"
echo "Screenshot: $screenshot"
