#pragma once

// Which Windows virtual-key code an X keysym stands for, so that the key language, written in
// Windows codes, means the same keys on an X11 desktop.

#include <cstdint>

namespace platform::x11 {

// A key as the hook procedures see it: its virtual-key code (0 when it has none) and whether
// Windows marks it as an extended key (LLKHF_EXTENDED). Four bytes wide so that it is passed in
// a register: a three-byte key took three times as long to read from the keyboard map.
struct alignas(4) VirtualKey {
    std::uint8_t code = 0;
    bool extended = false;
    // AltGr: Windows reports a left Control press before it and that Control's release before
    // its own, on the layouts that have an AltGr key.
    bool altGr = false;
};

// `keysym` is the key's unshifted keysym (the first level of its layout), as Windows codes name
// keys, not characters: shift+1 is still the 1 key. Which typing key is which code also depends on
// the layout as a whole: see layout_translation.h.
VirtualKey VirtualKeyFromKeysym(std::uint32_t keysym) noexcept;

}  // namespace platform::x11
