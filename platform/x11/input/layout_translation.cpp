#include "platform/x11/input/layout_translation.h"

#include <X11/keysym.h>

#include <algorithm>
#include <array>
#include <optional>

namespace platform::x11 {
namespace {

struct Position {
    std::string_view name;
    std::uint8_t usCode;  // what the key is on the US layout
};

// The typing keys, named by position, with their codes on the US layout.
constexpr Position kTypingKeys[] = {
    {"TLDE", 0xC0}, {"AE01", '1'},  {"AE02", '2'}, {"AE03", '3'},  {"AE04", '4'},  {"AE05", '5'},
    {"AE06", '6'},  {"AE07", '7'},  {"AE08", '8'}, {"AE09", '9'},  {"AE10", '0'},  {"AE11", 0xBD},
    {"AE12", 0xBB}, {"AD01", 'Q'},  {"AD02", 'W'}, {"AD03", 'E'},  {"AD04", 'R'},  {"AD05", 'T'},
    {"AD06", 'Y'},  {"AD07", 'U'},  {"AD08", 'I'}, {"AD09", 'O'},  {"AD10", 'P'},  {"AD11", 0xDB},
    {"AD12", 0xDD}, {"AC01", 'A'},  {"AC02", 'S'}, {"AC03", 'D'},  {"AC04", 'F'},  {"AC05", 'G'},
    {"AC06", 'H'},  {"AC07", 'J'},  {"AC08", 'K'}, {"AC09", 'L'},  {"AC10", 0xBA}, {"AC11", 0xDE},
    {"BKSL", 0xDC}, {"AC12", 0xDC}, {"AB01", 'Z'}, {"AB02", 'X'},  {"AB03", 'C'},  {"AB04", 'V'},
    {"AB05", 'B'},  {"AB06", 'N'},  {"AB07", 'M'}, {"AB08", 0xBC}, {"AB09", 0xBE}, {"AB10", 0xBF},
    {"LSGT", 0xE2},
};

// The codes Windows gives punctuation keys (VK_OEM_1..VK_OEM_8, VK_OEM_PLUS.., VK_OEM_102), in
// the order a key that finds its US code taken is given one.
constexpr std::uint8_t kPunctuationCodes[] = {0xBA, 0xBB, 0xBC, 0xBD, 0xBE, 0xBF, 0xC0,
                                              0xDB, 0xDC, 0xDD, 0xDE, 0xDF, 0xE2};

// Punctuation keys that a layout's Windows counterpart numbers its own way, by position and mark.
// Marks that are US punctuation in their US place are left to the general rule. Each table holds
// for the layouts named with it and no other: the German table's # key is the UK layout's # key
// too, and Windows numbers the two differently.
struct KnownKey {
    std::string_view name;
    std::uint32_t keysym;
    std::uint8_t code;
};

// Windows' French (AZERTY) layout.
constexpr KnownKey kFrenchPunctuation[] = {
    {"TLDE", XK_twosuperior, 0xDE},      // VK_OEM_7
    {"AE11", XK_parenright, 0xDB},       // VK_OEM_4
    {"AD11", XK_dead_circumflex, 0xDD},  // VK_OEM_6
    {"AD11", XK_asciicircum, 0xDD},      // the same without dead keys
    {"AD12", XK_dollar, 0xBA},           // VK_OEM_1
    {"AC11", XK_ugrave, 0xC0},           // VK_OEM_3
    {"BKSL", XK_asterisk, 0xDC},         // VK_OEM_5
    {"AB08", XK_semicolon, 0xBE},        // VK_OEM_PERIOD
    {"AB09", XK_colon, 0xBF},            // VK_OEM_2
    {"AB10", XK_exclam, 0xDF},           // VK_OEM_8
};

// Windows' German (QWERTZ) layout.
constexpr KnownKey kGermanPunctuation[] = {
    {"TLDE", XK_dead_circumflex, 0xDC},  // VK_OEM_5
    {"TLDE", XK_asciicircum, 0xDC},      // the same without dead keys
    {"AE11", XK_ssharp, 0xDB},           // VK_OEM_4
    {"AE12", XK_dead_acute, 0xDD},       // VK_OEM_6
    {"AE12", XK_acute, 0xDD},            // the same without dead keys
    {"AD11", XK_udiaeresis, 0xBA},       // VK_OEM_1
    {"AC10", XK_odiaeresis, 0xC0},       // VK_OEM_3
    {"AC11", XK_adiaeresis, 0xDE},       // VK_OEM_7
    {"BKSL", XK_numbersign, 0xBF},       // VK_OEM_2
};

// Windows' United Kingdom layout, and its Irish layout, which numbers the same keys alike.
constexpr KnownKey kUkPunctuation[] = {
    {"TLDE", XK_grave, 0xDF},       // VK_OEM_8
    {"TLDE", XK_dead_grave, 0xDF},  // the same with dead keys ("United Kingdom Extended")
    {"AC11", XK_apostrophe, 0xC0},  // VK_OEM_3
    {"BKSL", XK_numbersign, 0xDE},  // VK_OEM_7
    {"LSGT", XK_backslash, 0xDC},   // VK_OEM_5: the key left of Z
    {"AB10", XK_slash, 0xBF},       // VK_OEM_2
};

struct LayoutPunctuation {
    std::string_view layout;  // XKB's name of the layout
    const KnownKey* begin;
    const KnownKey* end;
};
constexpr LayoutPunctuation kLayoutPunctuation[] = {
    {"fr", std::begin(kFrenchPunctuation), std::end(kFrenchPunctuation)},
    {"de", std::begin(kGermanPunctuation), std::end(kGermanPunctuation)},
    {"gb", std::begin(kUkPunctuation), std::end(kUkPunctuation)},
    {"ie", std::begin(kUkPunctuation), std::end(kUkPunctuation)},
};

std::uint8_t KnownPunctuationCode(std::string_view layout, const LayoutKey& key) {
    for (const LayoutPunctuation& table : kLayoutPunctuation) {
        if (table.layout != layout) {
            continue;
        }
        for (const KnownKey* known = table.begin; known != table.end; ++known) {
            if (known->name == key.name && known->keysym == key.keysym) {
                return known->code;
            }
        }
    }
    return 0;
}

std::optional<std::uint8_t> UsCodeAt(std::string_view name) {
    for (const Position& position : kTypingKeys) {
        if (position.name == name) {
            return position.usCode;
        }
    }
    return std::nullopt;
}

bool IsDigitRow(std::string_view name) {
    return name.size() == 4 && name.substr(0, 2) == "AE" && name >= "AE01" && name <= "AE10";
}

bool IsLatinLetter(std::uint32_t keysym) {
    return (keysym >= XK_a && keysym <= XK_z) || (keysym >= XK_A && keysym <= XK_Z);
}

bool IsLetterCode(std::uint8_t code) {
    return code >= 'A' && code <= 'Z';
}

// Keys that type nothing (Shift, Backspace, AltGr...) keep their own codes wherever they sit.
// Dead keys (0xFE50 on) are typing keys.
bool TypesNothing(std::uint32_t keysym) {
    return (keysym >= 0xFF00 && keysym <= 0xFFFF) || (keysym >= 0xFE00 && keysym < XK_dead_grave);
}

bool IsPunctuationCode(std::uint8_t code) {
    return std::find(std::begin(kPunctuationCodes), std::end(kPunctuationCodes), code) !=
           std::end(kPunctuationCodes);
}

}  // namespace

std::vector<VirtualKey> VirtualKeysOfLayout(std::string_view layout, const std::vector<LayoutKey>& keys) {
    std::vector<VirtualKey> result(keys.size());
    std::vector<std::optional<std::uint8_t>> usCodes(keys.size());
    std::array<bool, 256> taken{};
    bool latin = false;
    bool altGr = false;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        usCodes[i] = UsCodeAt(keys[i].name);
        latin = latin || (usCodes[i] && IsLetterCode(*usCodes[i]) && IsLatinLetter(keys[i].keysym));
        altGr = altGr || (usCodes[i] && keys[i].typesWithAltGr);
    }

    // Keys whose code is settled by what they are: everything outside the typing block, keys that
    // type nothing, the digit row and the letters. The rest waits for the codes left over.
    std::vector<std::size_t> punctuation;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const LayoutKey& key = keys[i];
        if (!usCodes[i] || TypesNothing(key.keysym)) {
            result[i] = VirtualKeyFromKeysym(key.keysym);
            result[i].altGr = result[i].altGr && altGr;
        } else if (IsDigitRow(key.name) || !latin) {
            result[i] = {*usCodes[i], false};
        } else if (IsLatinLetter(key.keysym)) {
            result[i] = VirtualKeyFromKeysym(key.keysym);
        } else {
            punctuation.push_back(i);
            continue;
        }
        taken[result[i].code] = result[i].code != 0;
    }

    // Then each rule in turn gives the punctuation keys still without a code the code it names,
    // where that code is still free.
    auto give = [&](const auto& rule) {
        std::vector<std::size_t> left;
        for (std::size_t index : punctuation) {
            const std::uint8_t code = rule(index);
            if (IsPunctuationCode(code) && !taken[code]) {
                result[index] = {code, false};
                taken[code] = true;
            } else {
                left.push_back(index);
            }
        }
        punctuation.swap(left);
    };
    // The keys that Windows numbers its own way on this layout.
    give([&](std::size_t index) { return KnownPunctuationCode(layout, keys[index]); });
    // Windows' Latin layouts mostly give a key carrying one of the US punctuation marks that
    // mark's code (German +, -, comma and period; the Dvorak layouts).
    give([&](std::size_t index) { return VirtualKeyFromKeysym(keys[index].keysym).code; });
    // The others take their US code where it is free, and then the first code still free.
    give([&](std::size_t index) { return *usCodes[index]; });
    for (std::uint8_t code : kPunctuationCodes) {
        give([code](std::size_t) { return code; });
    }
    return result;
}

}  // namespace platform::x11
