#include "app/stored_settings.h"

#include <QFile>
#include <QTemporaryDir>
#include <QVariant>

#include "app/help_texts.h"
#include "app/settings_keys.h"

namespace {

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
           windowOrder == other.windowOrder && gamePrograms == other.gamePrograms;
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
    store.setValue(kLastVersion, QLatin1String(kProgramVersion));
}

StoredSettings ReadStoreAfresh(const QSettings& store) {
#ifdef Q_OS_WIN
    // The registry is read where it stands; nothing of it is kept in memory.
    if (store.format() == QSettings::NativeFormat) {
        const QSettings fresh(store.format(), store.scope(), store.organizationName(),
                              store.applicationName());
        return ReadStoredSettings(fresh);
    }
#endif
    // A copy of the file under another name is read by a QSettings of its own. No file (or no
    // copy) reads as an empty store, as it will at the next start.
    const QTemporaryDir copyFolder;
    const QString copy = copyFolder.filePath(QStringLiteral("store.conf"));
    QFile::copy(store.fileName(), copy);
    const QSettings fresh(copy, QSettings::IniFormat);
    return ReadStoredSettings(fresh);
}
