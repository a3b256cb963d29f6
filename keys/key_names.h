#pragma once

// The words of the key language and the codes they stand for.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

// Named keys and mouse events; the other key words (letters, digits, F1..F12, keypad digits,
// numbers) are read by KeyCodeFromName itself.
extern const std::map<std::string, std::int32_t, std::less<>> kKeyNames;

// The code of one upper-case word, 0 when it names no key. Codes are Windows virtual-key codes,
// and 4, 5, 6, 7, 11 for the middle button, the side buttons, the wheel and mouse moves.
std::int32_t KeyCodeFromName(std::string_view word);
