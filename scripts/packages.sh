# The Debian packages that building and testing need, by purpose. Sourced by the scripts.
# rsvg-convert renders the program's icon.
BUILD_PACKAGES=(cmake make g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev qtbase5-dev
    libx11-dev libxi-dev libxtst-dev libxrandr-dev libxres-dev librsvg2-bin)
# A virtual display with a window manager and input injection: for the end-to-end tests, and to
# run the program on a machine without a display; setxkbmap for the keyboard layout tests; xrandr
# to split the virtual screen into monitors of different sizes; strace to hold a start in the middle
# of its claim of the session name.
DESKTOP_PACKAGES=(xvfb openbox xdotool x11-utils x11-xkb-utils x11-xserver-utils strace)
QT6_PACKAGES=(qt6-base-dev)
# GNOME's and KDE's Wayland compositors with Xwayland, headless: the end-to-end runs on the
# desktops most Linux players have (tests/x11/wayland_desktop.sh).
WAYLAND_DESKTOP_PACKAGES=(mutter kwin-wayland xwayland dbus procps python3 x11-xserver-utils)
# Making and checking the Debian package.
PACKAGING_PACKAGES=(dpkg-dev lintian licensecheck desktop-file-utils)
