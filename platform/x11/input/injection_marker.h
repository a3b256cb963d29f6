#pragma once

// Carries the extra information of each key that SendInput fakes to the raw event of that key, as
// Windows carries dwExtraInfo to the low-level hooks: it is how the program knows its own keys.
//
// XTest gives the fake input of every client the same source device, so the source alone cannot
// tell the program's keys from another tool's. Each fake key is bracketed instead: under a server
// grab, which holds back the requests of every other client, the requests connection sets a
// property on a private window, fakes the key and deletes the property. XTest delivers a fake key
// while it handles the request, so the events connection sees, in this order, the property
// appear, the raw event of the key (none when the server drops the key, as it drops the release of
// a key that is up), and the property go. An event from an XTest device between the two is the
// faked key, and no other client's key can be there.
//
// Threading model: FakeKey runs on any thread, under the caller's lock of the requests connection;
// Observe and ExtraInfoOfInjectedKey run on the thread that reads the events connection. The
// queue between the two has its own mutex.

#include <X11/Xlib.h>

#include <cstdint>
#include <deque>
#include <mutex>

namespace platform::x11 {

class InjectionMarker {
public:
    // Creates the private window on `requests` and watches it on `events`.
    InjectionMarker(Display* requests, Display* events);
    InjectionMarker(const InjectionMarker&) = delete;
    InjectionMarker& operator=(const InjectionMarker&) = delete;

    // Fakes one key on `requests`; returns once the server has handled it.
    void FakeKey(Display* requests, unsigned keycode, bool press, std::uintptr_t extraInfo);

    // Takes every PropertyNotify that the events connection reads; false when it is not the marker's.
    bool Observe(const XPropertyEvent& event) noexcept;
    // The extra information of a key event from an XTest device that is read now: the faked key's
    // inside a bracket, 0 outside.
    std::uintptr_t ExtraInfoOfInjectedKey() const noexcept { return inside_ ? current_ : 0; }

private:
    Window window_ = 0;
    Atom atom_ = 0;
    std::mutex mutex_;
    std::deque<std::uintptr_t> sent_;  // extra information of the brackets not yet observed
    bool inside_ = false;
    std::uintptr_t current_ = 0;
};

}  // namespace platform::x11
