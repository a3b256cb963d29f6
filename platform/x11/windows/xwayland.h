#pragma once

// Whether the X server is Xwayland, a Wayland compositor's X server. There the compositor owns the
// pointer: a warp moves only X's idea of it, and the compositor's pointer stays where it was, so
// the next motion puts X's pointer back under the real one somewhere else (at the top edge of the
// screen where the compositor had the pointer outside every X window).
//
// Threading model: none of its own; the caller keeps the connection to one thread at a time.

#include <X11/Xlib.h>

namespace platform::x11 {

// Any of Xwayland's marks: the XWAYLAND extension (Xwayland 23.1 and later), its RandR outputs
// ("XWAYLAND0", ...), or its input devices ("xwayland-pointer:13", ...), which appear only once the
// compositor's seat has a pointer or a keyboard (a headless compositor's may have neither).
bool IsXwayland(Display* display);

}  // namespace platform::x11
