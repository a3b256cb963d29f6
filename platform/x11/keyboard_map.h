#pragma once

// The virtual key of every X keycode of the current keyboard mapping, looked up once per mapping
// so that translating a key event is one array read.
//
// Threading model: loaded and read on the thread that reads the input events only.

#include <X11/Xlib.h>

#include <array>
#include <cstdint>

#include "platform/x11/keysym_to_virtual_key.h"

namespace platform::x11 {

class KeyboardMap {
public:
    // (Re)reads the mapping of the first group, the US layout that the key language assumes.
    void Load(Display* display);

    // The keypad gives its digits only while Num Lock is on, as on Windows.
    VirtualKey Translate(int keycode, bool numLockOn) const noexcept;

private:
    std::array<VirtualKey, 256> plain_{};
    std::array<VirtualKey, 256> withNumLock_{};
};

// The keycode that types `virtualKey` in the current mapping of `display`, 0 when none does. The
// generic Shift, Control and Alt codes are typed with their left-hand keys.
KeyCode KeycodeForVirtualKey(Display* display, int virtualKey);

}  // namespace platform::x11
