#pragma once

// Every setting that the window keeps in the per-user store, one row each: its key there, its
// value on a first run, what a stored value that the form would not take loads as, the widget that
// shows it and the field of the engine's record that it sets. Loading, saving and publishing go
// through these rows, and the tests and the README's list of settings are checked against them, so
// that a new setting is a row here, its widget in the form and its use.
//
// Threading model: the rows never change; the window reads them on the GUI thread.

#include <QString>
#include <QVariant>
#include <cstddef>
#include <vector>

#include "keys/switch_config.h"

// What the store holds and the widget shows: a check box's state (bool), a combo box's index
// (int), or a text field's text (QString).
enum class SettingKind { Flag, Choice, Text };

// What a stored value that the form would not take loads as.
enum class WhenStoredWrong {
    Converted,  // a flag: whatever Qt's conversion to bool makes of it
    Default,    // the row's first-run value: an index that names no item, a text the field shows red
    ShownRed,   // itself, shown red and kept in the store until the player enters a valid one
};

struct SettingRow {
    const char* key;
    QVariant firstRun;  // of the kind's type
    WhenStoredWrong whenStoredWrong;
    SettingKind kind;
    const char* widget;  // its object name in main_window.ui
    // A choice's items, by stored index.
    const char* const* items = nullptr;
    std::size_t itemCount = 0;
    // A text field's name, as the status line names it while the field is red.
    const char* fieldName = nullptr;
    // A valid text other than the first-run one, for the tests.
    const char* example = nullptr;
    // What is wrong with a text, for the player; empty when the field takes it.
    QString (*textProblem)(const QString& text) = nullptr;
    // Puts a value that the widget took (a text only when it has no problem) into the record;
    // false when the record held it already. Null for a setting that the window alone uses.
    bool (*publish)(const QVariant& value, SwitchConfig& record) = nullptr;
};

// In the form's reading order, which is the order in which the status line names red fields.
const std::vector<SettingRow>& SettingsTable();

// The row of a store key; the table must hold it.
const SettingRow& SettingRowOf(const char* key);
std::size_t SettingIndexOf(const char* key);

// What the form shows for a value as the store holds it (already converted to the row's type).
QVariant LoadableValue(const SettingRow& row, const QVariant& stored);
