// The watch of other programs' windows: which window events it asks the system for, and which of
// those it counts as a change.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake/fake_desktop.h"
#include "platform/os_codes.h"
#include "switching/window_changes.h"

namespace {

constexpr platform::WindowHandle kWindow = 0x10;

class WindowChangesTest : public testing::Test {
protected:
    ~WindowChangesTest() override { WatchWindowChanges(false); }

    fake::FakeDesktop desktop;
};

// Every event of a range costs the watching thread a message, wanted or not: capture, menu, focus,
// selection and state changes (every click, every hover) lie between the wanted ones.
TEST_F(WindowChangesTest, AsksOnlyForTheEventsThatMoveShowHideMinimiseOrBringForwardAWindow) {
    ASSERT_TRUE(WatchWindowChanges(true));
    EXPECT_EQ(desktop.CallsTo({"SetWinEventHook"}), (std::vector<std::string>{
                                                        "SetWinEventHook(3, 3)",    // foreground
                                                        "SetWinEventHook(22, 23)",  // minimise start, end
                                                        "SetWinEventHook(32770, 32771)",  // show, hide
                                                        "SetWinEventHook(32779, 32779)",  // location change
                                                    }));
    EXPECT_TRUE(WatchingWindowChanges());

    WatchWindowChanges(false);
    EXPECT_EQ(desktop.WinEventHooks(), 0u);
    EXPECT_FALSE(WatchingWindowChanges());
}

struct WindowEvent {
    const char* name;
    std::uint32_t event;
    platform::WindowHandle window;
    std::int32_t object;
    std::int32_t child;
    bool counts;
};

class WindowEventTest : public WindowChangesTest, public testing::WithParamInterface<WindowEvent> {};

TEST_P(WindowEventTest, OnlyAWindowsOwnEventCounts) {
    ASSERT_TRUE(WatchWindowChanges(true));
    const std::uint32_t before = WindowChangeCount();
    const WindowEvent& sent = GetParam();
    desktop.SendWinEvent(sent.event, sent.window, sent.object, sent.child);
    EXPECT_EQ(WindowChangeCount() - before, sent.counts ? 1u : 0u);
}

constexpr std::int32_t kWindowItself = winevent::ObjectIdWindow;
constexpr std::int32_t kSelf = winevent::ChildIdSelf;
constexpr std::int32_t kCursor = -9;  // OBJID_CURSOR: every move of the mouse, anywhere
constexpr std::int32_t kCaret = -8;   // OBJID_CARET: every key typed into a text field
constexpr std::int32_t kClient = -4;  // OBJID_CLIENT: a part of the window

INSTANTIATE_TEST_SUITE_P(
    Events, WindowEventTest,
    testing::Values(
        WindowEvent{"Foreground", winevent::SystemForeground, kWindow, kWindowItself, kSelf, true},
        WindowEvent{"MinimiseStart", winevent::SystemMinimizeStart, kWindow, kWindowItself, kSelf, true},
        WindowEvent{"MinimiseEnd", winevent::SystemMinimizeEnd, kWindow, kWindowItself, kSelf, true},
        WindowEvent{"Shown", winevent::ObjectShow, kWindow, kWindowItself, kSelf, true},
        WindowEvent{"Hidden", winevent::ObjectHide, kWindow, kWindowItself, kSelf, true},
        WindowEvent{"Moved", winevent::ObjectLocationChange, kWindow, kWindowItself, kSelf, true},
        WindowEvent{"CursorMoved", winevent::ObjectLocationChange, 0, kCursor, kSelf, false},
        WindowEvent{"CaretMoved", winevent::ObjectLocationChange, kWindow, kCaret, kSelf, false},
        WindowEvent{"ClientAreaMoved", winevent::ObjectLocationChange, kWindow, kClient, kSelf, false},
        WindowEvent{"ChildShown", winevent::ObjectShow, kWindow, kWindowItself, 3, false},
        WindowEvent{"WithoutWindow", winevent::ObjectShow, 0, kWindowItself, kSelf, false}),
    [](const testing::TestParamInfo<WindowEvent>& tested) { return std::string(tested.param.name); });

// Half a watch would leave the layout waiting for changes it is never told of.
TEST_F(WindowChangesTest, WhenOneRangeIsRefusedNoneStaysHookedAndTheCallerAsks) {
    desktop.FailWinEventHook(winevent::ObjectShow);
    EXPECT_FALSE(WatchWindowChanges(true));
    EXPECT_FALSE(WatchingWindowChanges());
    EXPECT_EQ(desktop.WinEventHooks(), 0u);
}

}  // namespace
