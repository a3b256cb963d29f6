/*
 * Sets window manager hints on a window through Xlib. List properties are read whole, edited as a
 * copy and written back in place of the old list, so the other entries stay. Each public function
 * ends with XFlush, which sends the requests without waiting for a reply.
 */
#include "platform/x11/windows/owned_window.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <vector>

namespace platform::x11 {
namespace {

// The atoms of a list property of the window (WM_PROTOCOLS, _NET_WM_STATE); empty when it has none.
std::vector<Atom> ReadAtoms(Display* display, Window window, Atom property) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    std::vector<Atom> atoms;
    if (XGetWindowProperty(display, window, property, 0, 1024, False, XA_ATOM, &type, &format, &count,
                           &remaining, &data) == Success &&
        data != nullptr && format == 32) {
        // Xlib hands format 32 data over as an array of C longs, the size of Atom, even where a
        // long has 64 bits.
        const auto* values = reinterpret_cast<const Atom*>(data);
        atoms.assign(values, values + count);
    }
    // Outside the check above, because Xlib can return a buffer for a property that failed it.
    if (data != nullptr) {
        XFree(data);
    }
    return atoms;
}

void WriteAtoms(Display* display, Window window, Atom property, const std::vector<Atom>& atoms) {
    XChangeProperty(display, window, property, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(atoms.data()), static_cast<int>(atoms.size()));
}

}  // namespace

void SetOwner(Display* display, Window window, Window owner) {
    XSetTransientForHint(display, window, owner);
    XFlush(display);
}

void KeepFromFocus(Display* display, Window window) {
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom takeFocus = XInternAtom(display, "WM_TAKE_FOCUS", False);
    std::vector<Atom> kept = ReadAtoms(display, window, protocols);
    kept.erase(std::remove(kept.begin(), kept.end(), takeFocus), kept.end());
    WriteAtoms(display, window, protocols, kept);
    // Existing hints are edited in place so that their other fields, such as the icon or urgency,
    // survive; a window without hints starts from a zeroed set.
    XWMHints* hints = XGetWMHints(display, window);
    XWMHints noInput{};
    XWMHints& written = hints != nullptr ? *hints : noInput;
    // Without this flag the `input` field counts as unset and its False would be ignored.
    written.flags |= InputHint;
    written.input = False;
    XSetWMHints(display, window, &written);
    if (hints != nullptr) {
        XFree(hints);
    }
    XFlush(display);
}

void KeepFromTaskbar(Display* display, Window window) {
    const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
    std::vector<Atom> states = ReadAtoms(display, window, state);
    for (const char* name : {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"}) {
        const Atom skip = XInternAtom(display, name, False);
        // Keeps a repeated call from listing a state twice.
        if (std::find(states.begin(), states.end(), skip) == states.end()) {
            states.push_back(skip);
        }
    }
    WriteAtoms(display, window, state, states);
    XFlush(display);
}

}  // namespace platform::x11
