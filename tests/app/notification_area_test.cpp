// The notification area's menu: each command does what the window's own control or the pause key
// does. Offscreen there is no notification area; the menu is made and used as the icon would.

#include <QAction>
#include <QCheckBox>
#include <QLabel>

#include "app/notification_area.h"
#include "app/stored_settings.h"
#include "input/pause_key.h"
#include "main_window_fixture.h"
#include "switching/players_hand.h"

namespace {

class NotificationAreaTest : public MainWindowTest {
protected:
    // As the player opens it.
    QAction* Command(NotificationAreaMenu& menu, const char* text) {
        emit menu.aboutToShow();
        for (QAction* action : menu.actions()) {
            if (action->text() == QLatin1String(text)) {
                return action;
            }
        }
        ADD_FAILURE() << "no " << text;
        return nullptr;
    }
};

TEST_F(NotificationAreaTest, ThereIsNoIconWhereTheDesktopHasNoNotificationArea) {
    EXPECT_EQ(ShowNotificationAreaIcon(Open(), QIcon()), nullptr);
}

TEST_F(NotificationAreaTest, PauseTogglesThePauseKeysStateAndTheStatusLineTellsIt) {
    MainWindow& opened = Open();
    NotificationAreaMenu menu(opened);
    QAction* pause = Command(menu, "Pause");
    ASSERT_TRUE(pause->isEnabled());
    EXPECT_FALSE(pause->isChecked());
    pause->trigger();
    EXPECT_TRUE(SwitchingPaused());
    auto* status = Find<QLabel>("statusBar");
    WaitForTick([&] { return status->text().contains("Switching paused (press SCROLLLOCK to resume)."); });
    EXPECT_TRUE(Command(menu, "Pause")->isChecked());
    pause->trigger();
    EXPECT_FALSE(SwitchingPaused());
    EXPECT_FALSE(Command(menu, "Pause")->isChecked());
}

// No pause key: a pause from the menu would leave the status line without a way to name.
TEST_F(NotificationAreaTest, PauseAndArrangeNowNeedWhatTheWindowsControlsNeed) {
    Store().setValue("pauseKey", "");
    MainWindow& opened = Open();
    NotificationAreaMenu menu(opened);
    EXPECT_FALSE(Command(menu, "Pause")->isEnabled());
    EXPECT_FALSE(Command(menu, "Arrange now")->isEnabled()) << "with Leave them";
    window.reset();
    Store().setValue("layout", 2);  // Grid
    MainWindow& arranging = Open();
    NotificationAreaMenu again(arranging);
    EXPECT_TRUE(Command(again, "Arrange now")->isEnabled());
}

// A window the player dragged away stays there, until Arrange now puts it back.
TEST_F(NotificationAreaTest, ArrangeNowPutsBackAWindowMovedByHand) {
    for (const platform::WindowHandle client : {0x10, 0x20}) {
        desktop.AddWindow(client, "GxWindowClass", {0, 0, 300, 200});
    }
    desktop.SetForeground(0x10);
    Store().setValue("layout", 2);  // Grid
    MainWindow& opened = Open();
    const platform::Rect place{0, 0, 300, 200};
    WaitForTick([&] { return !(desktop.WindowRect(0x20) == place); });
    const platform::Rect arranged = desktop.WindowRect(0x20);
    desktop.SetForeground(0x20);
    NoteMouseButton(wm::LButtonDown);
    desktop.MoveByHand(0x20, place);
    NoteMouseButton(wm::LButtonUp);
    desktop.SendWindowChange(0x20);
    for (int tick = 0; tick < 3; ++tick) {
        WaitForTick([] { return true; });
    }
    ASSERT_TRUE(desktop.WindowRect(0x20) == place);
    NotificationAreaMenu menu(opened);
    Command(menu, "Arrange now")->trigger();
    WaitForTick([&] { return desktop.WindowRect(0x20) == arranged; });
}

TEST_F(NotificationAreaTest, ShowBringsTheWindowBackAndQuitClosesItAsClosingDoes) {
    MainWindow& opened = Open();
    opened.showMinimized();
    NotificationAreaMenu menu(opened);
    Command(menu, "Show")->trigger();
    EXPECT_FALSE(opened.isMinimized());
    EXPECT_TRUE(opened.isVisible());
    Find<QCheckBox>("moveMouseCheckBox")->setChecked(true);
    Command(menu, "Quit")->trigger();
    EXPECT_FALSE(opened.isVisible());
    EXPECT_TRUE(ReadStoredSettings(Store())["moveMouse"].toBool()) << "saved as at a close";
}

}  // namespace
