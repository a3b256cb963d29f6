/*
 * Splits the typed text at commas and checks the entries in order, so that the caller gets either
 * the complete list or the message for the first bad entry.
 */
#include "keys/game_program_list.h"

#include <QStringList>
#include <algorithm>

namespace {

bool IsFolderSeparator(QChar c) {
    return c == QLatin1Char('\\') || c == QLatin1Char('/');
}

// Besides the folder separators, what Windows refuses in a file name.
bool CannotBeInFileName(QChar c) {
    return c.unicode() < 0x20 || QStringLiteral("<>:\"|?*").contains(c);
}

template <typename Predicate>
bool HasAny(const QString& text, Predicate predicate) {
    return std::any_of(text.begin(), text.end(), predicate);
}

}  // namespace

GameProgramListParseResult ParseGameProgramList(const QString& text) {
    GameProgramListParseResult result;
    // Accepted before the split, which would turn an empty text into one empty entry and so into
    // an error.
    if (text.trimmed().isEmpty()) {
        return result;
    }
    // Empty parts are kept, so a trailing comma, as in "Wow.exe,", is refused too.
    for (const QString& raw : text.split(QLatin1Char(','))) {
        const QString entry = raw.trimmed();
        if (entry.isEmpty()) {
            result.error = QStringLiteral("Empty entry in the game programs");
        } else if (HasAny(entry, IsFolderSeparator)) {
            result.error = QStringLiteral("\"%1\" names a folder: write the program's file name alone").arg(entry);
        } else if (HasAny(entry, CannotBeInFileName)) {
            result.error = QStringLiteral("\"%1\" holds a character that no file name can hold").arg(entry);
        } else {
            result.programs.push_back(entry.toUtf8().toStdString());
            continue;
        }
        // Drops the good entries read before the bad one.
        result.programs.clear();
        return result;
    }
    return result;
}
