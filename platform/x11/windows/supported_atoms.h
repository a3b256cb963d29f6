#pragma once

// Which EWMH requests the window manager takes, as its _NET_SUPPORTED list names them: every switch
// asks whether it takes activation requests, every layout move whether it takes move requests.
// The list is read once, and again only after the event connection saw it change (a window
// manager started or replaced).
//
// Threading model: Supports on any thread, with a connection held; Forget on the event thread.

#include <X11/Xlib.h>

#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/x11/windows/ewmh.h"

namespace platform::x11 {

class SupportedAtoms {
public:
    bool Supports(Display* display, const Atoms& atoms, Atom atom);
    // The root's _NET_SUPPORTED changed.
    void Forget() noexcept;

private:
    std::mutex mutex_;
    bool known_ = false;
    std::uint32_t generation_ = 0;  // counts the changes, so that a read overtaken by one is not kept
    std::vector<std::uint32_t> supported_;
};

}  // namespace platform::x11
