#pragma once

// Whether the X server is Xwayland, a Wayland compositor's X server. There the compositor owns the
// pointer: a warp moves only X's idea of it, and the compositor's pointer stays where it was, so
// the next motion puts X's pointer back under the real one somewhere else (at the top edge of the
// screen where the compositor had the pointer outside every X window).
//
// Threading model: none of its own; the caller keeps the connection to one thread at a time.

#include <X11/Xlib.h>

namespace platform::x11 {

// The XWAYLAND extension (Xwayland 23.1 and later), or, for older servers, input devices named
// after Xwayland ("xwayland-pointer:13", "xwayland-keyboard:13"), which every release so far has.
bool IsXwayland(Display* display);

}  // namespace platform::x11
