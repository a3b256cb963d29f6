/*
 * Translates one key word into its numeric code, with 0 for a word that names no key.
 * KeyCodeFromName tries the forms from the most specific shape to the most general: a single
 * letter or digit, a function key, a keypad digit, a decimal number, a hexadecimal number and last
 * the table of names. The order matters, because a word that takes one of the early shapes is
 * settled there, even when the answer is 0, and does not reach the table.
 */
#include "keys/key_names.h"

#include <limits>

// One line per code.
// clang-format off
const std::map<std::string, std::int32_t, std::less<>> kKeyNames = {
    {"BACK", 8}, {"BACKSPACE", 8},
    {"TAB", 9},
    {"ENTER", 13},
    {"PAUSE", 19},
    {"CAPSLOCK", 20},
    {"ESCAPE", 27},
    {"SPACE", 32},
    {"PAGEUP", 33}, {"PGUP", 33},
    {"PAGEDOWN", 34}, {"PGDN", 34},
    {"END", 35},
    {"HOME", 36},
    {"LEFT", 37},
    {"UP", 38},
    {"RIGHT", 39},
    {"DOWN", 40},
    {"INSERT", 45},
    {"DELETE", 46},
    {"NUMLOCK", 144},
    {"SCROLLLOCK", 145}, {"SCROLL", 145}, {"SCRLK", 145},
    {"LSHIFT", 160}, {"LEFTSHIFT", 160},
    {"RSHIFT", 161}, {"RIGHTSHIFT", 161},
    {"LCONTROL", 162}, {"LEFTCONTROL", 162},
    {"RCONTROL", 163}, {"RIGHTCONTROL", 163},
    {"LALT", 164}, {"LEFTALT", 164},
    {"RALT", 165}, {"RIGHTALT", 165},
    {";", 186},
    {"=", 187},
    {"COMMA", 188},
    {"-", 189},
    {".", 190}, {"PERIOD", 190},
    {"/", 191}, {"SLASH", 191},
    {"~", 192}, {"`", 192}, {"TILDA", 192},
    {"[", 219},
    {"\\", 220}, {"|", 220},
    {"]", 221},
    {"'", 222}, {"\"", 222},
    {"MOUSE3", 4}, {"MB3", 4}, {"MOUSEBUTTON3", 4}, {"MBUTTON3", 4},
    {"MOUSE4", 5}, {"MB4", 5}, {"MOUSEBUTTON4", 5}, {"MBUTTON4", 5},
    {"MOUSE5", 6}, {"MB5", 6}, {"MOUSEBUTTON5", 6}, {"MBUTTON5", 6},
    {"MOUSEWHEEL", 7}, {"MWHEEL", 7},
    {"MOUSEMOVE", 11}, {"MMOVE", 11},
};
// clang-format on

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsCapital(char c) {
    return c >= 'A' && c <= 'Z';
}

// True for an empty text as well, so callers make sure that there is at least one character.
bool AllDigits(std::string_view text) {
    for (char c : text) {
        if (!IsDigit(c)) {
            return false;
        }
    }
    return true;
}

int HexDigitValue(char c) {
    if (IsDigit(c)) {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// Reads an optionally signed run of digits the way strtol does, stopping at the first character
// that is not a digit of the base. Empty when no digit follows the sign, or when the value does
// not fit a signed 32-bit integer: such a word names no key.
bool ReadNumber(std::string_view digits, int base, bool negative, std::int32_t& value) {
    // 2147483648, the magnitude of the smallest 32-bit integer: it fits only with a minus sign,
    // which the check after the loop enforces.
    constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t magnitude = 0;
    std::size_t used = 0;
    for (char c : digits) {
        const int digit = base == 16 ? HexDigitValue(c) : (IsDigit(c) ? c - '0' : -1);
        if (digit < 0) {
            break;
        }
        magnitude = magnitude * base + digit;
        // Checked after every digit, so the 64-bit magnitude is at most 2147483648 before the next
        // multiplication and cannot overflow.
        if (magnitude > kLimit) {
            return false;
        }
        ++used;
    }
    if (used == 0 || (!negative && magnitude == kLimit)) {
        return false;
    }
    value = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
    return true;
}

std::int32_t FunctionKeyCode(std::string_view digits) {
    std::int32_t n = 0;
    if (!ReadNumber(digits, 10, false, n) || n < 1 || n > 12) {
        return 0;
    }
    // F1 gives 112 and F12 gives 123.
    return n + 111;
}

// The longest prefix has to come first: if "NUM" were tried before "NUMPAD", "NUMPAD5" would leave
// "PAD5" and no longer count as a keypad digit.
std::size_t KeypadPrefixLength(std::string_view word) {
    for (std::string_view prefix : {"NUMPAD", "NUM", "NP"}) {
        if (word.substr(0, prefix.size()) == prefix) {
            return prefix.size();
        }
    }
    return 0;
}

// Takes what follows the word's "0X". The sign is read first, so "+20" gives 32 and "-5" gives -5.
// Reading stops at the first character that is no hex digit, so "41G" gives 65.
std::int32_t HexadecimalCode(std::string_view rest) {
    bool negative = false;
    if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
        negative = rest.front() == '-';
        rest.remove_prefix(1);
    }
    // strtol with base 16 skips one more "0x" prefix, but only when a hex digit follows it.
    if (rest.size() > 2 && rest[0] == '0' && (rest[1] == 'X' || rest[1] == 'x') &&
        HexDigitValue(rest[2]) >= 0) {
        rest.remove_prefix(2);
    }
    std::int32_t value = 0;
    return ReadNumber(rest, 16, negative, value) ? value : 0;
}

}  // namespace

std::int32_t KeyCodeFromName(std::string_view word) {
    if (word.empty()) {
        return 0;
    }
    // The character codes of these keys are also their virtual-key codes: "A" is 65 and "5" is 53.
    // A lone digit therefore means the key, not the number; code 5 itself can be written "05".
    if (word.size() == 1 && (IsDigit(word[0]) || IsCapital(word[0]))) {
        return word[0];
    }
    if (word.size() >= 2 && word[0] == 'F' && AllDigits(word.substr(1))) {
        return FunctionKeyCode(word.substr(1));
    }
    const std::size_t prefix = KeypadPrefixLength(word);
    // Exactly one character must follow the prefix, which lets "NUMLOCK" go on to the table. "NP7"
    // gives 96 + 7 = 103.
    if (prefix > 0 && word.size() == prefix + 1) {
        const char last = word.back();
        return IsDigit(last) ? 96 + (last - '0') : 0;
    }
    if (IsDigit(word[0]) && AllDigits(word)) {
        std::int32_t value = 0;
        return ReadNumber(word, 10, false, value) ? value : 0;
    }
    if (word.size() > 2 && word.substr(0, 2) == "0X") {
        return HexadecimalCode(word.substr(2));
    }
    // The map's transparent comparator lets find take the string_view without building a
    // std::string.
    const auto entry = kKeyNames.find(word);
    return entry == kKeyNames.end() ? 0 : entry->second;
}
