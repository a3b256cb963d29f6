#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPalette>
#include <QTextEdit>

#include "main_window_fixture.h"

namespace {

using MainWindowSettingsTest = MainWindowTest;

// Linux desktops take Ctrl+Alt+F-keys for themselves; Windows leaves them to programs.
#ifdef _WIN32
const QString kFirstRunNthKey = QStringLiteral("alt control F1");
#else
const QString kFirstRunNthKey = QStringLiteral("shift control F1");
#endif

QColor TextColor(const QWidget* widget) {
    return widget->palette().color(QPalette::Text);
}

TEST_F(MainWindowSettingsTest, FirstRunShowsTheDefaultsAndTheFirstCloseStoresAllSixKeys) {
    Open();
    EXPECT_TRUE(Find<QCheckBox>("switchByClickModCheckBox")->isChecked());
    EXPECT_FALSE(Find<QCheckBox>("moveMouseCheckBox")->isChecked());
    EXPECT_EQ(Find<QTextEdit>("switchKeysTextEdit")->toPlainText(), QStringLiteral("MOUSEWHEEL\nSPACE\n"));
    EXPECT_EQ(Find<QComboBox>("switchMethodComboBox")->currentText(), QStringLiteral("Slow"));
    EXPECT_EQ(Find<QLineEdit>("switchToNthLineEdit")->text(), kFirstRunNthKey);
    EXPECT_EQ(TextColor(Find<QTextEdit>("switchKeysTextEdit")), QColor(Qt::black));
    EXPECT_TRUE(Store().allKeys().isEmpty());  // nothing is written before the close

    window->close();
    QSettings store = Store();
    EXPECT_EQ(store.allKeys().size(), 6);
    EXPECT_EQ(store.value("switchClickWithMod").toBool(), true);
    EXPECT_EQ(store.value("moveMouse").toBool(), false);
    EXPECT_EQ(store.value("switchKeys").toString(), QStringLiteral("MOUSEWHEEL\nSPACE\n"));
    EXPECT_EQ(store.value("switchMethod").toInt(), 4);
    EXPECT_EQ(store.value("switchToNthKey").toString(), kFirstRunNthKey);
    EXPECT_EQ(store.value("lastVersion_TW").toString(), QStringLiteral("1.2d"));
}

TEST_F(MainWindowSettingsTest, StoredSettingsComeBackIntoTheWidgets) {
    {
        QSettings store = Store();
        store.setValue("switchClickWithMod", false);
        store.setValue("moveMouse", true);
        store.setValue("switchKeys", "Q, alt W");
        store.setValue("switchMethod", 1);
        store.setValue("switchToNthKey", "shift 1");
    }
    Open();
    EXPECT_FALSE(Find<QCheckBox>("switchByClickModCheckBox")->isChecked());
    EXPECT_TRUE(Find<QCheckBox>("moveMouseCheckBox")->isChecked());
    EXPECT_EQ(Find<QTextEdit>("switchKeysTextEdit")->toPlainText(), QStringLiteral("Q, alt W"));
    EXPECT_EQ(Find<QComboBox>("switchMethodComboBox")->currentText(), QStringLiteral("Fast 2"));
    WaitForTick([] { return GetSwitchConfig().switchToNthKey.code == 49; });
    const SwitchConfig published = GetSwitchConfig();
    EXPECT_EQ(published.switchKeys.size(), 2u);
    EXPECT_TRUE(published.moveMouse);
    EXPECT_EQ(published.switchMethod, SwitchMethod::Fast2);
}

TEST_F(MainWindowSettingsTest, MethodOutOfRangeSelectsNothingAndIsPublishedAndSavedAsMinusOne) {
    Store().setValue("switchMethod", 7);
    Open();
    EXPECT_EQ(Find<QComboBox>("switchMethodComboBox")->currentIndex(), -1);
    WaitForTick([] { return static_cast<int>(GetSwitchConfig().switchMethod) == -1; });
    window->close();
    EXPECT_EQ(Store().value("switchMethod").toInt(), -1);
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

TEST_F(MainWindowSettingsTest, RejectedTextsAreRedStoredAsTypedAndRedAgainAtTheNextStart) {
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

TEST_F(MainWindowSettingsTest, TypingARedTextKeepsTheLastAcceptedListInForce) {
    Open();
    auto* keys = Find<QTextEdit>("switchKeysTextEdit");
    keys->setPlainText("Q");
    WaitForTick([] { return GetSwitchConfig().switchKeys.size() == 1; });
    for (const char* typing : {"Q, ", "Q, al", "Q, alt"}) {  // the red states on the way to "Q, alt W"
        keys->setPlainText(typing);
        EXPECT_EQ(TextColor(keys), QColor(Qt::red)) << typing;
    }
    EXPECT_EQ(TextColor(keys), QColor(Qt::red));
    keys->setPlainText("");
    EXPECT_EQ(TextColor(keys), QColor(Qt::red));
    QTest::qWait(250);
    ASSERT_EQ(GetSwitchConfig().switchKeys.size(), 1u);
    EXPECT_EQ(GetSwitchConfig().switchKeys[0].code, 81);
    keys->setPlainText("Q, alt W");
    EXPECT_EQ(TextColor(keys), QColor(Qt::black));
    WaitForTick([] { return GetSwitchConfig().switchKeys.size() == 2; });
}

TEST_F(MainWindowSettingsTest, TypedNthChordIsAcceptedOnlyForF1OrOne) {
    Open();
    auto* nth = Find<QLineEdit>("switchToNthLineEdit");
    nth->setText("F2");
    EXPECT_EQ(TextColor(nth), QColor(Qt::red));
    nth->setText("whatever 1");
    EXPECT_EQ(TextColor(nth), QColor(Qt::black));
    WaitForTick([] { return GetSwitchConfig().switchToNthKey.whatever; });
    EXPECT_EQ(GetSwitchConfig().switchToNthKey.code, 49);
}

}  // namespace
