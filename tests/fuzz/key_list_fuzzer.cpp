// Every text as a key list or an N-th-window chord typed by the player. Each input is read twice:
// as UTF-8 (what the settings store gives back, invalid sequences included) and as raw UTF-16
// (what a paste can put in a field, lone surrogates included).

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <vector>

#include "fuzz_check.h"
#include "keys/key_names.h"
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

// What a text meant in the language before '+', CTRL and ESC were words: entries of words between
// spaces, each ALT, CONTROL, SHIFT, WHATEVER or the name of the entry's one key. Nothing when the
// language refused the text. A stored key list must keep that meaning.
std::optional<std::vector<KeyBinding>> EarlierMeaning(const QString& text) {
    static const QRegularExpression kSeparators(QStringLiteral("\n|,"));
    static const std::map<QString, Modifier> kModifierWords = {
        {QStringLiteral("ALT"), Modifier::Alt},
        {QStringLiteral("CONTROL"), Modifier::Control},
        {QStringLiteral("SHIFT"), Modifier::Shift},
    };
    std::vector<KeyBinding> bindings;
    for (const QString& entry : text.toUpper().split(kSeparators, Qt::SkipEmptyParts)) {
        KeyBinding binding;
        for (const QString& word : entry.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const auto modifier = kModifierWords.find(word);
            const QByteArray bytes = word.toUtf8();
            if (modifier != kModifierWords.end()) {
                binding.modifiers.insert(modifier->second);
            } else if (word == QLatin1String("WHATEVER")) {
                binding.whatever = true;
            } else if (binding.code != 0 ||
                       (binding.code = KeyCodeFromName(std::string_view(
                            bytes.constData(), static_cast<std::size_t>(bytes.size())))) == 0) {
                return std::nullopt;  // a second key, or a word that names none
            }
        }
        if (binding.code == 0) {
            return std::nullopt;
        }
        bindings.push_back(std::move(binding));
    }
    return bindings;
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
    const std::optional<std::vector<KeyBinding>> earlier = EarlierMeaning(text);
    Require(!earlier || (!result.hasInvalid && result.bindings == *earlier),
            "a text that the language accepted before '+' separated words keeps its meaning");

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
