#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimerEvent>
#include <algorithm>
#include <functional>

#include "input/hooks.h"
#include "main_window_fixture.h"
#include "platform/os_codes.h"
#include "switching/players_hand.h"
#include "switching/window_arrangement.h"

namespace {

using MainWindowTickTest = MainWindowTest;

TEST_F(MainWindowTickTest, CheckBoxChangeReachesTheEngineWithinOneTick) {
    Open();
    // Waits for the default true to be published, so that the false awaited below can come only
    // from the unticked box.
    WaitForTick([] { return GetSwitchConfig().switchClickWithMod; });
    Find<QCheckBox>("moveMouseCheckBox")->setChecked(true);
    Find<QCheckBox>("switchByClickModCheckBox")->setChecked(false);
    QElapsedTimer elapsed;
    elapsed.start();
    WaitForTick([] { return GetSwitchConfig().moveMouse && !GetSwitchConfig().switchClickWithMod; });
    // A tick comes about every 200 ms (five fit in the 1000 ms wait of the badge test), so 400
    // leaves one period to spare.
    EXPECT_LT(elapsed.elapsed(), 400);
}

TEST_F(MainWindowTickTest, StatusTextCountsTheGameWindowsAtEveryTick) {
    desktop.AddWindow(0x10, "GxWindowClass");
    desktop.AddWindow(0x20, "triuiScreen");
    desktop.AddWindow(0x30, "SomeEditor");
    Open();
    auto* status = Find<QLabel>("statusBar");
    // Opening the window runs no tick, so the label still holds its placeholder, and a change of
    // that text marks the first tick.
    EXPECT_EQ(status->text(), QStringLiteral("TextLabel"));
    const QString links =
        "<a href='https://morvantile.net/tarnwhistle/starting.html'>Starting Guide</a>, "
        "<a href='https://morvantile.net/tarnwhistle/switching.html'>Switching Guide</a><BR>";
    WaitForTick([&] { return status->text() != QStringLiteral("TextLabel"); });
    EXPECT_EQ(status->text(), links + "<font color=black>WoW instances found: 2.</font>");
    desktop.AddWindow(0x40, "GxWindowClassD3d");
    // The windows 0x10, 0x20 and 0x40 make three; 0x30 has a class that does not count, which is
    // why the count below falls to 0 while it is still there.
    WaitForTick([&] { return status->text().contains("found: 3."); });
    desktop.RemoveWindow(0x10);
    desktop.RemoveWindow(0x20);
    desktop.RemoveWindow(0x40);
    WaitForTick([&] { return status->text().endsWith("found: 0.</font>"); });
}

// A tick that changes nothing writes nothing: the line keeps what the test put there, and the
// engine keeps the very record it was given. A count, a setting and a red field do reach them.
TEST_F(MainWindowTickTest, TicksWriteTheStatusAndPublishTheSettingsOnlyWhenSomethingChanged) {
    desktop.AddWindow(0x10, "GxWindowClass");
    Open();
    auto* status = Find<QLabel>("statusBar");
    WaitForTick([&] { return status->text().contains("found: 1."); });
    // Holding the pointer keeps this record alive, so no later record can get its address and
    // comparing pointers really tells whether a new one was published.
    const std::shared_ptr<const SwitchConfig> published = SharedSwitchConfig();
    const QString untouched = QStringLiteral("written by the test");
    status->setText(untouched);
    // Any id but 0: the window's layout takes timer events of id 0 as its own idle timer's.
    QTimerEvent tick(0x7FFFFFFF);
    // sendEvent returns after the window has handled the event, so each result can be checked at
    // once. No event loop runs from here to the end of the test, so the window's own timer adds no
    // ticks.
    const auto tickNow = [&] { QCoreApplication::sendEvent(window.get(), &tick); };
    for (int i = 0; i < 3; ++i) {
        tickNow();
    }
    EXPECT_EQ(status->text(), untouched);
    EXPECT_EQ(SharedSwitchConfig(), published);

    desktop.AddWindow(0x20, "GxWindowClass");
    tickNow();
    EXPECT_TRUE(status->text().endsWith("found: 2.</font>")) << status->text().toStdString();
    // Flips the published value instead of setting a fixed one, so this is a change whatever the
    // default is.
    Find<QCheckBox>("moveMouseCheckBox")->setChecked(!published->moveMouse);
    tickNow();
    EXPECT_NE(SharedSwitchConfig(), published);
    EXPECT_EQ(SharedSwitchConfig()->moveMouse, !published->moveMouse);

    status->setText(untouched);
    // setText does not emit editingFinished, so the entry counts as unfinished; its error must
    // reach the status line all the same.
    Find<QLineEdit>("pauseKeyLineEdit")->setText(QStringLiteral("ctlr"));
    tickNow();
    EXPECT_TRUE(status->text().contains("Unknown key name")) << status->text().toStdString();

    // Every kind of setting reaches the engine at the next tick: a list, another box, a field
    // whose entry is done.
    struct Change {
        const char* what;
        std::function<void()> make;
        std::function<bool(const SwitchConfig&)> arrived;
    };
    // The changes add up in one window, and each picks a value other than the default. The layout
    // comes before the swap because the swap box starts out disabled with the default layout.
    const Change changes[] = {
        {"method", [&] { Find<QComboBox>("switchMethodComboBox")->setCurrentIndex(0); },
         [](const SwitchConfig& c) { return c.switchMethod == SwitchMethod::Fast1; }},
        {"order", [&] { Find<QComboBox>("windowOrderComboBox")->setCurrentIndex(1); },
         [](const SwitchConfig& c) { return c.windowOrder == WindowOrder::ByPlace; }},
        {"layout", [&] { Find<QComboBox>("layoutComboBox")->setCurrentIndex(2); },
         [](const SwitchConfig& c) { return c.layout == Layout::Grid; }},
        {"swap", [&] { Find<QCheckBox>("swapOnSwitchCheckBox")->setChecked(true); },
         [](const SwitchConfig& c) { return c.swapOnSwitch; }},
        {"programs",
         [&] {
             auto* field = Find<QLineEdit>("gameProgramsLineEdit");
             field->setText(QStringLiteral("Game.exe"));
             // A program list counts once its entry is done, and setText does not say so; the
             // signal is emitted by name in place of Return or a loss of focus.
             QMetaObject::invokeMethod(field, "editingFinished");
         },
         [](const SwitchConfig& c) { return c.gamePrograms == std::vector<std::string>{"Game.exe"}; }},
    };
    for (const Change& change : changes) {
        change.make();
        tickNow();
        EXPECT_TRUE(change.arrived(*SharedSwitchConfig())) << change.what;
    }
}

TEST_F(MainWindowTickTest, StatusTextWarnsAfterTheCountAboutWindowsWithHigherRights) {
    desktop.AddWindow(0x10, "GxWindowClass");
    desktop.AddWindow(0x20, "GxWindowClass").higherIntegrity = true;
    desktop.AddWindow(0x30, "GxWindowClass");
    Open();
    auto* status = Find<QLabel>("statusBar");
    WaitForTick([&] { return status->text().contains("found: 3."); });
    EXPECT_TRUE(status->text().endsWith(
        "<font color=black>WoW instances found: 3.</font> <font color=red>1 runs as administrator: start "
        "Tarnwhistle as administrator too.</font>"))
        << status->text().toStdString();
    // Adding the handle 0x30 again gives that window higher rights without raising the count, so
    // two of three now need the warning and its wording turns plural.
    desktop.AddWindow(0x30, "GxWindowClass").higherIntegrity = true;
    WaitForTick([&] { return status->text().contains("2 run as administrator: start Tarnwhistle"); });
    desktop.RemoveWindow(0x20);
    desktop.RemoveWindow(0x30);
    WaitForTick([&] { return status->text().endsWith("found: 1.</font>"); });
}

// A client the player maximised is left as it is, and the line says so rather than blaming the
// desktop; Arrange now restores it into the layout.
TEST_F(MainWindowTickTest, StatusTextNamesAMaximisedWindowThatTheLayoutLeavesAsItIs) {
    for (const platform::WindowHandle client : {0x10, 0x20, 0x30}) {
        desktop.AddWindow(client, "GxWindowClass");
    }
    desktop.SetForeground(0x10);
    Store().setValue("layout", 2);  // Grid
    Open();
    auto* status = Find<QLabel>("statusBar");
    WaitForTick([&] { return status->text().contains("found: 3."); });
    desktop.MaximiseByHand(0x20);
    desktop.SendWindowChange(0x20);
    WaitForTick([&] { return status->text().contains("1 maximised window left as it is."); });
    EXPECT_FALSE(status->text().contains("could not be arranged")) << status->text().toStdString();
    EXPECT_TRUE(desktop.IsZoomed(0x20));
    Find<QPushButton>("arrangeNowButton")->click();
    WaitForTick([&] { return !status->text().contains("maximised"); });
    EXPECT_FALSE(desktop.IsZoomed(0x20));
}

// The pause key as the player wrote it, from any window, and back to exactly the written text.
TEST_F(MainWindowTickTest, StatusTextSaysWhileSwitchingIsPausedAndHowToResume) {
    desktop.AddWindow(0x10, "GxWindowClass");
    // The foreground window is none of the game windows, so the key must work from elsewhere too.
    desktop.SetForeground(0x99);
    Store().setValue("pauseKey", "control scroll");
    InstallHooks();
    Open();
    auto* status = Find<QLabel>("statusBar");
    WaitForTick([&] { return status->text().contains("found: 1."); });
    const QString resumed = status->text();
    EXPECT_TRUE(resumed.endsWith("found: 1.</font>")) << resumed.toStdString();
    // Control stays down for both strokes of Scroll below: the first pauses, the second resumes.
    desktop.SetKeyDown(vk::Control);
    desktop.SendKey(wm::KeyDown, vk::Scroll);
    desktop.SendKey(wm::KeyUp, vk::Scroll);
    WaitForTick([&] { return status->text() != resumed; });
    EXPECT_EQ(status->text(), resumed +
                                  " <font color=#0050c0><b>Switching paused (press control scroll "
                                  "to resume).</b></font>");
    desktop.SendKey(wm::KeyDown, vk::Scroll);
    desktop.SendKey(wm::KeyUp, vk::Scroll);
    WaitForTick([&] { return status->text() == resumed; });
    RemoveHooks();
}

// On Windows the lock light tells the state: a light already on means paused from the start.
TEST_F(MainWindowTickTest, LockKeyWithItsLightOnStartsPaused) {
    desktop.SetKeyToggled(vk::Scroll);
    Open();
    // Checked without waiting: the paused state is taken from the light during Open, while the
    // status line shows it at a tick.
    EXPECT_TRUE(SwitchingPaused());
    auto* status = Find<QLabel>("statusBar");
    WaitForTick([&] { return status->text().contains("Switching paused (press SCROLLLOCK to resume)."); });
}

// Collects the titles of the visible badge windows. Qt promises no order for topLevelWidgets, so
// they are sorted to compare with a fixed list.
QStringList ShownBadges() {
    QStringList labels;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QStringLiteral("numberBadge") && widget->isVisible()) {
            labels << widget->windowTitle();
        }
    }
    labels.sort();
    return labels;
}

// Owned by its game window, which the system then keeps it just above, and never activated.
TEST_F(MainWindowTickTest, ABadgeIsOwnedByItsWindowAndInert) {
    desktop.AddWindow(0x10, "GxWindowClass");
    Store().setValue("showNumbers", true);
    Open();
    WaitForTick([] { return ShownBadges() == QStringList({"1"}); });
    const auto calls = desktop.CallsTo({"SetWindowLongPtrA"});
    ASSERT_EQ(calls.size(), 2u);
    const std::string badge = calls[0].substr(calls[0].find('(') + 1, calls[0].find(',') - calls[0].find('(') - 1);
    EXPECT_EQ(calls[0], "SetWindowLongPtrA(" + badge + ", -20, " + std::to_string(0x080000a0) + ")");
    EXPECT_EQ(calls[1], "SetWindowLongPtrA(" + badge + ", -8, 16)");
}

TEST_F(MainWindowTickTest, BadgesSayPausedWhileSwitchingIsPaused) {
    desktop.AddWindow(0x10, "GxWindowClass");
    desktop.SetKeyToggled(vk::Scroll);  // the pause key's light on: paused from the start
    Store().setValue("showNumbers", true);
    Open();
    WaitForTick([] { return ShownBadges() == QStringList({"1 paused"}); });
}

// A window manager may minimise a badge with its game (openbox minimises a transient window with
// its owner), and Qt keeps the window manager's word. Shown again once the game is restored, the
// badge must not be minimised: openbox would minimise its group, the game just restored with it.
TEST_F(MainWindowTickTest, ABadgeMinimisedWithItsGameComesBackNotMinimised) {
    desktop.AddWindow(0x10, "GxWindowClass");
    Store().setValue("showNumbers", true);
    Open();
    WaitForTick([] { return ShownBadges() == QStringList({"1"}); });
    QWidget* badge = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QStringLiteral("numberBadge")) {
            badge = widget;
        }
    }
    ASSERT_NE(badge, nullptr);
    desktop.MinimiseByHand(0x10);
    badge->setWindowState(Qt::WindowMinimized);
    desktop.SendWindowChange(0x10);
    WaitForTick([] { return ShownBadges().isEmpty(); });
    desktop.ShowWindow(0x10, os::ShowCommandRestore);
    desktop.SendWindowChange(0x10);
    WaitForTick([] { return ShownBadges() == QStringList({"1"}); });
    EXPECT_FALSE(badge->windowState().testFlag(Qt::WindowMinimized));
}

// The numbers on the game windows follow them, and cost nothing while no window moves: the system
// tells of changes, and only then are the windows asked where they are.
// Where the system tells of no window's change (as under Wine), a badge follows its dragged window
// at the next tick.
TEST_F(MainWindowTickTest, WithoutTheSystemsNoticesABadgeFollowsAtTheNextTick) {
    desktop.FailWinEventHook(winevent::SystemForeground);
    desktop.AddWindow(0x10, "GxWindowClass", {320, 100, 1136, 739}).clientOrigin = {328, 131};
    desktop.AddWindow(0x20, "GxWindowClass", {640, 100, 1456, 739}).clientOrigin = {648, 131};
    Open();
    Find<QCheckBox>("showNumbersCheckBox")->setChecked(true);
    WaitForTick([] { return ShownBadges() == QStringList({"1", "2"}); });
    QTest::qWait(1000);
    QTimerEvent tick(0x7FFFFFFF);  // not 0: the form's layout takes those as its own
    for (int drag = 0; drag < 3; ++drag) {
        desktop.ClearCalls();
        desktop.MoveByHand(0x20, {900 + drag, 300, 1716 + drag, 939});
        QCoreApplication::sendEvent(window.get(), &tick);
        const std::string corner = ", " + std::to_string(908 + drag) + ", 331, 0, 0, ";
        const auto moves = desktop.CallsTo({"SetWindowPos"});
        EXPECT_TRUE(std::any_of(moves.begin(), moves.end(),
                                [&corner](const std::string& call) { return call.find(corner) != std::string::npos; }))
            << "drag " << drag;
    }
}

TEST_F(MainWindowTickTest, BadgesFollowTheirWindowsAndAskNothingWhileNothingMoves) {
    for (const platform::WindowHandle handle : {0x10, 0x20}) {
        const int x = static_cast<int>(handle) * 20;
        desktop.AddWindow(handle, "GxWindowClass", {x, 100, x + 816, 739}).clientOrigin = {x + 8, 131};
    }
    Open();
    Find<QCheckBox>("showNumbersCheckBox")->setChecked(true);
    WaitForTick([] { return ShownBadges() == QStringList({"1", "2"}); });
    const auto badgeMovedTo = [this](int x, int y) {
        const std::string corner = ", " + std::to_string(x) + ", " + std::to_string(y) + ", 0, 0, ";
        const auto moves = desktop.CallsTo({"SetWindowPos"});
        return std::any_of(moves.begin(), moves.end(),
                           [&corner](const std::string& call) { return call.find(corner) != std::string::npos; });
    };
    EXPECT_TRUE(badgeMovedTo(328, 131));
    QTest::qWait(300);
    desktop.ClearCalls();
    QTest::qWait(1000);  // five ticks
    EXPECT_EQ(desktop.CountCalls("ClientToScreen"), 0u);
    EXPECT_EQ(desktop.CountCalls("SetWindowPos"), 0u);

    // At once, not at the next tick: the system's notice queues the look.
    desktop.MoveByHand(0x10, {500, 50, 1316, 689});
    desktop.SendWindowChange(0x10);
    QCoreApplication::processEvents();
    EXPECT_TRUE(badgeMovedTo(508, 81));

    Find<QCheckBox>("showNumbersCheckBox")->setChecked(false);
    WaitForTick([] { return ShownBadges().isEmpty(); });
    EXPECT_EQ(desktop.WinEventHooks(), 0u);
}

}  // namespace

namespace {

void Tap(fake::FakeDesktop& desktop, std::uint32_t key) {
    desktop.SetKeyDown(vk::Control);
    desktop.SendKey(wm::KeyDown, key);
    desktop.SendKey(wm::KeyUp, key);
    desktop.SetKeyDown(vk::Control, false);
}

}  // namespace

// The skip key's window says so on its badge, the status line counts it, and it is skipped no
// more once it went.
TEST_F(MainWindowTickTest, ASkippedWindowsBadgeAndTheStatusLineSaySo) {
    for (const platform::WindowHandle client : {0x10, 0x20, 0x30}) {
        desktop.AddWindow(client, "GxWindowClass");
    }
    desktop.SetForeground(0x20);
    Store().setValue("skipKey", "control F11");
    Store().setValue("showNumbers", true);
    InstallHooks();
    Open();
    auto* status = Find<QLabel>("statusBar");
    WaitForTick([] { return ShownBadges() == QStringList({"1", "2", "3"}); });
    Tap(desktop, vk::F1 + 10);
    WaitForTick([] { return ShownBadges() == QStringList({"1", "2 skipped", "3"}); });
    WaitForTick([&] { return status->text().contains("found: 3.</font> 1 window skipped."); });
    desktop.SetForeground(0x30);
    Tap(desktop, vk::F1 + 10);
    WaitForTick([&] { return status->text().contains("found: 3.</font> 2 windows skipped."); });
    desktop.RemoveWindow(0x20);
    WaitForTick([&] { return status->text().contains("found: 2.</font> 1 window skipped."); });
    EXPECT_EQ(ShownBadges(), QStringList({"1", "2 skipped"}));
    RemoveHooks();
}

// Its release asks for the arrangement, which the next tick carries out.
TEST_F(MainWindowTickTest, TheArrangeKeyArrangesAsArrangeNowDoes) {
    for (const platform::WindowHandle client : {0x10, 0x20}) {
        desktop.AddWindow(client, "GxWindowClass", {0, 0, 300, 200});
    }
    desktop.SetForeground(0x10);
    Store().setValue("layout", 2);  // Grid
    Store().setValue("arrangeKey", "control F10");
    InstallHooks();
    Open();
    const platform::Rect place{0, 0, 300, 200};
    WaitForTick([&] { return !(desktop.WindowRect(0x20) == place); });
    const platform::Rect arranged = desktop.WindowRect(0x20);
    // The player drags it back: a press on its frame brings it to the front.
    desktop.SetForeground(0x20);
    desktop.SendMouse(wm::LButtonDown);
    desktop.MoveByHand(0x20, place);
    desktop.SendMouse(wm::LButtonUp);
    desktop.SendWindowChange(0x20);
    for (int tick = 0; tick < 5; ++tick) {
        WaitForTick([] { return true; });
    }
    ASSERT_TRUE(desktop.WindowRect(0x20) == place);
    Tap(desktop, vk::F1 + 9);
    WaitForTick([&] { return desktop.WindowRect(0x20) == arranged; });
    RemoveHooks();
}
