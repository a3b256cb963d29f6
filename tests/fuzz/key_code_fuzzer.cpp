// Every byte string as one word of the key language. The numeric forms are checked against the C
// library's own number reading, so the hand-written reader cannot drift from it; every other word
// may only name a key the way the word itself spells it.

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "fuzz_check.h"
#include "keys/key_names.h"

namespace {

constexpr std::int64_t kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();
// Virtual-key codes and the mouse pseudo-keys all lie below this.
constexpr std::int32_t kFirstCodeNoEventCarries = 256;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool AllDigits(std::string_view text) {
    for (char c : text) {
        if (!IsDigit(c)) {
            return false;
        }
    }
    return true;
}

// The whole text as strtoll reads it in `base`; false when no digit was read or the value does not
// even fit 64 bits.
bool ReadWithCLibrary(const std::string& text, int base, std::int64_t& value) {
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) {
        return false;  // strtol would skip white space, but a key word has none in front
    }
    errno = 0;
    char* end = nullptr;
    value = std::strtoll(text.c_str(), &end, base);
    return end != text.c_str() && errno != ERANGE;
}

// The codes that a word other than a number can give: letters, digits, F1..F12, keypad digits and
// the named keys.
std::set<std::int32_t> SpelledCodes() {
    std::set<std::int32_t> codes;
    const std::pair<std::int32_t, std::int32_t> ranges[] = {{'0', '9'}, {'A', 'Z'}, {112, 123}, {96, 105}};
    for (const auto& range : ranges) {
        for (std::int32_t code = range.first; code <= range.second; ++code) {
            codes.insert(code);
        }
    }
    for (const auto& entry : kKeyNames) {
        codes.insert(entry.second);
    }
    return codes;
}

bool IsUpperCaseKeyWord(std::string_view word) {
    for (char c : word) {
        if (!IsDigit(c) && !(c >= 'A' && c <= 'Z')) {
            return false;
        }
    }
    return true;
}

void CheckHexadecimal(const std::string& word, std::int32_t code) {
    std::int64_t value = 0;
    const bool read = ReadWithCLibrary(word.substr(2), 16, value);
    const bool fits = read && value >= kInt32Min && value <= kInt32Max;
    Require(code == (fits ? value : 0), "a 0X word reads as strtol reads base 16, 0 when it does not fit");
}

void CheckDecimal(const std::string& word, std::int32_t code) {
    std::int64_t value = 0;
    if (ReadWithCLibrary(word, 10, value) && value <= kInt32Max) {
        Require(code == value, "a decimal word gives its value");
    } else {
        Require(code == 0 || code >= kFirstCodeNoEventCarries,
                "a decimal word too big for 32 bits never aliases a real key");
    }
}

void CheckFunctionKey(const std::string& word, std::int32_t code) {
    std::int64_t n = 0;
    const bool named = ReadWithCLibrary(word.substr(1), 10, n) && n >= 1 && n <= 12;
    Require(code == (named ? n + 111 : 0), "F followed by digits is F1..F12 or no key, however long");
}

void CheckSpelledWord(const std::string& word, std::int32_t code) {
    static const std::set<std::int32_t> kSpelledCodes = SpelledCodes();
    Require(kSpelledCodes.count(code) != 0 || code == 0, "a spelled word gives a key's own code");
    const auto entry = kKeyNames.find(word);
    if (entry != kKeyNames.end()) {
        Require(code == entry->second, "a name of the table gives the table's code");
    } else if (!IsUpperCaseKeyWord(word)) {
        Require(code == 0, "no case folding and no trimming: other bytes name no key");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string word(reinterpret_cast<const char*>(data), size);
    const std::int32_t code = KeyCodeFromName(word);
    Require(KeyCodeFromName(std::string(word)) == code, "the same word always gives the same code");

    if (word.size() > 2 && word.compare(0, 2, "0X") == 0) {
        CheckHexadecimal(word, code);
    } else if (word.size() >= 2 && IsDigit(word[0]) && AllDigits(word)) {
        CheckDecimal(word, code);
    } else if (word.size() >= 2 && word[0] == 'F' && AllDigits(word.substr(1))) {
        CheckFunctionKey(word, code);
    } else {
        CheckSpelledWord(word, code);
    }
    return 0;
}
