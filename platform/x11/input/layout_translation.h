#pragma once

// Which virtual key each key of one keyboard layout is, as Windows numbers the keys of the same
// layout: the digit row is VK_1..VK_0 by position on every layout, letters follow the layout
// (AZERTY's A key is VK_A), and a layout without Latin letters (Cyrillic, Greek) numbers its
// typing keys by their US positions. Kept apart from the X connection so that it can be tested
// with plain tables.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/x11/input/keysym_to_virtual_key.h"

namespace platform::x11 {

// One key of one layout (XKB group).
struct LayoutKey {
    // The key's physical position as XKB names it ("AE01" is the digit row's 1, "AD01" the US Q,
    // "TLDE" left of the digit row); empty when the server names no keys.
    std::string_view name;
    // The key's keysym at the first level of the layout, the one typed without Shift.
    std::uint32_t keysym = 0;
};

// The virtual key of each of `keys`, index for index. The keys are those of one layout; which
// punctuation key gets which code depends on the rest of the layout, so that no two keys of it
// share a code where Windows' own layouts would not.
std::vector<VirtualKey> VirtualKeysOfLayout(const std::vector<LayoutKey>& keys);

}  // namespace platform::x11
