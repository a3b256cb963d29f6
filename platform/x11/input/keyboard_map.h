#pragma once

// The virtual key of every X keycode in every layout (XKB group) of the current keyboard
// description, worked out once per description so that translating a key event is one array read.
//
// Threading model: loaded and read on the thread that reads the input events only.

#include <X11/Xlib.h>

#include <array>
#include <cstdint>

#include "platform/x11/input/keysym_to_virtual_key.h"

namespace platform::x11 {

class KeyboardMap {
public:
    KeyboardMap() = default;
    KeyboardMap(const KeyboardMap&) = delete;  // would point into the other map's layouts
    KeyboardMap& operator=(const KeyboardMap&) = delete;

    // XKB has at most four layouts (groups) at a time.
    static constexpr int kLayouts = 4;

    // (Re)reads the keys of all layouts and the keys' positions. Every X server of this century
    // has the XKB extension; without it no key has a code.
    void Load(Display* display);

    // `layout` is XKB's effective group, the layout that the keyboard types with now.
    void SelectLayout(int layout) noexcept;

    // The keypad gives its digits only while Num Lock is on, as on Windows.
    VirtualKey Translate(int keycode, bool numLockOn) const noexcept;

private:
    struct Layout {
        std::array<VirtualKey, 256> plain{};
        std::array<VirtualKey, 256> withNumLock{};
    };
    std::array<Layout, kLayouts> layouts_{};
    const Layout* selected_ = &layouts_[0];
};

// The keycode that types `virtualKey` in the layout in use on `display`, 0 when none does. The
// generic Shift, Control and Alt codes are typed with their left-hand keys.
KeyCode KeycodeForVirtualKey(Display* display, int virtualKey);

}  // namespace platform::x11
