/*
 * Turns the typed text into cycle groups, or into one message about the first bad line. Each line
 * is cut at its first colon; the left part becomes window numbers, the right part one or two keys
 * read through ParseKeyBindingList. The helpers return a problem text, where empty means success,
 * and the first problem ends the parse.
 */
#include "keys/cycle_group_parser.h"

#include <QStringList>
#include <algorithm>

#include "keys/key_text_parser.h"

namespace {

// A single number or a range "3-5" into `numbers`; the problem, or none.
QString ReadNumbers(const QString& written, std::vector<std::int32_t>& numbers) {
    // Empty parts are kept, so "1,,2" or nothing before the colon fails in toInt and is refused.
    const QStringList parts = written.split(QLatin1Char(','));
    for (const QString& part : parts) {
        const QStringList ends = part.split(QLatin1Char('-'));
        bool firstRead = false;
        bool lastRead = false;
        const int first = ends.front().trimmed().toInt(&firstRead);
        // Without a '-' the range is one number long: "4" runs from 4 to 4.
        const int last = ends.size() == 2 ? ends.back().trimmed().toInt(&lastRead) : first;
        if (ends.size() > 2 || !firstRead || (ends.size() == 2 && !lastRead)) {
            return QStringLiteral("\"%1\" is no window number").arg(part.trimmed());
        }
        // Checked before the loop, so that a huge range such as "1-2000000000" is never expanded.
        // A reversed "5-3" is refused here too.
        if (first < 1 || last > kHighestGroupNumber || first > last) {
            return QStringLiteral("Window numbers run from 1 to %1: \"%2\"")
                .arg(kHighestGroupNumber)
                .arg(part.trimmed());
        }
        for (int number = first; number <= last; ++number) {
            numbers.push_back(number);
        }
    }
    // std::unique drops only neighbouring duplicates, hence the sort first: "3,1-3" gives 3,1,2,3
    // and ends as 1,2,3.
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return QString();
}

// One entry of the key language, of a group's next or back key; the problem, or none.
QString ReadGroupKey(const QString& entry, KeyBinding& key) {
    if (entry.contains(QLatin1Char(','))) {
        return QStringLiteral("One key each for next and back: \"%1\"").arg(entry.trimmed());
    }
    const KeyListParseResult result = ParseKeyBindingList(entry);
    if (result.hasInvalid) {
        return result.firstProblem;
    }
    // Reached for an empty entry, as in "1-3:", which the list parser skips without calling it
    // invalid; front() needs a binding.
    if (result.bindings.empty()) {
        return QStringLiteral("No key in \"%1\"").arg(entry.trimmed());
    }
    key = result.bindings.front();
    return QString();
}

// "NEXT" or "NEXT / BACK". A '/' alone between spaces splits the two, but "/" is a key's name
// too: the first such '/' after which both sides are keys splits them ("shift / / F5").
QString ReadKeys(const QString& written, CycleGroup& group) {
    const QStringList words = written.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (int at = 1; at + 1 < words.size(); ++at) {
        if (words[at] != QLatin1String("/")) {
            continue;
        }
        // A fresh pair for each attempt, so a split that fails halfway leaves nothing in `group`.
        CycleGroup split;
        if (ReadGroupKey(words.mid(0, at).join(QLatin1Char(' ')), split.next).isEmpty() &&
            ReadGroupKey(words.mid(at + 1).join(QLatin1Char(' ')), split.back).isEmpty()) {
            group.next = split.next;
            group.back = split.back;
            return QString();
        }
    }
    // No '/' split the text, so it must be one key as a whole; `back` keeps code 0.
    return ReadGroupKey(written, group.next);
}

QString ReadGroup(const QString& line, CycleGroup& group) {
    const int colon = line.indexOf(QLatin1Char(':'));
    if (colon < 0) {
        return QStringLiteral("No ':' after the window numbers");
    }
    const QString problem = ReadNumbers(line.left(colon), group.numbers);
    return problem.isEmpty() ? ReadKeys(line.mid(colon + 1), group) : problem;
}

}  // namespace

CycleGroupsParseResult ParseCycleGroups(const QString& text) {
    CycleGroupsParseResult result;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i].trimmed().isEmpty()) {
            continue;
        }
        CycleGroup group;
        const QString problem = ReadGroup(lines[i], group);
        if (!problem.isEmpty()) {
            // Drops the groups of earlier lines too: the text is accepted whole or not at all.
            result.groups.clear();
            result.problem = QStringLiteral("Line %1: %2").arg(i + 1).arg(problem);
            return result;
        }
        result.groups.push_back(std::move(group));
    }
    return result;
}
