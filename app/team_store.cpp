/*
 * Keeps the team in the settings store as a list of texts, one per member, its fields split by
 * slashes: process, started, number, main, and the aspect where it is positive. WriteTeam and
 * ReadTeam share the key and this field order, so the two must change together. For example,
 * 4120/987/2/1/1.5 reads as process 4120, number 2, main, aspect 1.5.
 */
#include "app/team_store.h"

#include <QStringList>

#include <cmath>

namespace {

const QString kTeamKey = QStringLiteral("team");

}  // namespace

// An entry that does not read as one is left out: a hand-edited store loses that window's number,
// nothing else.
Team ReadTeam(const QSettings& store) {
    Team team;
    for (const QString& entry : store.value(kTeamKey).toStringList()) {
        const QStringList parts = entry.split(QLatin1Char('/'));
        // The last flag starts true, so that an entry of four fields, which has no aspect to
        // parse, still passes.
        bool ok[5] = {false, false, false, false, true};
        if (parts.size() != 4 && parts.size() != 5) {
            continue;
        }
        TeamMember member;
        member.process = parts[0].toUInt(&ok[0]);
        member.started = parts[1].toULongLong(&ok[1]);
        member.number = parts[2].toUInt(&ok[2]);
        member.main = parts[3].toUInt(&ok[3]) != 0;
        if (parts.size() == 5) {
            member.aspect = parts[4].toDouble(&ok[4]);
            ok[4] = ok[4] && member.aspect > 0 && std::isfinite(member.aspect);
        }
        if (ok[0] && ok[1] && ok[2] && ok[3] && ok[4] && member.process != 0) {
            team.push_back(member);
        }
    }
    return team;
}

void WriteTeam(QSettings& store, const Team& team) {
    if (team.empty()) {
        store.remove(kTeamKey);
        return;
    }
    QStringList entries;
    for (const TeamMember& member : team) {
        QString entry = QStringLiteral("%1/%2/%3/%4")
                            .arg(member.process)
                            .arg(member.started)
                            .arg(member.number)
                            .arg(member.main ? 1 : 0);
        if (member.aspect > 0) {
            entry += QLatin1Char('/') + QString::number(member.aspect, 'g', 17);  // read back exactly
        }
        entries << entry;
    }
    store.setValue(kTeamKey, entries);
}
