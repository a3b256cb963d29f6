#include "keys/key_text_parser.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <iterator>

#include "keys/key_names.h"

namespace {

constexpr std::int32_t kNthFunctionKeys = 112;  // F1: the chord family F1..F12
constexpr std::int32_t kNthDigitKeys = 49;      // 1: the chord family 1..0
// The mouse entries of the key language: the middle button, the side buttons, the wheel, moves.
constexpr std::int32_t kMouseCodes[] = {4, 5, 6, 7, 11};

}  // namespace

KeyBinding ParseKeyBinding(const QString& entry) {
    KeyBinding binding;
    // Only the space separates words: a tab stays inside its word and makes it name no key.
    const QStringList words = entry.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString& word : words) {
        if (word == QLatin1String("ALT")) {
            binding.modifiers.insert(Modifier::Alt);
        } else if (word == QLatin1String("CONTROL")) {
            binding.modifiers.insert(Modifier::Control);
        } else if (word == QLatin1String("SHIFT")) {
            binding.modifiers.insert(Modifier::Shift);
        } else if (word == QLatin1String("WHATEVER")) {
            binding.whatever = true;
        } else if (binding.code != 0) {
            binding.code = 0;  // a second key word
            break;
        } else {
            const QByteArray bytes = word.toUtf8();
            binding.code =
                KeyCodeFromName(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
            if (binding.code == 0) {
                break;
            }
        }
    }
    return binding;
}

KeyListParseResult ParseKeyBindingList(const QString& text) {
    static const QRegularExpression kSeparators(QStringLiteral("\n|,"));
    KeyListParseResult result;
    const QStringList entries = text.toUpper().split(kSeparators, Qt::SkipEmptyParts);
    for (const QString& entry : entries) {
        KeyBinding binding = ParseKeyBinding(entry);
        if (binding.code != 0) {
            result.bindings.push_back(std::move(binding));
        } else {
            result.hasInvalid = true;
        }
    }
    return result;
}

bool IsAcceptedKeyList(const KeyListParseResult& result) {
    return !result.hasInvalid && !result.bindings.empty();
}

bool IsAcceptedNthKey(const KeyListParseResult& result) {
    return !result.hasInvalid && result.bindings.size() == 1 &&
           (result.bindings.front().code == kNthFunctionKeys ||
            result.bindings.front().code == kNthDigitKeys);
}

bool IsAcceptedPauseKey(const KeyListParseResult& result) {
    if (result.hasInvalid || result.bindings.size() > 1) {
        return false;
    }
    return result.bindings.empty() || std::find(std::begin(kMouseCodes), std::end(kMouseCodes),
                                                result.bindings.front().code) == std::end(kMouseCodes);
}
