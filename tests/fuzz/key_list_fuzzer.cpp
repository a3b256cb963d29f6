// Every text as a key list or an N-th-window chord typed by the player. Each input is read twice:
// as UTF-8 (what the settings store gives back, invalid sequences included) and as raw UTF-16
// (what a paste can put in a field, lone surrogates included).

#include <QString>
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz_check.h"
#include "keys/key_text_parser.h"

namespace {

constexpr std::int32_t kF1 = 112;
constexpr std::int32_t kDigit1 = 49;

QString FromUtf16Bytes(const std::uint8_t* data, std::size_t size) {
    std::vector<char16_t> units(size / 2);
    if (!units.empty()) {
        std::memcpy(units.data(), data, units.size() * sizeof(char16_t));
    }
    return QString::fromUtf16(units.data(), static_cast<int>(units.size()));
}

// Counted on the text as given: upper-casing never makes or removes a line feed or a comma.
int NonEmptyEntries(const QString& text) {
    int entries = 0;
    bool inEntry = false;
    for (QChar c : text) {
        const bool separator = c == QLatin1Char('\n') || c == QLatin1Char(',');
        if (!separator && !inEntry) {
            ++entries;
        }
        inEntry = !separator;
    }
    return entries;
}

bool SameResult(const KeyListParseResult& a, const KeyListParseResult& b) {
    return a.bindings == b.bindings && a.hasInvalid == b.hasInvalid;
}

bool IsAscii(const QString& text) {
    for (QChar c : text) {
        if (c.unicode() > 0x7F) {
            return false;
        }
    }
    return true;
}

// ASCII letters only: Unicode case mappings do not round-trip, the player's key words are ASCII.
QString WithAsciiCaseSwapped(QString text) {
    for (QChar& c : text) {
        if (c.isLower()) {
            c = c.toUpper();
        } else if (c.isUpper()) {
            c = c.toLower();
        }
    }
    return text;
}

void CheckNthKeyRule(const KeyListParseResult& result) {
    const bool oneChord = !result.hasInvalid && result.bindings.size() == 1 &&
                          (result.bindings[0].code == kF1 || result.bindings[0].code == kDigit1);
    Require(IsAcceptedNthKey(result) == oneChord,
            "the N-th field accepts exactly one valid entry, F1 or 1, and nothing else");
}

void CheckText(const QString& text) {
    const KeyListParseResult result = ParseKeyBindingList(text);

    for (const KeyBinding& binding : result.bindings) {
        Require(binding.code != 0, "every binding kept names a key");
    }
    const int entries = NonEmptyEntries(text);
    Require(static_cast<int>(result.bindings.size()) <= entries, "at most one binding per entry");
    Require(result.hasInvalid == (static_cast<int>(result.bindings.size()) < entries),
            "a text is invalid exactly when some entry gave no binding");
    Require(IsAcceptedKeyList(result) == (!result.hasInvalid && !result.bindings.empty()),
            "the key list accepts a text with only valid entries and at least one");
    CheckNthKeyRule(result);

    QString commasAsLines = text;
    commasAsLines.replace(QLatin1Char(','), QLatin1Char('\n'));
    Require(SameResult(ParseKeyBindingList(commasAsLines), result), "a comma separates like a line feed");
    if (IsAscii(text)) {
        Require(SameResult(ParseKeyBindingList(WithAsciiCaseSwapped(text)), result), "case does not matter");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CheckText(QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<int>(size)));
    CheckText(FromUtf16Bytes(data, size));
    return 0;
}
