#pragma once

// The raw XInput2 motion events of the whole desktop, as the program reads them: for the bare
// readers that the performance report holds the program's cost of mouse motion against.

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

// Selects the raw motion events on the root; false without XInput2.
inline bool SelectRawMotion(Display* display) {
    int opcode = 0;
    int event = 0;
    int error = 0;
    if (!XQueryExtension(display, "XInputExtension", &opcode, &event, &error)) {
        return false;
    }
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(bits, XI_RawMotion);
    XIEventMask mask{XIAllMasterDevices, sizeof bits, bits};
    XISelectEvents(display, DefaultRootWindow(display), &mask, 1);
    XSync(display, False);
    return true;
}

// Reads every event that has arrived, and their data, and does nothing with them.
inline void ReadPendingEvents(Display* display) {
    while (XPending(display) > 0) {
        XEvent next;
        XNextEvent(display, &next);
        if (XGetEventData(display, &next.xcookie)) {
            XFreeEventData(display, &next.xcookie);
        }
    }
}
