#include "platform/x11/input/injection_marker.h"

#include <X11/Xatom.h>
#include <X11/extensions/XTest.h>

namespace platform::x11 {

InjectionMarker::InjectionMarker(Display* requests, Display* events)
    : atom_(XInternAtom(requests, "_TARNWHISTLE_OWN_KEY", False)) {
    XSetWindowAttributes attributes{};
    window_ = XCreateWindow(requests, DefaultRootWindow(requests), -1, -1, 1, 1, 0, 0, InputOnly,
                            CopyFromParent, 0, &attributes);
    XSync(requests, False);
    // Watched before the first key can be faked: both connections have been synced in this order.
    XSelectInput(events, window_, PropertyChangeMask);
    XSync(events, False);
}

void InjectionMarker::FakeKey(Display* requests, unsigned keycode, bool press, std::uintptr_t extraInfo) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        sent_.push_back(extraInfo);
    }
    const unsigned char none = 0;
    XGrabServer(requests);
    XChangeProperty(requests, window_, atom_, XA_CARDINAL, 8, PropModeReplace, &none, 1);
    XTestFakeKeyEvent(requests, keycode, press ? True : False, CurrentTime);
    XDeleteProperty(requests, window_, atom_);
    XUngrabServer(requests);
    // Synced, not only flushed: a release faked at exit must reach the server before the process ends.
    XSync(requests, False);
}

bool InjectionMarker::Observe(const XPropertyEvent& event) noexcept {
    if (event.window != window_ || event.atom != atom_) {
        return false;
    }
    inside_ = event.state == PropertyNewValue;
    if (inside_) {
        std::lock_guard<std::mutex> lock(mutex_);
        current_ = sent_.empty() ? 0 : sent_.front();
        if (!sent_.empty()) {
            sent_.pop_front();
        }
    }
    return true;
}

}  // namespace platform::x11
