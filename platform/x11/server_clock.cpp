/*
 * Provokes an event in order to read the server time it carries. The constructor makes a window
 * that selects property changes, and Now touches one property there, then blocks until the
 * matching notice comes back.
 */
#include "platform/x11/server_clock.h"

#include <X11/Xatom.h>

namespace platform::x11 {

namespace {

struct StampNotice {
    Window window;
    Atom stamp;
};

// Runs inside XIfEvent, so it must not call Xlib itself. Events that fail the test stay queued for
// their own readers.
Bool IsStampNotice(Display*, XEvent* event, XPointer awaited) {
    const auto* notice = reinterpret_cast<const StampNotice*>(awaited);
    return event->type == PropertyNotify && event->xproperty.window == notice->window &&
           event->xproperty.atom == notice->stamp;
}

}  // namespace

ServerClock::ServerClock(Display* display) : stamp_(XInternAtom(display, "_TARNWHISTLE_TIME_STAMP", False)) {
    XSetWindowAttributes attributes{};
    attributes.event_mask = PropertyChangeMask;
    // Never mapped: it only carries the property.
    window_ = XCreateWindow(display, DefaultRootWindow(display), -1, -1, 1, 1, 0, 0, InputOnly,
                            CopyFromParent, CWEventMask, &attributes);
}

Time ServerClock::Now(Display* display) const {
    // Appending nothing changes nothing but still brings the notice, with the server's time.
    XChangeProperty(display, window_, stamp_, XA_INTEGER, 8, PropModeAppend, nullptr, 0);
    StampNotice awaited{window_, stamp_};
    XEvent notice;
    // Flushes the request above and then waits; without PropertyChangeMask on the window this
    // would never return.
    XIfEvent(display, &notice, IsStampNotice, reinterpret_cast<XPointer>(&awaited));
    return notice.xproperty.time;
}

}  // namespace platform::x11
