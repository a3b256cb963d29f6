#pragma once

// Where a top-level window is on the root window: its client area's origin, and its outer
// rectangle (the client area grown by the window manager's frame).
//
// Threading model: none of its own; the caller keeps the connection to one thread at a time.

#include <X11/Xlib.h>

#include "platform/platform.h"
#include "platform/x11/windows/ewmh.h"

namespace platform::x11 {

bool ReadClientOrigin(Display* display, Window window, Point& origin);
bool ReadOuterRect(Display* display, const Atoms& atoms, Window window, Rect& rect);

}  // namespace platform::x11
