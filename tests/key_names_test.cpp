#include <gtest/gtest.h>

#include <set>
#include <string>

#include "keys/key_names.h"

namespace {

struct WordCase {
    const char* word;
    std::int32_t code;
};

const WordCase kWords[] = {
    // Empty, single letters and digits: their ASCII codes.
    {"", 0},
    {"A", 65},
    {"Q", 81},
    {"Z", 90},
    {"0", 48},
    {"1", 49},
    {"5", 53},
    {"a", 0},
    // Function keys: F alone is the letter; only F1..F12 have names; leading zeros allowed.
    {"F", 70},
    {"F1", 112},
    {"F01", 112},
    {"F12", 123},
    {"F0", 0},
    {"F13", 0},
    {"F99", 0},
    {"F99999999999", 0},
    {"FOO", 0},
    // Keypad digits under three prefixes; the prefix alone or a non-digit names nothing.
    {"NUMPAD0", 96},
    {"NUMPAD7", 103},
    {"NUM7", 103},
    {"NP7", 103},
    {"NP9", 105},
    {"NUMX", 0},
    {"NUMPAD", 0},
    {"NUM", 0},
    {"NP", 0},
    {"NUMLOCK", 144},
    // Decimal: leading zeros reach the codes below 10; 00 is no key; too big is no key.
    {"05", 5},
    {"07", 7},
    {"0013", 13},
    {"32", 32},
    {"00", 0},
    {"2147483647", 2147483647},
    {"2147483648", 0},
    {"99999999999999999999", 0},
    {"12A", 0},
    // Hexadecimal, read as strtol reads base 16.
    {"0X20", 32},
    {"0X1G", 1},
    {"0X-10", -16},
    {"0X+1F", 31},
    {"0X0X20", 32},
    {"0X7FFFFFFF", 2147483647},
    {"0X80000000", 0},
    {"0X-80000000", -2147483647 - 1},
    {"0XG", 0},
    {"0X-", 0},
    {"0X", 0},
    {"0x20", 0},
    // Named keys, modifiers excluded.
    {"SPACE", 32},
    {"BACK", 8},
    {"BACKSPACE", 8},
    {"SCROLL", 145},
    {"SCRLK", 145},
    {"SCROLLLOCK", 145},
    {"ALT", 0},
    {"LALT", 164},
    {"CONTROL", 0},
    {"SHIFT", 0},
    {"\\", 220},
    {"|", 220},
    {"\"", 222},
    {"MOUSEMOVE", 11},
    {"MWHEEL", 7},
    {"MB4", 5},
    {"MOUSE5", 6},
    {"space", 0},
    {"COMMA", 188},
    {",", 0}};

TEST(KeyCodeFromName, TranslatesEveryFormOfWord) {
    for (const WordCase& word : kWords) {
        EXPECT_EQ(KeyCodeFromName(word.word), word.code) << "word: \"" << word.word << '"';
    }
}

TEST(KeyNames, TableHoldsExactlyItsSixtyNineNamesEachOfWhichTranslates) {
    EXPECT_EQ(kKeyNames.size(), 69u);
    const std::set<std::int32_t> codes = {
        8,   9,   13,  19,  20,  27,  32,  33,  34,  35,  36,  37,  38,  39,  40,  45, 46, 144, 145, 160, 161,
        162, 163, 164, 165, 186, 187, 188, 189, 190, 191, 192, 219, 220, 221, 222, 4,  5,  6,   7,   11};
    for (const auto& [name, code] : kKeyNames) {
        EXPECT_EQ(KeyCodeFromName(name), code) << name;
        EXPECT_EQ(codes.count(code), 1u) << name;
    }
}

}  // namespace
