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
    // Whether the layout itself gives the key a symbol at the levels that AltGr selects (the third
    // and fourth); a key that the layout leaves to another layout of the list does not count.
    bool typesWithAltGr = false;
};

// The virtual key of each of `keys`, index for index. The keys are those of one layout, whose XKB
// name (the symbols file without its variant: "gb" for "gb(extd)") is `layout`, empty when
// unknown. Which punctuation key gets which code depends on the layout and on the rest of its
// keys, so that no two keys of it share a code where Windows' own layouts would not. AltGr is
// AltGr only on a layout whose typing keys type something with it: XKB lends the first layout's
// AltGr to the layouts of the list that leave the right Alt undefined, and Windows reports the
// right Alt alone on a layout without AltGr, such as its US layout.
std::vector<VirtualKey> VirtualKeysOfLayout(std::string_view layout, const std::vector<LayoutKey>& keys);

}  // namespace platform::x11
