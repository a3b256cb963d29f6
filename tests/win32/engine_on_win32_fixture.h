#pragma once

// A test of the engine on the real Win32 seam: the engine calls a recording decorator of
// Win32Platform, the test's windows are real and owned by the test thread, which is also the
// thread that installs the hooks and pumps their messages.

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <string>
#include <vector>

#include "keys/switch_config.h"
#include "recording_platform.h"

inline constexpr WORD kSpace = VK_SPACE;

// Names each case of a parameterised test after the `name` field of its parameter.
struct NameOfCase {
    template <typename Case>
    std::string operator()(const testing::TestParamInfo<Case>& tested) const {
        return tested.param.name;
    }
};

class EngineOnWin32Test : public testing::Test {
protected:
    EngineOnWin32Test();
    ~EngineOnWin32Test() override;

    // The one platform of the process: detached switch threads may use it after a test ends.
    static RecordingPlatform& os();

    // The outer rectangle of the index-th place in a grid of non-overlapping windows.
    static RECT Slot(int index);

    // Publishes a configuration whose key list holds these codes, each with no modifier.
    static void PublishKeyList(const std::vector<std::int32_t>& codes,
                               SwitchMethod method = SwitchMethod::Fast1, bool moveMouse = false);

    // Pumps messages until the foreground has stopped moving by itself.
    static void WaitForDesktopToSettle();
    // Makes `window` the foreground window from this thread and waits until the system says so.
    static testing::AssertionResult BringToFront(platform::WindowHandle window);
    // Pumps messages until the system reports `window` in front.
    static testing::AssertionResult WaitForForeground(platform::WindowHandle window,
                                                      std::chrono::milliseconds timeout);
    // Pumps messages until every switch thread started so far has ended.
    static testing::AssertionResult WaitForSwitchThreads();
    // Puts the cursor at `point` and waits until it stays there.
    static testing::AssertionResult SettleCursorAt(POINT point);
    // Puts the cursor in the middle of the window's client area, where injected clicks land, and
    // waits until it stays there.
    static testing::AssertionResult PutCursorInto(platform::WindowHandle window);
};
