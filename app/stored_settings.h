#pragma once

// The switching settings as the per-user settings store holds them: read with each key's
// default and Qt's conversions, written as the window has them in force, and read afresh to learn
// what the next start will find.
//
// Threading model: GUI thread only, as the store itself.

#include <QSettings>
#include <QString>
#include <optional>

struct StoredSettings {
    bool switchClickWithMod = false;
    bool moveMouse = false;
    QString switchKeys;
    int switchMethod = 0;
    QString switchToNthKey;
    QString pauseKey;     // as stored: one the form would show red is replaced when loaded
    int windowOrder = 0;  // as stored: an unknown one is replaced when loaded
    QString gamePrograms;  // as stored: one the form would show red is replaced when loaded
    int layout = 0;        // as stored: an unknown one is replaced when loaded
    bool swapOnSwitch = false;
    bool showNumbers = false;

    bool operator==(const StoredSettings& other) const;
    bool operator!=(const StoredSettings& other) const { return !(*this == other); }
};

// A missing key gives its default.
StoredSettings ReadStoredSettings(const QSettings& store);

// The settings and the program's version; not flushed.
void WriteStoredSettings(QSettings& store, const StoredSettings& values);

// What the store holds on disk (or in the registry) now, as the next start will read it; nothing
// when it cannot be read back, which tells nothing about the store. `store` itself cannot tell:
// Qt keeps one copy of a settings file in memory for all QSettings of the process, and a value
// whose write failed stays in that copy.
std::optional<StoredSettings> ReadStoreAfresh(const QSettings& store);
