// The settings table against the window and the store: every row on a first run, stored wrong and
// stored changed; the stores that an earlier version wrote; and the README's list of settings.

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPalette>
#include <QTextEdit>
#include <algorithm>

#include "app/help_texts.h"
#include "app/settings_table.h"
#include "app/stored_settings.h"
#include "keys/key_text_parser.h"
#include "main_window_fixture.h"

namespace {

using SettingsTableTest = MainWindowTest;

QVariant WidgetValue(const QWidget* widget) {
    if (const auto* box = qobject_cast<const QCheckBox*>(widget)) {
        return box->isChecked();
    }
    if (const auto* list = qobject_cast<const QComboBox*>(widget)) {
        return list->currentIndex();
    }
    if (const auto* edit = qobject_cast<const QTextEdit*>(widget)) {
        return edit->toPlainText();
    }
    return qobject_cast<const QLineEdit*>(widget)->text();
}

bool IsRed(const QWidget* widget) {
    return widget->palette().color(QPalette::Text) == QColor(Qt::red);
}

StoredSettings FirstRunSettings() {
    StoredSettings values;
    for (const SettingRow& row : SettingsTable()) {
        values.values.push_back(row.firstRun);
    }
    return values;
}

QStringList TableKeys() {
    QStringList keys;
    for (const SettingRow& row : SettingsTable()) {
        keys << QLatin1String(row.key);
    }
    return keys;
}

TEST_F(SettingsTableTest, FirstRunShowsEveryRowsFirstRunValueAndTheFirstCloseStoresExactlyThose) {
    Open();
    for (const SettingRow& row : SettingsTable()) {
        SCOPED_TRACE(row.key);
        const QWidget* widget = Find<QWidget>(row.widget);
        EXPECT_EQ(WidgetValue(widget), row.firstRun);  // of the same type: the widget fits the kind
        EXPECT_FALSE(IsRed(widget));
    }
    EXPECT_FALSE(Find<QCheckBox>("swapOnSwitchCheckBox")->isEnabled());  // only with "Main and row"
    EXPECT_TRUE(Store().allKeys().isEmpty());  // nothing is written before the close

    window->close();
    QStringList expectedKeys = TableKeys()
                               << QStringLiteral("lastVersion_TW") << QStringLiteral("windowPosition");
    expectedKeys.sort();
    EXPECT_EQ(Store().allKeys(), expectedKeys);
    EXPECT_EQ(ReadStoredSettings(Store()), FirstRunSettings());
    EXPECT_EQ(Store().value("lastVersion_TW").toString(), QLatin1String(kProgramVersion));
}

// A flag loads as Qt converts it, an index that names no item and a text that the field refuses
// load as the first-run value, unless the row keeps a red text for the player to mend.
TEST_F(SettingsTableTest, EveryRowStoredWrongLoadsAsItsRowSays) {
    const QString wrongText = QStringLiteral("no/such/key");
    {
        QSettings store = Store();
        for (const SettingRow& row : SettingsTable()) {
            switch (row.kind) {
                case SettingKind::Flag:
                    store.setValue(row.key, QStringLiteral("yes"));
                    break;
                case SettingKind::Choice:
                    store.setValue(row.key, static_cast<int>(row.itemCount));
                    break;
                case SettingKind::Text:
                    ASSERT_FALSE(row.textProblem(wrongText).isEmpty())
                        << row.key << " takes " << wrongText.toStdString();
                    store.setValue(row.key, wrongText);
                    break;
            }
        }
    }
    Open();
    StoredSettings expected;
    for (const SettingRow& row : SettingsTable()) {
        SCOPED_TRACE(row.key);
        const QWidget* widget = Find<QWidget>(row.widget);
        const bool keptRed = row.whenStoredWrong == WhenStoredWrong::ShownRed;
        EXPECT_EQ(IsRed(widget), keptRed);
        const QVariant loaded = row.whenStoredWrong == WhenStoredWrong::Converted ? QVariant(true)
                                : keptRed                                         ? QVariant(wrongText)
                                                                                  : row.firstRun;
        EXPECT_EQ(WidgetValue(widget), loaded);
        expected.values.push_back(loaded);
    }
    window->close();
    EXPECT_EQ(ReadStoredSettings(Store()), expected);
}

// Every row set to a valid value other than its first-run one: the form shows it, the engine gets
// it, and the close stores it back unchanged.
TEST_F(SettingsTableTest, EveryRowChangedComesBackAndGoesBackUnchanged) {
    StoredSettings changed;
    for (const SettingRow& row : SettingsTable()) {
        switch (row.kind) {
            case SettingKind::Flag:
                changed.values.emplace_back(!row.firstRun.toBool());
                break;
            case SettingKind::Choice:
                changed.values.emplace_back((row.firstRun.toInt() + 1) % static_cast<int>(row.itemCount));
                break;
            case SettingKind::Text:
                changed.values.emplace_back(QString::fromUtf8(row.example));
                break;
        }
    }
    {
        QSettings store = Store();
        WriteStoredSettings(store, changed);
    }
    Open();
    WaitForTick([] { return GetSwitchConfig().switchToNthKey.code != 0; });
    const SwitchConfig published = GetSwitchConfig();
    SwitchConfig firstRun;
    for (const SettingRow& row : SettingsTable()) {
        SCOPED_TRACE(row.key);
        EXPECT_EQ(WidgetValue(Find<QWidget>(row.widget)), changed[row.key]);
        if (row.publish) {
            // The value is the record's already: the engine got it, and it is not the first run's.
            SwitchConfig record = published;
            EXPECT_FALSE(row.publish(changed[row.key], record));
            EXPECT_TRUE(row.publish(row.firstRun, record));
        }
    }
    window->close();
    EXPECT_EQ(ReadStoredSettings(Store()), changed);
}

QSettings FromResource(const QString& name, QTemporaryDir& folder) {
    const QString path = folder.filePath(name);
    QFile::copy(QStringLiteral(":/") + name, path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return QSettings(path, QSettings::IniFormat);
}

// Each setting keeps its key, its type and its first-run value: what version 1.2d stored at its
// first close is what this one stores.
TEST_F(SettingsTableTest, FirstRunStoreOfVersion1_2dIsWrittenTheSame) {
    QTemporaryDir folder;
    const QSettings earlier = FromResource(QStringLiteral("first_run_1.2d_linux.conf"), folder);
    QSettings now(folder.filePath(QStringLiteral("now.conf")), QSettings::IniFormat);
    WriteStoredSettings(now, FirstRunSettings());
    now.sync();
    QFile written(now.fileName());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArrayList lines = written.readAll().split('\n');
    QFile file(earlier.fileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    for (QByteArray line : file.readAll().split('\n')) {
#ifdef _WIN32
        if (line.startsWith("switchToNthKey=")) {
            line = "switchToNthKey=alt control F1";  // the Windows program's own chord
        }
#endif
        EXPECT_TRUE(lines.contains(line)) << line.toStdString();
    }
}

// A player's store as version 1.2d wrote it, every setting changed: it loads to the same values,
// and the next close writes them back unchanged.
TEST_F(SettingsTableTest, PlayersStoreOfVersion1_2dLoadsUnchanged) {
    QTemporaryDir folder;
    const QSettings earlier = FromResource(QStringLiteral("player_1.2d.conf"), folder);
    {
        QSettings store = Store();
        for (const QString& key : earlier.allKeys()) {
            store.setValue(key, earlier.value(key));
        }
    }
    Open();
    EXPECT_FALSE(Find<QCheckBox>("switchByClickModCheckBox")->isChecked());
    EXPECT_TRUE(Find<QCheckBox>("moveMouseCheckBox")->isChecked());
    EXPECT_EQ(Find<QTextEdit>("switchKeysTextEdit")->toPlainText(), QStringLiteral("Q\nalt W\nMOUSEWHEEL\n"));
    EXPECT_EQ(Find<QComboBox>("switchMethodComboBox")->currentText(), QStringLiteral("Fast 2"));
    EXPECT_EQ(Find<QLineEdit>("switchToNthLineEdit")->text(), QStringLiteral("shift 1"));
    EXPECT_EQ(Find<QLineEdit>("pauseKeyLineEdit")->text(), QStringLiteral("control F12"));
    EXPECT_EQ(Find<QComboBox>("windowOrderComboBox")->currentText(), QStringLiteral("Screen order"));
    EXPECT_EQ(Find<QLineEdit>("gameProgramsLineEdit")->text(), QStringLiteral("Wow.exe, MyGame.exe"));
    EXPECT_EQ(Find<QComboBox>("layoutComboBox")->currentText(), QStringLiteral("Main and row"));
    EXPECT_TRUE(Find<QCheckBox>("swapOnSwitchCheckBox")->isChecked());
    EXPECT_TRUE(Find<QCheckBox>("showNumbersCheckBox")->isChecked());
    WaitForTick([] { return GetSwitchConfig().switchToNthKey.code == 49; });
    const SwitchConfig published = GetSwitchConfig();
    EXPECT_FALSE(published.switchClickWithMod);
    EXPECT_TRUE(published.moveMouse);
    EXPECT_EQ(published.switchKeys, (std::vector<KeyBinding>{{0x51, {}, false},
                                                             {0x57, {Modifier::Alt}, false},
                                                             ParseKeyBinding(QStringLiteral("MOUSEWHEEL"))}));
    EXPECT_EQ(published.switchMethod, SwitchMethod::Fast2);
    EXPECT_EQ(published.switchToNthKey, (KeyBinding{49, {Modifier::Shift}, false}));
    EXPECT_EQ(published.pauseKey, (KeyBinding{0x7B, {Modifier::Control}, false}));
    EXPECT_EQ(published.windowOrder, WindowOrder::ByPlace);
    EXPECT_EQ(published.gamePrograms, (std::vector<std::string>{"Wow.exe", "MyGame.exe"}));
    EXPECT_EQ(published.layout, Layout::MainAndRow);
    EXPECT_TRUE(published.swapOnSwitch);
    window->close();
    EXPECT_EQ(ReadStoredSettings(Store()), ReadStoredSettings(earlier));
}

// The README's list, one line per row in the table's order: `key` | setting | first run | stored
// wrong. It names each row's first-run value ("empty" for an empty text; this system's, where
// the systems differ), each item of a choice by its index, and what a wrong stored value loads as.
TEST(SettingsTableReadme, ListsEveryRowWithItsFirstRunValueItemsAndWhatAWrongValueLoads) {
    QFile readme(QStringLiteral(":/README.md"));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(readme.readAll()).split(QLatin1Char('\n'));
    const auto section = std::find(lines.begin(), lines.end(), QStringLiteral("## Settings"));
    ASSERT_NE(section, lines.end());
    QStringList listed;
    for (auto line = section + 1; line != lines.end() && !line->startsWith(QLatin1String("## ")); ++line) {
        if (!line->startsWith(QLatin1String("| `"))) {
            continue;
        }
        const QStringList cells = line->split(QStringLiteral(" | "));
        const QString key = cells[0].mid(3, cells[0].size() - 4);
        listed << key;
        if (cells.size() != 4 || !TableKeys().contains(key)) {
            ADD_FAILURE() << line->toStdString();
            continue;
        }
        const SettingRow& row = SettingRowOf(key.toLatin1().constData());
        SCOPED_TRACE(row.key);
        QString firstRun = row.firstRun.toString();
        firstRun.replace(QLatin1Char('\n'), QLatin1String("\\n"));  // as the store file writes it
        const QString shown =
            firstRun.isEmpty() ? QStringLiteral("empty") : QStringLiteral("`%1`").arg(firstRun);
        EXPECT_TRUE(cells[2].contains(shown)) << cells[2].toStdString();
        for (std::size_t item = 0; item < row.itemCount; ++item) {
            const QString named = QStringLiteral("%1 %2").arg(item).arg(QLatin1String(row.items[item]));
            EXPECT_TRUE(cells[1].contains(named)) << named.toStdString();
        }
        const char* loads = row.whenStoredWrong == WhenStoredWrong::Converted ? "as Qt reads it"
                            : row.whenStoredWrong == WhenStoredWrong::Default ? "the first-run value"
                                                                              : "shown red";
        EXPECT_TRUE(cells[3].startsWith(QLatin1String(loads))) << cells[3].toStdString();
    }
    EXPECT_EQ(listed, TableKeys());
}

}  // namespace
