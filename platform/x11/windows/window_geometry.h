#pragma once

// Where a top-level window is on the root window: its client area's origin and size, and its outer
// rectangle (the client area grown by the window manager's frame).
//
// Threading model: none of its own; the caller keeps the connection to one thread at a time.

#include <X11/Xlib.h>

#include "platform/platform.h"
#include "platform/x11/windows/ewmh.h"

namespace platform::x11 {

bool ReadClientOrigin(Display* display, Window window, Point& origin);
// The client window's own size, without the frame, as GetClientRect gives it: left and top are 0.
bool ReadClientRect(Display* display, Window window, Rect& rect);
bool ReadOuterRect(Display* display, const Atoms& atoms, Window window, Rect& rect);

}  // namespace platform::x11
