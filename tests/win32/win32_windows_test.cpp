// Window, geometry and monitor calls through the seam, against real windows.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/win32/win32_platform.h"
#include "test_window.h"

using platform::Point;
using platform::Rect;
using platform::WindowHandle;

namespace {

// The context carries the address of the caller's vector, which must stay alive for the whole
// enumeration. Returning true asks for the next window.
bool CollectWindow(WindowHandle window, std::intptr_t context) noexcept {
    reinterpret_cast<std::vector<WindowHandle>*>(context)->push_back(window);
    return true;
}

// Stores one window through CollectWindow, then returns false so that the enumeration ends there.
bool CollectFirstWindowOnly(WindowHandle window, std::intptr_t context) noexcept {
    CollectWindow(window, context);
    return false;
}

bool Contains(const std::vector<WindowHandle>& windows, WindowHandle window) {
    return std::find(windows.begin(), windows.end(), window) != windows.end();
}

}  // namespace

TEST(Win32WindowsTest, EnumWindowsVisitsEveryTopLevelWindowUntilTheCallbackStops) {
    Win32Platform os;
    TestWindow first(100, 100, 320, 240);
    TestWindow second(140, 140, 320, 240);

    std::vector<WindowHandle> all;
    EXPECT_TRUE(os.EnumWindows(CollectWindow, reinterpret_cast<std::intptr_t>(&all)));
    // Other programs' windows are in the list too, so the test looks for its own two instead of
    // expecting a fixed count.
    EXPECT_TRUE(Contains(all, first.handle()));
    EXPECT_TRUE(Contains(all, second.handle()));

    std::vector<WindowHandle> stopped;
    // The result is not checked here; the single collected entry is what shows that the callback's
    // false was obeyed.
    os.EnumWindows(CollectFirstWindowOnly, reinterpret_cast<std::intptr_t>(&stopped));
    EXPECT_EQ(stopped.size(), 1u);
}

TEST(Win32WindowsTest, GetClassNameAReadsTheClassAndTruncatesToTheBuffer) {
    Win32Platform os;
    TestWindow window(100, 100, 320, 240);

    char name[1024] = {};
    // "GxWindowClass" has 13 characters; the returned length leaves out the terminating null.
    EXPECT_EQ(os.GetClassNameA(window.handle(), name, sizeof name), 13);
    EXPECT_EQ(std::string(name), kGameWindowClass);

    // Filled with 'x' so that a missing terminator would show. Three bytes leave room for "Gx" and
    // the null, hence the length 2.
    char shortName[3] = {'x', 'x', 'x'};
    EXPECT_EQ(os.GetClassNameA(window.handle(), shortName, sizeof shortName), 2);
    EXPECT_EQ(std::string(shortName), "Gx");
}

TEST(Win32WindowsTest, CallsOnAWindowThatIsGoneFailAndLeaveTheirOutputsAlone) {
    Win32Platform os;
    TestWindow window(100, 100, 320, 240);
    // The handle is copied while the window still exists, because the calls below need the value
    // of a window that has been destroyed.
    const WindowHandle gone = window.handle();
    EXPECT_TRUE(os.IsWindow(gone));
    window.Destroy();

    EXPECT_FALSE(os.IsWindow(gone));
    char name[16] = {};
    EXPECT_EQ(os.GetClassNameA(gone, name, sizeof name), 0);
    EXPECT_EQ(os.GetWindowThreadProcessId(gone), 0u);
    // Recognisable values make an overwrite visible. The same rectangle goes through both failing
    // calls, so one look at `right` afterwards covers the two.
    Rect rect{1, 2, 3, 4};
    EXPECT_FALSE(os.GetWindowRect(gone, rect));
    EXPECT_FALSE(os.GetWindowPlace(gone, rect));
    EXPECT_EQ(rect.right, 3);
    Point point{5, 6};
    EXPECT_FALSE(os.ClientToScreen(gone, point));
    EXPECT_EQ(point.x, 5);
}

TEST(Win32WindowsTest, WindowGeometryMatchesCreationAndClientPointsRoundTrip) {
    Win32Platform os;
    TestWindow window(100, 120, 320, 240);

    Rect rect;
    ASSERT_TRUE(os.GetWindowRect(window.handle(), rect));
    EXPECT_EQ(rect.left, 100);
    EXPECT_EQ(rect.top, 120);
    // Right and bottom are edges, not sizes: 100 + 320 = 420 and 120 + 240 = 360.
    EXPECT_EQ(rect.right, 420);
    EXPECT_EQ(rect.bottom, 360);

    // The client area's corner in screen coordinates. How thick the frame is depends on the
    // system, so the corner is only required to lie inside the outer rectangle.
    Point origin{0, 0};
    ASSERT_TRUE(os.ClientToScreen(window.handle(), origin));
    EXPECT_GE(origin.x, rect.left);
    EXPECT_GE(origin.y, rect.top);
    EXPECT_LT(origin.x, rect.right);
    EXPECT_LT(origin.y, rect.bottom);

    Point point{37, 11};
    ASSERT_TRUE(os.ClientToScreen(window.handle(), point));
    // Subtracting the origin removes the window's position and frame, leaving the client offset
    // 37, 11 that went in. Converting back must give the same numbers.
    EXPECT_EQ(point.x - origin.x, 37);
    EXPECT_EQ(point.y - origin.y, 11);
    ASSERT_TRUE(os.ScreenToClient(window.handle(), point));
    EXPECT_EQ(point.x, 37);
    EXPECT_EQ(point.y, 11);
}

TEST(Win32WindowsTest, AWindowsPlaceIsItsRectangleAndAMinimisedOnesTheRectangleItComesBackTo) {
    Win32Platform os;
    TestWindow window(300, 200, 320, 240);
    const HWND native = reinterpret_cast<HWND>(window.handle());
    // Run before and after minimising with the same expected edges: 300 + 320 = 620 and 200 + 240
    // = 440. The ASSERT inside leaves only this lambda, not the test; `state` tells in the failure
    // text which of the two runs it was.
    const auto expectPlace = [&](const char* state) {
        Rect place;
        ASSERT_TRUE(os.GetWindowPlace(window.handle(), place)) << state;
        EXPECT_EQ(place.left, 300) << state;
        EXPECT_EQ(place.top, 200) << state;
        EXPECT_EQ(place.right, 620) << state;
        EXPECT_EQ(place.bottom, 440) << state;
    };
    expectPlace("in view");
    ShowWindow(native, SW_MINIMIZE);
    // Messages are pumped until the system reports the window as minimised, so the rectangles
    // below are not read too early.
    ASSERT_TRUE(PumpMessagesUntil([&] { return IsIconic(native) != FALSE; }, std::chrono::seconds(2)));
    Rect parked;
    ASSERT_TRUE(os.GetWindowRect(window.handle(), parked));
    // Shows that the two calls really differ in this state; otherwise the last check could pass
    // with GetWindowPlace merely returning the current rectangle.
    EXPECT_NE(parked.left, 300) << "the system parks a minimised window elsewhere";
    expectPlace("minimised");
}

TEST(Win32WindowsTest, TheCreatingThreadOwnsTheWindow) {
    Win32Platform os;
    TestWindow window(100, 100, 320, 240);
    EXPECT_EQ(os.GetWindowThreadProcessId(window.handle()), os.GetCurrentThreadId());
}

TEST(Win32WindowsTest, CursorMovesWhereItIsSet) {
    Win32Platform os;
    // The cursor belongs to the whole desktop, so its position is kept and put back at the end.
    Point saved;
    ASSERT_TRUE(os.GetCursorPos(saved));

    ASSERT_TRUE(os.SetCursorPos(123, 77));
    Point moved;
    ASSERT_TRUE(os.GetCursorPos(moved));
    EXPECT_EQ(moved.x, 123);
    EXPECT_EQ(moved.y, 77);

    os.SetCursorPos(saved.x, saved.y);
}

// The record size goes to the system as it is: it accepts MONITORINFO and MONITORINFOEXA only.
struct RecordSizeCase {
    // Becomes the last part of the test's name, so it must be unique and free of spaces and
    // punctuation.
    const char* name;
    std::uint32_t size;
    bool accepted;
};

class Win32MonitorInfoTest : public testing::TestWithParam<RecordSizeCase> {};

TEST_P(Win32MonitorInfoTest, ReadsThePrimaryMonitorForAcceptedRecordSizes) {
    const RecordSizeCase& record = GetParam();
    Win32Platform os;
    TestWindow window(100, 100, 320, 240);
    // The flag makes the system fall back to the primary monitor if the window touches none, so a
    // handle is expected in any case.
    const platform::MonitorHandle monitor = os.MonitorFromWindow(window.handle(), MONITOR_DEFAULTTOPRIMARY);
    ASSERT_NE(monitor, 0u);

    platform::MonitorInfo info;
    // Must be set before the call, since the system reads it to decide which record layout it was
    // given.
    info.size = record.size;
    ASSERT_EQ(os.GetMonitorInfoA(monitor, info), record.accepted);
    if (record.accepted) {
        // The primary monitor's top left corner is the origin of the screen coordinates, which is
        // why exact zeros can be expected while its size cannot.
        EXPECT_EQ(info.monitor.left, 0);
        EXPECT_EQ(info.monitor.top, 0);
        EXPECT_GT(info.monitor.right, 0);
        EXPECT_GT(info.monitor.bottom, 0);
        // The work area leaves out taskbars and docked bars, so it may be smaller than the monitor
        // but never reach beyond it.
        EXPECT_GE(info.work.left, info.monitor.left);
        EXPECT_LE(info.work.right, info.monitor.right);
        EXPECT_EQ(info.flags & MONITORINFOF_PRIMARY, static_cast<std::uint32_t>(MONITORINFOF_PRIMARY));
    }
}

// Two sizes the system knows and two that match neither record. The refused cases end after the
// check of the return value, as there is no monitor data to compare.
INSTANTIATE_TEST_SUITE_P(RecordSizes, Win32MonitorInfoTest,
                         testing::Values(RecordSizeCase{"MonitorInfo", sizeof(MONITORINFO), true},
                                         RecordSizeCase{"MonitorInfoExA", sizeof(MONITORINFOEXA), true},
                                         RecordSizeCase{"Zero", 0, false},
                                         RecordSizeCase{"Unknown", 1000, false}),
                         [](const testing::TestParamInfo<RecordSizeCase>& tested) {
                             return tested.param.name;
                         });
