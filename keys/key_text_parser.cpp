#include "keys/key_text_parser.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <iterator>

#include "keys/key_names.h"
#include "keys/nth_window_keys.h"

namespace {

// The mouse entries of the key language: the middle button, the side buttons, the wheel, moves.
constexpr std::int32_t kMouseCodes[] = {4, 5, 6, 7, 11};
constexpr std::int32_t kWheelCode = 7;

// The wheel turned one way: words of the parser's own, as the turn is no code (switch_config.h).
struct WheelWord {
    const char* word;
    WheelTurn turn;
};
constexpr WheelWord kWheelWords[] = {{"MOUSEWHEELUP", WheelTurn::Up}, {"MOUSEWHEELDOWN", WheelTurn::Down}};

// The key that an upper-case word names, 0 for none.
KeyBinding KeyOfWord(const QString& word) {
    KeyBinding key;
    for (const WheelWord& wheel : kWheelWords) {
        if (word == QLatin1String(wheel.word)) {
            key.code = kWheelCode;
            key.turn = wheel.turn;
            return key;
        }
    }
    const QByteArray bytes = (word == QLatin1String("ESC") ? QStringLiteral("ESCAPE") : word).toUtf8();
    key.code = KeyCodeFromName(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    return key;
}

bool StartsAsHexadecimal(const QString& word) {
    return word.startsWith(QLatin1String("0x"), Qt::CaseInsensitive);
}

// The entry's words as written. Only the space and '+' separate words: a tab stays inside its
// word and makes it name no key. A '+' that follows a word's "0x" is the number's sign. Between
// spaces, a word that begins with "0x" is one word, '+' and all: the number is read up to its
// last digit, and what follows it was always ignored, so that "0x20+shift" is SPACE, as it was
// before '+' separated words.
QStringList Words(const QString& entry) {
    QStringList words;
    for (const QString& spaced : entry.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (StartsAsHexadecimal(spaced)) {
            words << spaced;
            continue;
        }
        QString word;
        for (const QChar c : spaced) {
            if (c == QLatin1Char('+') && word.compare(QLatin1String("0x"), Qt::CaseInsensitive) != 0) {
                if (!word.isEmpty()) {
                    words << word;
                }
                word.clear();
            } else {
                word += c;
            }
        }
        if (!word.isEmpty()) {
            words << word;
        }
    }
    return words;
}

// ReadEntry fills in the problem whenever it leaves the code at 0, so a refused entry has a
// message to show.
struct EntryVerdict {
    KeyBinding binding;  // code 0: invalid
    QString problem;
};

EntryVerdict ReadEntry(const QString& entry) {
    EntryVerdict verdict;
    KeyBinding& binding = verdict.binding;
    for (const QString& written : Words(entry)) {
        const QString word = written.toUpper();
        if (word == QLatin1String("ALT")) {
            binding.modifiers.insert(Modifier::Alt);
        } else if (word == QLatin1String("CONTROL") || word == QLatin1String("CTRL")) {
            binding.modifiers.insert(Modifier::Control);
        } else if (word == QLatin1String("SHIFT")) {
            binding.modifiers.insert(Modifier::Shift);
        } else if (word == QLatin1String("WHATEVER")) {
            binding.whatever = true;
        } else if (binding.code != 0) {
            binding.code = 0;
            verdict.problem = QStringLiteral("Two keys in one entry: \"%1\"").arg(entry.trimmed());
            return verdict;
        } else {
            const KeyBinding key = KeyOfWord(word);
            binding.code = key.code;
            binding.turn = key.turn;
            if (binding.code == 0) {
                verdict.problem = QStringLiteral("Unknown key name \"%1\"").arg(written);
                return verdict;
            }
        }
    }
    if (binding.code == 0) {
        verdict.problem = QStringLiteral("No key in \"%1\"").arg(entry.trimmed());
    }
    return verdict;
}

bool IsMouseCode(std::int32_t code) {
    return std::find(std::begin(kMouseCodes), std::end(kMouseCodes), code) != std::end(kMouseCodes);
}

}  // namespace

KeyBinding ParseKeyBinding(const QString& entry) {
    return ReadEntry(entry).binding;
}

KeyListParseResult ParseKeyBindingList(const QString& text) {
    // A comma ends an entry even between spaces, so the comma key has to be written as COMMA.
    static const QRegularExpression kSeparators(QStringLiteral("\n|,"));
    KeyListParseResult result;
    for (const QString& entry : text.split(kSeparators, Qt::SkipEmptyParts)) {
        EntryVerdict verdict = ReadEntry(entry);
        if (verdict.binding.code != 0) {
            result.bindings.push_back(std::move(verdict.binding));
        } else {
            if (!result.hasInvalid) {
                result.firstProblem = verdict.problem;
            }
            // Later entries are still read, so bindings may hold valid ones although the text as a
            // whole will be refused.
            result.hasInvalid = true;
        }
    }
    return result;
}

QString KeyListProblem(const KeyListParseResult& result) {
    if (result.hasInvalid) {
        return result.firstProblem;
    }
    return result.bindings.empty() ? QStringLiteral("No key in the list") : QString();
}

QString NthKeyProblem(const KeyListParseResult& result) {
    if (result.hasInvalid) {
        return result.firstProblem;
    }
    if (result.bindings.size() != 1) {
        return result.bindings.empty() ? QStringLiteral("No chord: write F1 or 1 with modifiers")
                                       : QStringLiteral("One chord only: write F1 or 1 with modifiers");
    }
    const std::int32_t code = result.bindings.front().code;
    return IsNthWindowChordKey(code) ? QString() : QStringLiteral("Write F1 or 1 with modifiers");
}

QString PauseKeyProblem(const KeyListParseResult& result) {
    if (result.hasInvalid) {
        return result.firstProblem;
    }
    if (result.bindings.size() > 1) {
        return QStringLiteral("One pause key only");
    }
    // The test is on the code, not the spelling, so "05" is refused just like MOUSE4. An empty
    // list passes and means no pause key.
    return !result.bindings.empty() && IsMouseCode(result.bindings.front().code)
               ? QStringLiteral("The pause key must be a key of the keyboard")
               : QString();
}

QString OptionalKeyListProblem(const KeyListParseResult& result) {
    return result.firstProblem;
}

QString OptionalKeyProblem(const KeyListParseResult& result) {
    if (result.hasInvalid) {
        return result.firstProblem;
    }
    return result.bindings.size() > 1 ? QStringLiteral("One key only") : QString();
}
