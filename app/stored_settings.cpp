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
#include "app/settings_keys.h"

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

bool StoredSettings::operator==(const StoredSettings& other) const {
    return switchClickWithMod == other.switchClickWithMod && moveMouse == other.moveMouse &&
           switchKeys == other.switchKeys && switchMethod == other.switchMethod &&
           switchToNthKey == other.switchToNthKey && pauseKey == other.pauseKey &&
           windowOrder == other.windowOrder && gamePrograms == other.gamePrograms && layout == other.layout &&
           swapOnSwitch == other.swapOnSwitch && showNumbers == other.showNumbers;
}

StoredSettings ReadStoredSettings(const QSettings& store) {
    using namespace settings_keys;
    StoredSettings values;
    values.switchClickWithMod = store.value(kSwitchClickWithMod, kSwitchClickWithModDefault).toBool();
    values.moveMouse = store.value(kMoveMouse, kMoveMouseDefault).toBool();
    values.switchKeys = StoredText(store.value(kSwitchKeys, QLatin1String(kSwitchKeysDefault)));
    values.switchMethod = store.value(kSwitchMethod, kSwitchMethodDefault).toInt();
    values.switchToNthKey = StoredText(store.value(kSwitchToNthKey, QLatin1String(kSwitchToNthKeyDefault)));
    values.pauseKey = StoredText(store.value(kPauseKey, QLatin1String(kPauseKeyDefault)));
    values.windowOrder = store.value(kWindowOrder, kWindowOrderDefault).toInt();
    values.gamePrograms = StoredText(store.value(kGamePrograms, QLatin1String(kGameProgramsDefault)));
    values.layout = store.value(kLayout, kLayoutDefault).toInt();
    values.swapOnSwitch = store.value(kSwapOnSwitch, kSwapOnSwitchDefault).toBool();
    values.showNumbers = store.value(kShowNumbers, kShowNumbersDefault).toBool();
    return values;
}

void WriteStoredSettings(QSettings& store, const StoredSettings& values) {
    using namespace settings_keys;
    store.setValue(kSwitchClickWithMod, values.switchClickWithMod);
    store.setValue(kMoveMouse, values.moveMouse);
    store.setValue(kSwitchKeys, values.switchKeys);
    store.setValue(kSwitchMethod, values.switchMethod);
    store.setValue(kSwitchToNthKey, values.switchToNthKey);
    store.setValue(kPauseKey, values.pauseKey);
    store.setValue(kWindowOrder, values.windowOrder);
    store.setValue(kGamePrograms, values.gamePrograms);
    store.setValue(kLayout, values.layout);
    store.setValue(kSwapOnSwitch, values.swapOnSwitch);
    store.setValue(kShowNumbers, values.showNumbers);
    store.setValue(kLastVersion, QLatin1String(kProgramVersion));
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
