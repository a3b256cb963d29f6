#include "app/stored_settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QVariant>

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

#include "app/help_texts.h"

namespace {

// A second name for the file (a hard link, not a symbolic one); false where that cannot be made.
bool LinkBeside(const QString& file, const QString& link) {
#ifdef Q_OS_WIN
    Q_UNUSED(file);
    Q_UNUSED(link);
    return false;
#else
    return ::link(QFile::encodeName(file).constData(), QFile::encodeName(link).constData()) == 0;
#endif
}

// A text as the store holds it. Qt reads a hand-written line such as "switchKeys=SPACE, Q" as a
// list of texts; joined again with ", " it keeps its meaning, as a comma separates entries.
QString StoredText(const QVariant& value) {
    if (value.userType() == QMetaType::QStringList) {
        return value.toStringList().join(QStringLiteral(", "));
    }
    return value.toString();
}

}  // namespace

StoredSettings ReadStoredSettings(const QSettings& store) {
    StoredSettings values;
    for (const SettingRow& row : SettingsTable()) {
        const QVariant stored = store.value(QLatin1String(row.key), row.firstRun);
        switch (row.kind) {
            case SettingKind::Flag:
                values.values.emplace_back(stored.toBool());
                break;
            case SettingKind::Choice:
                values.values.emplace_back(stored.toInt());
                break;
            case SettingKind::Text:
                values.values.emplace_back(StoredText(stored));
                break;
        }
    }
    return values;
}

void WriteStoredSettings(QSettings& store, const StoredSettings& values) {
    const std::vector<SettingRow>& rows = SettingsTable();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        store.setValue(QLatin1String(rows[i].key), values.values[i]);
    }
    // Read nowhere: tells a later version what wrote the store.
    store.setValue(QStringLiteral("lastVersion_TW"), QLatin1String(kProgramVersion));
}

std::optional<StoredSettings> ReadStoreAfresh(const QSettings& store) {
#ifdef Q_OS_WIN
    // The registry is read where it stands; nothing of it is kept in memory.
    if (store.format() == QSettings::NativeFormat) {
        const QSettings fresh(store.format(), store.scope(), store.organizationName(),
                              store.applicationName());
        return ReadStoredSettings(fresh);
    }
#endif
    // The file is read under another name by a QSettings of its own: a second link to it beside it,
    // which costs no room on a full disk, or else a copy beside it. Not in the temporary folder,
    // which may be full or missing while the settings' disk is not. No file reads as an empty
    // store, as it will at the next start.
    const QFileInfo file(store.fileName());
    static int readBacks = 0;
    const QString beside = file.dir().filePath(QStringLiteral(".%1.read-back-%2-%3")
                                                   .arg(file.fileName())
                                                   .arg(QCoreApplication::applicationPid())
                                                   .arg(++readBacks));
    if (!file.exists() && !file.isSymLink()) {
        return ReadStoredSettings(QSettings(beside, QSettings::IniFormat));
    }
    if (!LinkBeside(file.filePath(), beside) && !QFile::copy(file.filePath(), beside)) {
        return std::nullopt;
    }
    std::optional<StoredSettings> found;
    {
        const QSettings fresh(beside, QSettings::IniFormat);
        if (fresh.status() == QSettings::NoError || fresh.status() == QSettings::FormatError) {
            found = ReadStoredSettings(fresh);
        }
    }
    QFile::remove(beside);
    return found;
}
