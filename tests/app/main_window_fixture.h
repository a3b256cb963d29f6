#pragma once

// A main window on a fake desktop, with its settings store in a fresh temporary folder.

#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "app/main_window.h"
#include "fake/fake_desktop.h"
#include "input/pause_key.h"
#include "switching/cycle_state.h"
#include "switching/team.h"
#include "switching/window_arrangement.h"

class MainWindowTest : public testing::Test {
protected:
    MainWindowTest() {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, storeFolder.path());
        SetSwitchConfig(SwitchConfig{});
    }
    // The window publishes its pause key to the engine, which keeps it for the whole process, as
    // it keeps the windows' numbers, layout and skipped windows.
    ~MainWindowTest() override {
        window.reset();
        ForgetEngineState();
    }

    static void ForgetEngineState() {
        SetSwitchConfig(SwitchConfig{});
        FollowPauseKey(KeyBinding{});
        FollowWindowNumbers({}, WindowOrder::ByHandle);
        FollowArrangement({}, Layout::Leave, WindowOrder::ByHandle);
        RememberTeam({});
        ResetCycles();
    }

    static QSettings Store() {
        return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Morvantile"),
                         QString());
    }

    MainWindow& Open() {
        window = std::make_unique<MainWindow>();
        return *window;
    }

    template <typename Widget>
    Widget* Find(const char* name) const {
        Widget* widget = window->findChild<Widget*>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    // Waits for the window's next status tick (200 ms), at most one second.
    void WaitForTick(const std::function<bool()>& ticked) const {
        EXPECT_TRUE(QTest::qWaitFor(ticked, 1000));
    }

    QTemporaryDir storeFolder;
    fake::FakeDesktop desktop;
    std::unique_ptr<MainWindow> window;
};
