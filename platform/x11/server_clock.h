#pragma once

// The X server's time now, for a request that must carry a time stamp: the time of the notice
// that a property of a window of our own changed (the way the ICCCM gives a client the time),
// one round trip.
//
// An activation request stamped with the time of the trigger is older than what the program
// itself typed after it: the Alt of "Fast 3" reaches the old window first, the game client there
// (Wine) gives it a newer user time (_NET_WM_USER_TIME), and a window manager with focus stealing
// prevention (GNOME's mutter) turns an activation stamped before the latest user time into "the
// window demands attention" and leaves the old window in front.
//
// Threading model: Now runs with the display held, on the thread that holds it.

#include <X11/Xlib.h>

namespace platform::x11 {

class ServerClock {
public:
    // Set-up, before the connection is shared. The window goes with the connection.
    explicit ServerClock(Display* display);

    Time Now(Display* display) const;

private:
    Window window_;
    Atom stamp_;
};

}  // namespace platform::x11
