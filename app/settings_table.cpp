#include "app/settings_table.h"

#include <cstring>
#include <string>
#include <type_traits>
#include <utility>

#include "app/first_run_game_programs.h"
#include "app/help_texts.h"
#include "keys/cycle_group_parser.h"
#include "keys/game_program_list.h"
#include "keys/key_text_parser.h"

namespace {

// Each reads a field's text into the record's type: the problem that makes the field red, or none
// and the value.
// A key list, of the verdict's field.
template <QString (*problemOf)(const KeyListParseResult&)>
QString ReadKeyList(const QString& text, std::vector<KeyBinding>& keys) {
    KeyListParseResult result = ParseKeyBindingList(text);
    const QString problem = problemOf(result);
    if (problem.isEmpty()) {
        keys = std::move(result.bindings);
    }
    return problem;
}

// One key (or chord), or none where the verdict takes an empty text.
template <QString (*problemOf)(const KeyListParseResult&)>
QString ReadOneKey(const QString& text, KeyBinding& key) {
    const KeyListParseResult result = ParseKeyBindingList(text);
    const QString problem = problemOf(result);
    if (problem.isEmpty()) {
        key = result.bindings.empty() ? KeyBinding{} : result.bindings.front();
    }
    return problem;
}

QString ReadCycleGroups(const QString& text, std::vector<CycleGroup>& groups) {
    CycleGroupsParseResult result = ParseCycleGroups(text);
    if (result.problem.isEmpty()) {
        groups = std::move(result.groups);
    }
    return result.problem;
}

QString ReadGamePrograms(const QString& text, std::vector<std::string>& programs) {
    GameProgramListParseResult result = ParseGameProgramList(text);
    if (result.error.isEmpty()) {
        programs = std::move(result.programs);
    }
    return result.error;
}

template <auto field>
using FieldType = std::remove_reference_t<decltype(std::declval<SwitchConfig&>().*field)>;

template <typename T>
bool Put(T& field, T value) {
    if (field == value) {
        return false;
    }
    field = std::move(value);
    return true;
}

template <auto field>
bool PublishFlag(const QVariant& value, SwitchConfig& record) {
    return Put(record.*field, value.toBool());
}

template <auto field>
bool PublishChoice(const QVariant& value, SwitchConfig& record) {
    return Put(record.*field, static_cast<FieldType<field>>(value.toInt()));
}

template <auto field, auto read>
QString TextProblem(const QString& text) {
    FieldType<field> unused;
    return read(text, unused);
}

template <auto field, auto read>
bool PublishText(const QVariant& value, SwitchConfig& record) {
    FieldType<field> taken;
    return read(value.toString(), taken).isEmpty() && Put(record.*field, std::move(taken));
}

template <auto field>
SettingRow Flag(const char* key, bool firstRun, const char* box) {
    SettingRow row{key, firstRun, WhenStoredWrong::Converted, SettingKind::Flag, box};
    row.publish = &PublishFlag<field>;
    return row;
}

// A flag that the window alone uses: no field of the engine's record.
SettingRow WindowFlag(const char* key, bool firstRun, const char* box) {
    return {key, firstRun, WhenStoredWrong::Converted, SettingKind::Flag, box};
}

// An index that names no item (a hand edit, or a later version's new item) would select nothing,
// which switches nothing or numbers nothing: it loads as the first-run index.
template <auto field, std::size_t count>
SettingRow Choice(const char* key, int firstRun, const char* const (&items)[count], const char* box) {
    SettingRow row{key, firstRun, WhenStoredWrong::Default, SettingKind::Choice, box};
    row.items = items;
    row.itemCount = count;
    row.publish = &PublishChoice<field>;
    return row;
}

// A text takes effect only when it is whole: when the player is done with the field and the text
// has no problem.
template <auto field, auto read>
SettingRow Text(const char* key, const char* firstRun, WhenStoredWrong whenStoredWrong, const char* edit,
                const char* fieldName, const char* example) {
    SettingRow row{key, QString::fromUtf8(firstRun), whenStoredWrong, SettingKind::Text, edit};
    row.fieldName = fieldName;
    row.example = example;
    row.textProblem = &TextProblem<field, read>;
    row.publish = &PublishText<field, read>;
    return row;
}

// On Windows Ctrl+Alt+F1...F12 reach the programs. A Linux session keeps them for switching to a
// text console, and desktops take Ctrl+F-keys (workspaces) and Alt+F-keys (menus, window actions)
// for themselves; Shift+Ctrl+F-keys are left to programs on every common desktop.
#ifdef _WIN32
constexpr char kFirstRunNthKey[] = "alt control F1";
#else
constexpr char kFirstRunNthKey[] = "shift control F1";
#endif

constexpr int kSlow = 4;  // of kSwitchMethodNames

}  // namespace

const std::vector<SettingRow>& SettingsTable() {
    using Wrong = WhenStoredWrong;
    using C = SwitchConfig;
    static const std::vector<SettingRow> rows = {
        Flag<&C::switchClickWithMod>("switchClickWithMod", true, "switchByClickModCheckBox"),
        Flag<&C::moveMouse>("moveMouse", false, "moveMouseCheckBox"),
        Choice<&C::switchMethod>("switchMethod", kSlow, kSwitchMethodNames, "switchMethodComboBox"),
        Text<&C::switchToNthKey, ReadOneKey<NthKeyProblem>>("switchToNthKey", kFirstRunNthKey,
                                                            Wrong::ShownRed, "switchToNthLineEdit",
                                                            "Switch to window number N", "shift 1"),
        Text<&C::switchKeys, ReadKeyList<KeyListProblem>>("switchKeys", "MOUSEWHEEL\nSPACE\n",
                                                          Wrong::ShownRed, "switchKeysTextEdit",
                                                          "Switch keys", "Q, alt W"),
        // An empty text means no pause key. A stored one that the field would show red loads as
        // the first-run key: left red, no press could resume a pause.
        Text<&C::pauseKey, ReadOneKey<PauseKeyProblem>>("pauseKey", "SCROLLLOCK", Wrong::Default,
                                                        "pauseKeyLineEdit", "Pause key", "control F12"),
        Choice<&C::windowOrder>("windowOrder", 0, kWindowOrderNames, "windowOrderComboBox"),
        // A main window of a process that runs one of these programs is a game window.
        Text<&C::gamePrograms, ReadGamePrograms>("gamePrograms", kFirstRunGamePrograms, Wrong::Default,
                                                 "gameProgramsLineEdit", "Game programs",
                                                 "Wow.exe, MyGame.exe"),
        Choice<&C::layout>("layout", 0, kLayoutNames, "layoutComboBox"),
        Flag<&C::swapOnSwitch>("swapOnSwitch", false, "swapOnSwitchCheckBox"),
        WindowFlag("showNumbers", false, "showNumbersCheckBox"),
        WindowFlag("startMinimised", false, "startMinimisedCheckBox"),
        // The cycling keys: empty, none of them; a stored text that the field shows red stays,
        // red, until the player mends it, as the key list's does.
        Text<&C::switchBackKeys, ReadKeyList<OptionalKeyListProblem>>(
            "switchBackKeys", "", Wrong::ShownRed, "switchBackKeysLineEdit", "Back keys", "MOUSEWHEELUP, B"),
        Text<&C::lastWindowKey, ReadOneKey<OptionalKeyProblem>>(
            "lastWindowKey", "", Wrong::ShownRed, "lastWindowKeyLineEdit", "Last window key", "control TAB"),
        Text<&C::skipKey, ReadOneKey<OptionalKeyProblem>>("skipKey", "", Wrong::ShownRed, "skipKeyLineEdit",
                                                          "Skip key", "control F11"),
        Text<&C::arrangeKey, ReadOneKey<OptionalKeyProblem>>(
            "arrangeKey", "", Wrong::ShownRed, "arrangeKeyLineEdit", "Arrange key", "control F10"),
        Text<&C::cycleGroups, ReadCycleGroups>("cycleGroups", "", Wrong::ShownRed, "cycleGroupsTextEdit",
                                               "Cycle groups", "1-3: F5 / shift F5\n4,5: F6"),
    };
    return rows;
}

std::size_t SettingIndexOf(const char* key) {
    const std::vector<SettingRow>& rows = SettingsTable();
    std::size_t index = 0;
    while (index < rows.size() && std::strcmp(rows[index].key, key) != 0) {
        ++index;
    }
    Q_ASSERT(index < rows.size());
    return index;
}

const SettingRow& SettingRowOf(const char* key) {
    return SettingsTable()[SettingIndexOf(key)];
}

QVariant LoadableValue(const SettingRow& row, const QVariant& stored) {
    bool taken = true;
    if (row.kind == SettingKind::Choice) {
        const int index = stored.toInt();
        taken = index >= 0 && index < static_cast<int>(row.itemCount);
    } else if (row.kind == SettingKind::Text) {
        taken = row.textProblem(stored.toString()).isEmpty();
    }
    return taken || row.whenStoredWrong != WhenStoredWrong::Default ? stored : row.firstRun;
}
