#pragma once

// The settings as the per-user settings store holds them: read with each row's first-run value
// and Qt's conversions, written as the window has them in force, and read afresh to learn
// what the next start will find.
//
// Threading model: GUI thread only, as the store itself.

#include <QSettings>
#include <QString>
#include <optional>
#include <vector>

#include "app/settings_table.h"

// One value per row of the settings table, in its order, of the row's kind: a bool, an int or a
// text. As the store holds them: an index that names no item, or a text that the form shows red,
// is replaced only when the form loads it (LoadableValue).
struct StoredSettings {
    std::vector<QVariant> values;

    const QVariant& operator[](const char* key) const { return values[SettingIndexOf(key)]; }
    bool operator==(const StoredSettings& other) const { return values == other.values; }
    bool operator!=(const StoredSettings& other) const { return !(*this == other); }
};

// A missing key gives its first-run value.
StoredSettings ReadStoredSettings(const QSettings& store);

// The settings and the program's version; not flushed.
void WriteStoredSettings(QSettings& store, const StoredSettings& values);

// What the store holds on disk (or in the registry) now, as the next start will read it; nothing
// when it cannot be read back, which tells nothing about the store. `store` itself cannot tell:
// Qt keeps one copy of a settings file in memory for all QSettings of the process, and a value
// whose write failed stays in that copy.
std::optional<StoredSettings> ReadStoreAfresh(const QSettings& store);
