#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPalette>
#include <QPushButton>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "app/team_store.h"
#include "app/stored_settings.h"
#include "keys/key_text_parser.h"
#include "main_window_fixture.h"
#include "switching/switch_request.h"

namespace {

using MainWindowSettingsTest = MainWindowTest;

// Linux desktops take Ctrl+Alt+F-keys for themselves; Windows leaves them to programs.
#ifdef _WIN32
const QString kFirstRunNthKey = QStringLiteral("alt control F1");
#else
const QString kFirstRunNthKey = QStringLiteral("shift control F1");
#endif

constexpr char kDefaultGamePrograms[] =
    "Wow.exe, WowClassic.exe, WowClassicT.exe, WowClassicB.exe, WowT.exe, WowB.exe, Wow-64.exe";

QColor TextColor(const QWidget* widget) {
    return widget->palette().color(QPalette::Text);
}

// A pause key that the form would show red, or an order it does not know, would leave the player
// with no way to resume or no order at all: they load as the defaults. An empty pause key is valid.
TEST_F(MainWindowSettingsTest, InvalidPauseKeyOrWindowOrderLoadsAsTheDefault) {
    const struct {
        QVariant pauseKey;
        QVariant windowOrder;
        const char* shownPauseKey;
        WindowOrder order;
    } cases[] = {
        {"nosuchkey", 2, "SCROLLLOCK", WindowOrder::ByHandle},
        {"MOUSEWHEEL", -1, "SCROLLLOCK", WindowOrder::ByHandle},
        {"Q, W", "screen", "SCROLLLOCK", WindowOrder::ByHandle},
        {"", "1", "", WindowOrder::ByPlace},
        {"pause", 0, "pause", WindowOrder::ByHandle},
    };
    for (const auto& c : cases) {
        {
            QSettings store = Store();
            store.setValue("pauseKey", c.pauseKey);
            store.setValue("windowOrder", c.windowOrder);
        }
        Open();
        SCOPED_TRACE(c.pauseKey.toString().toStdString());
        EXPECT_EQ(Find<QLineEdit>("pauseKeyLineEdit")->text(), QLatin1String(c.shownPauseKey));
        EXPECT_EQ(TextColor(Find<QLineEdit>("pauseKeyLineEdit")), QColor(Qt::black));
        EXPECT_EQ(GetSwitchConfig().windowOrder, c.order);
        window.reset();
    }
}

TEST_F(MainWindowSettingsTest, DefaultGameProgramsArePublishedAtOnce) {
    Open();
    EXPECT_EQ(GetSwitchConfig().gamePrograms,
              (std::vector<std::string>{"Wow.exe", "WowClassic.exe", "WowClassicT.exe", "WowClassicB.exe",
                                        "WowT.exe", "WowB.exe", "Wow-64.exe"}));
}

// The list in force changes only when the player is done with the text: a half-typed entry such
// as "exefile" must not count meanwhile, nor a text that the field shows red.
TEST_F(MainWindowSettingsTest, GameProgramsTakeEffectOnlyWhenTheTextIsFinishedAndValid) {
    Open();
    window->show();
    auto* field = Find<QLineEdit>("gameProgramsLineEdit");
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, "Wow.exe, C:\\EVE\\exefile.exe");
    EXPECT_EQ(TextColor(field), QColor(Qt::red));
    EXPECT_EQ(field->toolTip(),
              QStringLiteral("\"C:\\EVE\\exefile.exe\" names a folder: write the program's file name alone"));
    QTest::keyClick(field, Qt::Key_Return);
    QTest::qWait(250);  // a tick
    EXPECT_EQ(GetSwitchConfig().gamePrograms.size(), 7u);

    field->setText(QString());
    QTest::keyClicks(field, "Wow.exe, exefile.exe");
    EXPECT_EQ(TextColor(field), QColor(Qt::black));
    EXPECT_TRUE(field->toolTip().isEmpty());
    QTest::qWait(250);
    EXPECT_EQ(GetSwitchConfig().gamePrograms.size(), 7u) << "taken while still being typed";
    QTest::keyClick(field, Qt::Key_Return);
    WaitForTick([] {
        return GetSwitchConfig().gamePrograms == std::vector<std::string>{"Wow.exe", "exefile.exe"};
    });

    window->close();
    EXPECT_EQ(ReadStoredSettings(Store())["gamePrograms"].toString(), QStringLiteral("Wow.exe, exefile.exe"));
}

TEST_F(MainWindowSettingsTest, InvalidStoredGameProgramsLoadAsTheDefault) {
    for (const char* stored : {"Wow.exe,, Game.exe", "C:/Games/Wow.exe", "Wow?.exe", " , "}) {
        Store().setValue("gamePrograms", QLatin1String(stored));
        Open();
        SCOPED_TRACE(stored);
        EXPECT_EQ(Find<QLineEdit>("gameProgramsLineEdit")->text(), QLatin1String(kDefaultGamePrograms));
        EXPECT_EQ(GetSwitchConfig().gamePrograms.size(), 7u);
        window.reset();
    }
    Store().setValue("gamePrograms", QString());  // no program: only the game's classes count
    Open();
    EXPECT_TRUE(Find<QLineEdit>("gameProgramsLineEdit")->text().isEmpty());
    EXPECT_TRUE(GetSwitchConfig().gamePrograms.empty());
}

// A hand edit, or a method that a later version added, must not turn switching off unseen.
TEST_F(MainWindowSettingsTest, StoredMethodOutOfRangeLoadsAsTheDefaultNotAsNoMethod) {
    for (const int stored : {7, 5, -1}) {
        Store().setValue("switchMethod", stored);
        Open();
        SCOPED_TRACE(stored);
        EXPECT_EQ(Find<QComboBox>("switchMethodComboBox")->currentText(), QStringLiteral("Slow"));
        EXPECT_EQ(GetSwitchConfig().switchMethod, SwitchMethod::Slow);
        window->close();
        EXPECT_EQ(Store().value("switchMethod").toInt(), 4);
        window.reset();
    }
}

TEST_F(MainWindowSettingsTest, ValuesOfTheWrongTypeConvertAsQtConvertsThem) {
    {
        QSettings store = Store();
        store.setValue("switchClickWithMod", "false");
        store.setValue("moveMouse", 1);
        store.setValue("switchMethod", "not a number");
        store.setValue("switchKeys", 42);
    }
    Open();
    EXPECT_FALSE(Find<QCheckBox>("switchByClickModCheckBox")->isChecked());
    EXPECT_TRUE(Find<QCheckBox>("moveMouseCheckBox")->isChecked());
    EXPECT_EQ(Find<QComboBox>("switchMethodComboBox")->currentIndex(), 0);
    EXPECT_EQ(Find<QTextEdit>("switchKeysTextEdit")->toPlainText(), QStringLiteral("42"));
}

// A red text in the store (a hand edit, or an earlier version's close) is the player's entry: it is
// shown, red, and kept in the store until the player enters a valid one.
TEST_F(MainWindowSettingsTest, RedStoredTextsAreShownRedAndKeptUntilAValidOneIsTaken) {
    {
        QSettings store = Store();
        store.setValue("switchKeys", "Q, nosuchkey");
        store.setValue("switchToNthKey", "");
    }
    Open();
    EXPECT_EQ(TextColor(Find<QTextEdit>("switchKeysTextEdit")), QColor(Qt::red));
    EXPECT_EQ(TextColor(Find<QLineEdit>("switchToNthLineEdit")), QColor(Qt::red));
    WaitForTick([this] { return Find<QWidget>("statusBar")->property("text").toString().contains("found"); });
    EXPECT_TRUE(GetSwitchConfig().switchKeys.empty());
    EXPECT_EQ(GetSwitchConfig().switchToNthKey.code, 0);
    window->close();
    EXPECT_EQ(Store().value("switchKeys").toString(), QStringLiteral("Q, nosuchkey"));
    EXPECT_EQ(Store().value("switchToNthKey").toString(), QString());
}

QString FieldText(const QWidget* field) {
    if (const auto* edit = qobject_cast<const QTextEdit*>(field)) {
        return edit->toPlainText();
    }
    return qobject_cast<const QLineEdit*>(field)->text();
}

// Replaces a field's text as the player does: from the keyboard, in the field.
void Retype(QWidget* field, const char* text) {
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, QLatin1String(text));
}

// The store used to get the texts as they stood at close: a red game program list came back as the
// default list, the player's own programs dropped, and a red key list came back red, switching
// nothing. Each field keeps what was last in force, whether the player left the red text or closed
// the window from within it.
TEST_F(MainWindowSettingsTest, RedTextAtCloseKeepsTheLastGoodEntryForTheNextStart) {
    const struct {
        const char* field;
        const char* good;
        const char* red;
        std::function<bool(const SwitchConfig&)> inForce;
    } cases[] = {
        {"switchKeysTextEdit", "Q, alt W", "Q, nosuchkey",
         [](const SwitchConfig& c) {
             return c.switchKeys ==
                    std::vector<KeyBinding>{{0x51, {}, false}, {0x57, {Modifier::Alt}, false}};
         }},
        {"switchToNthLineEdit", "shift 1", "F2",
         [](const SwitchConfig& c) {
             return c.switchToNthKey == KeyBinding{49, {Modifier::Shift}, false};
         }},
        {"pauseKeyLineEdit", "control F12", "MOUSEWHEEL",
         [](const SwitchConfig& c) {
             return c.pauseKey == KeyBinding{0x7B, {Modifier::Control}, false};
         }},
        {"gameProgramsLineEdit", "Wow.exe, MyGame.exe", "Wow.exe, C:\\EVE\\exefile.exe",
         [](const SwitchConfig& c) {
             return c.gamePrograms == std::vector<std::string>{"Wow.exe", "MyGame.exe"};
         }},

        {"switchBackKeysLineEdit", "MOUSEWHEELUP, B", "B, nosuchkey",
         [](const SwitchConfig& c) {
             return c.switchBackKeys.size() == 2 && c.switchBackKeys[0].turn == WheelTurn::Up &&
                    c.switchBackKeys[1] == KeyBinding{0x42, {}, false};
         }},
        {"lastWindowKeyLineEdit", "control TAB", "TAB, Q",
         [](const SwitchConfig& c) {
             return c.lastWindowKey == KeyBinding{0x09, {Modifier::Control}, false};
         }},
        {"skipKeyLineEdit", "control F11", "control F111",
         [](const SwitchConfig& c) {
             return c.skipKey == KeyBinding{0x7A, {Modifier::Control}, false};
         }},
        {"arrangeKeyLineEdit", "control F10", "control",
         [](const SwitchConfig& c) {
             return c.arrangeKey == KeyBinding{0x79, {Modifier::Control}, false};
         }},
        {"cycleGroupsTextEdit", "1-3: F5 / shift F5", "1-3 F5",
         [](const SwitchConfig& c) {
             return c.cycleGroups.size() == 1 &&
                    c.cycleGroups[0].numbers == std::vector<std::int32_t>{1, 2, 3};
         }},
    };
    for (const auto& c : cases) {
        for (const bool leftRed : {true, false}) {
            SCOPED_TRACE(std::string(c.field) + (leftRed ? ", left red" : ", closed from within"));
            Store().clear();
            Open();
            window->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
            auto* field = Find<QWidget>(c.field);
            auto* elsewhere = Find<QWidget>("moveMouseCheckBox");
            Retype(field, c.good);
            elsewhere->setFocus();
            WaitForTick([&c] { return c.inForce(GetSwitchConfig()); });
            Retype(field, c.red);
            ASSERT_EQ(TextColor(field), QColor(Qt::red));
            if (leftRed) {
                elsewhere->setFocus();
            }
            window->close();
            window.reset();
            SetSwitchConfig(SwitchConfig{});

            Open();
            EXPECT_EQ(FieldText(Find<QWidget>(c.field)).toStdString(), c.good);
            EXPECT_EQ(TextColor(Find<QWidget>(c.field)), QColor(Qt::black));
            WaitForTick([&c] { return c.inForce(GetSwitchConfig()); });
            window.reset();
        }
    }
}

// Closing the window from the keyboard leaves no field first: a valid text there is the player's
// last entry all the same.
TEST_F(MainWindowSettingsTest, ValidTextNotYetLeftIsStoredAtClose) {
    Open();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    Retype(Find<QWidget>("gameProgramsLineEdit"), "MyGame.exe");
    window->close();
    EXPECT_EQ(ReadStoredSettings(Store())["gamePrograms"].toString().toStdString(), "MyGame.exe");
}

// Typing "ctrl SPACE" passes through "c", which names the C key: published at a tick, C would
// switch windows (and "c" as the pause key would pause them) while the player is still typing.
TEST_F(MainWindowSettingsTest, HalfTypedKeyTextNeverTakesEffect) {
    Open();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    auto* keys = Find<QTextEdit>("switchKeysTextEdit");
    auto* pause = Find<QLineEdit>("pauseKeyLineEdit");
    const std::vector<std::int32_t> defaultKeys{7, 32};
    const auto keyCodes = [] {
        std::vector<std::int32_t> codes;
        for (const KeyBinding& binding : GetSwitchConfig().switchKeys) {
            codes.push_back(binding.code);
        }
        return codes;
    };

    Retype(keys, "c");
    QTest::qWait(250);  // a tick
    EXPECT_EQ(keyCodes(), defaultKeys) << "the C of a half-typed entry";
    QTest::keyClicks(keys, "trl SPACE");
    QTest::qWait(250);
    EXPECT_EQ(keyCodes(), defaultKeys);
    QTest::keyClick(keys, Qt::Key_Return);
    WaitForTick([] { return GetSwitchConfig().switchKeys.size() == 1; });
    EXPECT_EQ(GetSwitchConfig().switchKeys[0], (KeyBinding{32, {Modifier::Control}, false}));

    Retype(pause, "c");
    QTest::qWait(250);
    EXPECT_EQ(GetSwitchConfig().pauseKey.code, 0x91) << "C as the pause key";
    QTest::keyClicks(pause, "trl F12");
    QTest::qWait(250);
    EXPECT_EQ(GetSwitchConfig().pauseKey.code, 0x91);
    keys->setFocus();  // leaving the field takes its text
    WaitForTick([] { return GetSwitchConfig().pauseKey.code == 0x7B; });
    EXPECT_EQ(GetSwitchConfig().pauseKey.modifiers, std::set<Modifier>{Modifier::Control});
}

TEST_F(MainWindowSettingsTest, RedTextNamesItsProblemAndKeepsTheLastValidValue) {
    Open();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    auto* nth = Find<QLineEdit>("switchToNthLineEdit");
    nth->setFocus();
    QTest::keyClick(nth, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(nth, "ctlr F1");
    EXPECT_EQ(TextColor(nth), QColor(Qt::red));
    EXPECT_EQ(nth->toolTip(), QStringLiteral("Unknown key name \"ctlr\""));
    QTest::keyClick(nth, Qt::Key_Return);
    WaitForTick([this] {
        return Find<QLabel>("statusBar")
            ->text()
            .contains(QStringLiteral("Switch to window number N: Unknown key name &quot;ctlr&quot;"));
    });
    EXPECT_EQ(GetSwitchConfig().switchToNthKey, ParseKeyBindingList(kFirstRunNthKey).bindings.front());

    QTest::keyClick(nth, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(nth, "Shift+Ctrl+F1");  // as players and the guides write it
    EXPECT_EQ(TextColor(nth), QColor(Qt::black));
    EXPECT_TRUE(nth->toolTip().isEmpty());
    QTest::keyClick(nth, Qt::Key_Return);
    WaitForTick([this] { return !Find<QLabel>("statusBar")->text().contains(QStringLiteral("Unknown")); });
    EXPECT_EQ(GetSwitchConfig().switchToNthKey,
              (KeyBinding{112, {Modifier::Shift, Modifier::Control}, false}));
}

// The groups' box names the line that it refuses, and the groups in use stay until it is whole.
TEST_F(MainWindowSettingsTest, RedCycleGroupsNameTheirLineAndKeepTheGroupsInUse) {
    Open();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    auto* groups = Find<QTextEdit>("cycleGroupsTextEdit");
    groups->setPlainText("1-3: F5 / shift F5");
    groups->setFocus();
    QTest::keyClick(groups, Qt::Key_Return);
    WaitForTick([] { return GetSwitchConfig().cycleGroups.size() == 1; });
    groups->setPlainText("1-3: F5 / shift F5\n4,5: F6\n6-: F7");
    EXPECT_EQ(TextColor(groups), QColor(Qt::red));
    EXPECT_EQ(groups->toolTip(), QStringLiteral("Line 3: \"6-\" is no window number"));
    groups->moveCursor(QTextCursor::End);
    QTest::keyClick(groups, Qt::Key_Return);
    WaitForTick([this] {
        return Find<QLabel>("statusBar")
            ->text()
            .contains(QStringLiteral("Cycle groups: Line 3: &quot;6-&quot;"));
    });
    EXPECT_EQ(GetSwitchConfig().cycleGroups.size(), 1u);
}

TEST_F(MainWindowSettingsTest, TypedNthChordIsAcceptedOnlyForF1OrOne) {
    Open();
    auto* nth = Find<QLineEdit>("switchToNthLineEdit");
    nth->setText("F2");
    EXPECT_EQ(TextColor(nth), QColor(Qt::red));
    nth->setText("whatever 1");
    EXPECT_EQ(TextColor(nth), QColor(Qt::black));
    QMetaObject::invokeMethod(nth, "editingFinished");
    WaitForTick([] { return GetSwitchConfig().switchToNthKey.whatever; });
    EXPECT_EQ(GetSwitchConfig().switchToNthKey.code, 49);
}

// Qt reads "switchKeys=SPACE, Q", as a player writes it by hand in the store file, as a list of
// two texts; it must load as the text it was, and be saved back as text.
TEST_F(MainWindowSettingsTest, HandEditedKeyListIsLost) {
    QFile file(Store().fileName());
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[General]\nswitchKeys=SPACE, Q\n");
    file.close();
    Open();
    auto* keys = Find<QTextEdit>("switchKeysTextEdit");
    EXPECT_EQ(keys->toPlainText(), QStringLiteral("SPACE, Q"));
    EXPECT_EQ(TextColor(keys), QColor(Qt::black));
    WaitForTick([] { return GetSwitchConfig().switchKeys.size() == 2; });
    window->close();
    const QVariant saved = Store().value("switchKeys");
    EXPECT_EQ(saved.userType(), QMetaType::QString);
    EXPECT_EQ(saved.toString(), QStringLiteral("SPACE, Q"));
}

// A rejected list pasted with a colour of its own used to show in that colour instead of red.
TEST_F(MainWindowSettingsTest, PastedFormattingHidesTheRedVerdict) {
    Open();
    auto* keys = Find<QTextEdit>("switchKeysTextEdit");
    keys->clear();
    auto* pasted = new QMimeData();
    pasted->setHtml(QStringLiteral("<span style=\"color:#000000; font-weight:700\">Q, nosuchkey</span>"));
    pasted->setText(QStringLiteral("Q, nosuchkey"));
    QApplication::clipboard()->setMimeData(pasted);
    keys->paste();
    EXPECT_EQ(keys->toPlainText(), QStringLiteral("Q, nosuchkey"));
    EXPECT_EQ(TextColor(keys), QColor(Qt::red));
    for (QTextBlock block = keys->document()->begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            EXPECT_FALSE(fragment.fragment().charFormat().hasProperty(QTextFormat::ForegroundBrush));
        }
    }
}

// The store could not be written, and the player's changes were lost without a word; as root,
// Qt even replaced a read-only store file, mode and all.
class SettingsNotSavedTest : public MainWindowSettingsTest {
protected:
    // Closes the window and answers the one box that may come up; returns its title and text.
    QStringList CloseAndAnswer() {
        QStringList seen;
        // Runs in the box's own event loop; stopped with this call when no box came up.
        QTimer answer;
        answer.setSingleShot(true);
        QObject::connect(&answer, &QTimer::timeout, [&seen] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                seen << box->windowTitle() << box->text();
                box->button(QMessageBox::Ok)->click();
            }
        });
        answer.start(0);
        window->close();
        return seen;
    }
};

TEST_F(SettingsNotSavedTest, SettingsSilentlyNotSaved) {
    const QString readOnlyFile = Store().fileName();
    {
        QFile file(readOnlyFile);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[General]\nswitchMethod=1\n");
    }
    const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    ASSERT_TRUE(QFile::setPermissions(readOnlyFile, readOnly));
    Open();
    Find<QComboBox>("switchMethodComboBox")->setCurrentIndex(2);
    QStringList seen = CloseAndAnswer();
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[0], QStringLiteral("Settings not saved"));
    EXPECT_TRUE(seen[1].contains(QDir::toNativeSeparators(readOnlyFile))) << seen[1].toStdString();
    window.reset();                    // the store must not write on its way out either
    constexpr int kModeBits = 0x7077;  // owner, group and others; not what the current user may do
    EXPECT_EQ(QFileInfo(readOnlyFile).permissions() & kModeBits, readOnly);
    QFile file(readOnlyFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("[General]\nswitchMethod=1\n"));

    // A folder that cannot be made: a plain file stands where it would be.
    const QString blocker = storeFolder.filePath(QStringLiteral("blocker"));
    QFile(blocker).open(QIODevice::WriteOnly);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, blocker + QStringLiteral("/config"));
    Open();
    EXPECT_TRUE(CloseAndAnswer().isEmpty());  // unchanged: the next start shows the same defaults
    Open();
    Find<QCheckBox>("moveMouseCheckBox")->setChecked(true);
    seen = CloseAndAnswer();
    ASSERT_EQ(seen.size(), 2);
    EXPECT_TRUE(seen[1].contains(QDir::toNativeSeparators(Store().fileName()))) << seen[1].toStdString();
}

// A store kept read-only on purpose, as a file or as a link to one, brought up the box at every
// close, though nothing the player left was lost.
TEST_F(SettingsNotSavedTest, ReadOnlyStoreClosedUnchangedCriesWolf) {
    const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    const QString kept = storeFolder.filePath(QStringLiteral("kept.conf"));
    {
        QFile file(kept);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[General]\nswitchMethod=1\nmoveMouse=true\n");
    }
    ASSERT_TRUE(QFile::setPermissions(kept, readOnly));
    for (const bool link : {false, true}) {
        SCOPED_TRACE(link ? "a link to a read-only file" : "a read-only file");
        const QString storeFile = Store().fileName();
        QFile::remove(storeFile);
        ASSERT_TRUE(link ? QFile::link(kept, storeFile) : QFile::copy(kept, storeFile));
        ASSERT_TRUE(QFile::setPermissions(storeFile, readOnly));
        Open();
        EXPECT_EQ(Find<QComboBox>("switchMethodComboBox")->currentIndex(), 1);
        EXPECT_TRUE(CloseAndAnswer().isEmpty());

        Open();
        Find<QCheckBox>("moveMouseCheckBox")->setChecked(false);
        const QStringList seen = CloseAndAnswer();
        ASSERT_EQ(seen.size(), 2);
        EXPECT_EQ(seen[0], QStringLiteral("Settings not saved"));
        window.reset();
    }
    QFile file(kept);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("[General]\nswitchMethod=1\nmoveMouse=true\n"));
}

// Qt keeps the first error a store met: one that loaded with a format error (a hand-written line
// without "=") still reported it after a failed write, and the loss went unsaid.
TEST_F(SettingsNotSavedTest, FormatErrorHidesAFailedWrite) {
    const QString folder = storeFolder.filePath(QStringLiteral("config"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
    ASSERT_TRUE(QDir().mkpath(folder));
    {
        QFile file(Store().fileName());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[General]\nswitchMethod=1\nmy favourite keys\n");
    }
    Open();
    ASSERT_EQ(Find<QComboBox>("switchMethodComboBox")->currentIndex(), 1);
    Find<QComboBox>("switchMethodComboBox")->setCurrentIndex(2);
    // Now the store cannot be written, even by root: a plain file stands where its folder was.
    ASSERT_TRUE(QDir().rename(folder, folder + QStringLiteral(".moved")));
    ASSERT_TRUE(QFile(folder).open(QIODevice::WriteOnly));
    const QStringList seen = CloseAndAnswer();
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[0], QStringLiteral("Settings not saved"));
}

// The store used to be read back from a copy in the temporary folder, whose failure went unseen: a
// full or missing temporary folder read as an empty store, and every close of a changed window
// said "Settings not saved" about a file that was written.
TEST_F(SettingsNotSavedTest, UnusableTemporaryFolderDoesNotCryWolf) {
    // No temporary folder can be made (a plain file stands where it would be), and no copy can be
    // written where one would go instead (a folder of its name stands there).
    const QString notAFolder = storeFolder.filePath(QStringLiteral("tmp"));
    ASSERT_TRUE(QFile(notAFolder).open(QIODevice::WriteOnly));
    const QString workFolder = storeFolder.filePath(QStringLiteral("work"));
    ASSERT_TRUE(QDir().mkpath(workFolder + QStringLiteral("/store.conf")));
    const QByteArray tmpdir = qgetenv("TMPDIR");
    const QString currentFolder = QDir::currentPath();
    qputenv("TMPDIR", notAFolder.toLocal8Bit());
    QDir::setCurrent(workFolder);
    Open();
    Find<QCheckBox>("moveMouseCheckBox")->setChecked(true);
    const QStringList seen = CloseAndAnswer();
    QDir::setCurrent(currentFolder);
    tmpdir.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", tmpdir);
    EXPECT_TRUE(seen.isEmpty()) << seen.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(ReadStoredSettings(Store())["moveMouse"].toBool());
    EXPECT_TRUE(QDir(QFileInfo(Store().fileName()).path())
                    .entryList({QStringLiteral("*read-back*")}, QDir::Hidden | QDir::Files)
                    .isEmpty())
        << "nothing of the read-back is left beside the store";
}

TEST_F(SettingsNotSavedTest, AWrittenStoreShowsNoBox) {
    Open();
    EXPECT_TRUE(CloseAndAnswer().isEmpty());
    // and the version and the window's place
    EXPECT_EQ(Store().allKeys().size(), static_cast<int>(SettingsTable().size()) + 2);
}

// The store gets the pause key in force, not the red text in the field: comparing the store with
// the field's text would take that for a lost write.
TEST_F(SettingsNotSavedTest, RedPauseKeyAtCloseShowsNoBox) {
    Open();
    Find<QLineEdit>("pauseKeyLineEdit")->setText("nosuchkey");
    EXPECT_TRUE(CloseAndAnswer().isEmpty());
    EXPECT_EQ(Store().value("pauseKey").toString(), QStringLiteral("SCROLLLOCK"));
}

// The team is kept only while there is one: "Screen order" numbers, or a main place. With them,
// a restart gives number 3 back to its window although it now holds the main place, at the top.
TEST_F(MainWindowSettingsTest, ARestartFindsTheTeamInTheStore) {
    for (const platform::WindowHandle client : {0x10, 0x20, 0x30}) {
        desktop
            .AddWindow(client, "GxWindowClass",
                       {static_cast<int>(client) * 20, 500, static_cast<int>(client) * 20 + 300, 700})
            .process = desktop.AddProcess("C:\\Games\\Wow.exe");
    }
    desktop.SetForeground(0x10);
    Open();
    QTest::qWait(250);
    window->close();
    EXPECT_FALSE(Store().contains("team")) << "nothing to keep at the defaults";

    Store().setValue("windowOrder", 1);
    Store().setValue("layout", 1);
    Store().setValue("swapOnSwitch", true);
    window.reset();
    ForgetEngineState();
    Open();
    WaitForTick([] { return MainPlaceWindow() == 0x10u; });
    ASSERT_EQ(NumberedGameWindows(WindowOrder::ByPlace), (GameWindowList{0x10, 0x20, 0x30}));
    RequestSwitching(0x30, 0);
    desktop.RunQueuedThreads();
    ASSERT_EQ(MainPlaceWindow(), 0x30u);
    window->close();
    EXPECT_EQ(Store().value("team").toStringList().size(), 3);

    window.reset();
    ForgetEngineState();
    Open();
    WaitForTick([] { return KeptScreenNumbers(); });
    EXPECT_EQ(NumberedGameWindows(WindowOrder::ByPlace), (GameWindowList{0x10, 0x20, 0x30}));
    WaitForTick([] { return MainPlaceWindow() != 0; });
    EXPECT_EQ(MainPlaceWindow(), 0x30u);
}

// The main place's aspect comes back to the bit, since the windows were fitted to it; an entry
// without one (as the program wrote before it kept the aspect) still reads, a broken one does not.
TEST_F(MainWindowSettingsTest, TheTeamsAspectComesBackExactly) {
    const double aspect = 1280.0 / 721.0;
    QSettings store = Store();
    WriteTeam(store, Team{{10, 111, 1, false, 0}, {20, 222, 2, true, aspect}});
    const Team read = ReadTeam(store);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].aspect, 0.0);
    EXPECT_TRUE(read[1].main);
    EXPECT_EQ(read[1].aspect, aspect);

    store.setValue("team", QStringList{"10/111/1/0", "20/222/2/1/wide", "30/333/3/0/-1", "40/444/4/1/nan"});
    const Team older = ReadTeam(store);
    ASSERT_EQ(older.size(), 1u);
    EXPECT_EQ(older[0].process, 10u);
}

TEST_F(MainWindowSettingsTest, TheWindowStartsMinimisedOnlyWhenThePlayerChoseSo) {
    for (const bool minimised : {false, true}) {
        Store().setValue("startMinimised", minimised);
        MainWindow& started = Open();
        started.showAsStarted();
        EXPECT_EQ(started.isMinimized(), minimised);
        EXPECT_TRUE(started.isVisible());
    }
}

}  // namespace
