# The Debian packages that building and testing need, by purpose. Sourced by the scripts.
BUILD_PACKAGES=(cmake make g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev)
X11_PACKAGES=(libx11-dev libxi-dev libxtst-dev libxrandr-dev xvfb openbox xdotool x11-utils)
