/*
 * Works out a window's client origin, client size and outer rectangle from server queries, the
 * last by growing the client area by border and frame. A failed query returns false and leaves the
 * output untouched.
 */
#include "platform/x11/windows/window_geometry.h"

namespace platform::x11 {

bool ReadClientOrigin(Display* display, Window window, Point& origin) {
    int x = 0;
    int y = 0;
    Window child = 0;
    // The window's own position is relative to its frame once a window manager has reparented it;
    // only the translation to the root gives screen coordinates.
    if (!XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child)) {
        return false;
    }
    origin = {x, y};
    return true;
}

bool ReadClientRect(Display* display, Window window, Rect& rect) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) {
        return false;
    }
    rect = Rect{0, 0, attributes.width, attributes.height};
    return true;
}

bool ReadOuterRect(Display* display, const Atoms& atoms, Window window, Rect& rect) {
    XWindowAttributes attributes;
    Point origin;
    if (!XGetWindowAttributes(display, window, &attributes) || !ReadClientOrigin(display, window, origin)) {
        return false;
    }
    const FrameExtents frame = ReadFrameExtents(display, atoms, window);
    const int border = attributes.border_width;
    // The origin lies inside the X border, and width and height exclude it, so the border counts
    // on each side. With origin x 105, width 800, no border and 5-pixel frame sides, left is 100
    // and right is 910.
    rect.left = origin.x - border - static_cast<int>(frame.left);
    rect.top = origin.y - border - static_cast<int>(frame.top);
    rect.right = origin.x + attributes.width + border + static_cast<int>(frame.right);
    rect.bottom = origin.y + attributes.height + border + static_cast<int>(frame.bottom);
    return true;
}

}  // namespace platform::x11
