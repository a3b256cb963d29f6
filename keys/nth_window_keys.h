#pragma once

// The keys of the chord for the N-th window, in one place for the parser that accepts the chord,
// the hook that listens for it and the switch that picks the window. They come in two families,
// and the chord names its family by the key that selects the first window: F1 for F1..F12
// (windows 1 to 12), 1 for 1..9 and 0 (windows 1 to 10, as the keys lie on the keyboard).

#include <cstdint>

#include "platform/os_codes.h"

struct KeyRange {
    std::int32_t first;
    std::int32_t last;
};

struct NthWindowFamily {
    std::int32_t firstWindowKey;  // what the chord is written with
    KeyRange keys;                // in code order: 0 comes before 1 but selects the tenth window
};

inline constexpr NthWindowFamily kNthWindowFamilies[] = {
    {vk::F1, {vk::F1, vk::F12}},
    {vk::Digit1, {vk::Digit0, vk::Digit9}},
};

// Whether a chord with this key names a family: F1 or 1.
constexpr bool IsNthWindowChordKey(std::int32_t code) {
    for (const NthWindowFamily& family : kNthWindowFamilies) {
        if (family.firstWindowKey == code) {
            return true;
        }
    }
    return false;
}

// The keys of the family that a chord's key names; none (first above last) for another key.
constexpr KeyRange NthWindowKeys(std::int32_t chordKey) {
    for (const NthWindowFamily& family : kNthWindowFamilies) {
        if (family.firstWindowKey == chordKey) {
            return family.keys;
        }
    }
    return {1, 0};
}

// The zero-based position in the game window list that a key of either family selects, or -1: the
// keys count up from the family's first-window key and wrap round within the family.
constexpr int NthWindowIndex(std::uint32_t virtualKey) {
    for (const NthWindowFamily& family : kNthWindowFamilies) {
        const auto first = static_cast<std::uint32_t>(family.keys.first);
        const auto last = static_cast<std::uint32_t>(family.keys.last);
        if (virtualKey >= first && virtualKey <= last) {
            const auto keys = static_cast<int>(last - first + 1);
            const int fromFirstWindow = static_cast<int>(virtualKey) - family.firstWindowKey;
            return (fromFirstWindow + keys) % keys;
        }
    }
    return -1;
}
