// The fake desktop must behave like the system where the engine relies on it, failures included,
// or every other test proves nothing.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "fake/fake_desktop.h"
#include "platform/os_codes.h"

using fake::FakeDesktop;
using testing::ElementsAre;
using testing::UnorderedElementsAre;

namespace {

// An enumeration callback has no captures, so the context argument carries the address of the
// caller's vector. Returning true asks for the next window; false would end the enumeration early.
bool Collect(platform::WindowHandle window, std::intptr_t context) noexcept {
    reinterpret_cast<std::vector<platform::WindowHandle>*>(context)->push_back(window);
    return true;
}

// Passes every event straight on, so that it shows up in the desktop's PassedOn log. The handle is
// fixed at 0x100, the first one a fresh desktop gives out, so this procedure has to be the first
// hook installed in its test.
std::intptr_t CountingHook(int code, std::uintptr_t kind, std::intptr_t record) noexcept {
    return platform::Os().CallNextHookEx(0x100, code, kind, record);
}

TEST(FakeDesktop, InstallsItselfAndPutsThePreviousPlatformBack) {
    FakeDesktop outer;
    {
        // Lives only to the end of the block: its destructor has to make `outer` the platform
        // again, which the last check sees.
        FakeDesktop inner;
        EXPECT_EQ(&platform::Os(), &inner);
    }
    EXPECT_EQ(&platform::Os(), &outer);
}

TEST(FakeDesktop, EnumeratesEveryWindowButNotInHandleOrder) {
    FakeDesktop desktop;
    for (platform::WindowHandle handle : {0x10, 0x20, 0x30, 0x40}) {
        desktop.AddWindow(handle, "C");
    }
    std::vector<platform::WindowHandle> seen;
    desktop.EnumWindows(Collect, reinterpret_cast<std::intptr_t>(&seen));
    EXPECT_THAT(seen, UnorderedElementsAre(0x10, 0x20, 0x30, 0x40));
    // The handles were added in ascending order, so a sorted result would let code that wrongly
    // relies on handle order pass its tests.
    EXPECT_FALSE(std::is_sorted(seen.begin(), seen.end()));
}

TEST(FakeDesktop, ClassNameOfAMissingWindowLeavesTheBufferAlone) {
    FakeDesktop desktop;
    desktop.AddWindow(0x10, "GxWindowClass");
    // Room for seven characters and the terminator, so the 13-character class name is cut to
    // "GxWindo" and the returned length is 7, without the terminator.
    char buffer[8] = {};
    EXPECT_EQ(desktop.GetClassNameA(0x10, buffer, sizeof buffer), 7);
    EXPECT_STREQ(buffer, "GxWindo");  // truncated, terminated
    char untouched[4] = {};
    EXPECT_EQ(desktop.GetClassNameA(0x99, untouched, sizeof untouched), 0);
    EXPECT_STREQ(untouched, "");
}

TEST(FakeDesktop, SetForegroundFailsAsScriptedThenSucceeds) {
    FakeDesktop desktop;
    desktop.AddWindow(0x10, "C");
    // Each failed call uses up one of the two scripted failures, so the third call succeeds.
    desktop.FailSetForeground(2);
    EXPECT_FALSE(desktop.SetForegroundWindow(0x10));
    EXPECT_FALSE(desktop.SetForegroundWindow(0x10));
    EXPECT_TRUE(desktop.SetForegroundWindow(0x10));
    EXPECT_EQ(desktop.Foreground(), 0x10u);
    EXPECT_FALSE(desktop.SetForegroundWindow(0x77));  // no such window
}

TEST(FakeDesktop, WindowVanishesJustBeforeTheNamedCall) {
    FakeDesktop desktop;
    desktop.AddWindow(0x10, "C");
    desktop.RemoveWindowBefore(0x10, "GetWindowRect");
    // Only the named operation triggers the removal, so this query still finds the window.
    EXPECT_TRUE(desktop.IsWindow(0x10));
    platform::Rect rect;
    EXPECT_FALSE(desktop.GetWindowRect(0x10, rect));
    EXPECT_FALSE(desktop.IsWindow(0x10));
}

TEST(FakeDesktop, ClockMovesOnSleepAndOnEveryRead) {
    FakeDesktop desktop;
    desktop.SetNow(100);
    desktop.SetTickPerRead(3);
    EXPECT_EQ(desktop.GetTickCount(), 100u);
    desktop.Sleep(50);
    // The first read returned 100 and then moved the clock by 3, to 103; the sleep added 50, which
    // makes 153. A read returns the time before its own step.
    EXPECT_EQ(desktop.GetTickCount(), 153u);
}

TEST(FakeDesktop, ThreadsQueueRunWithTheirOwnIdsOrFailToStart) {
    FakeDesktop desktop;
    std::vector<platform::ThreadId> ids;
    desktop.StartThread([&] { ids.push_back(platform::Os().GetCurrentThreadId()); });
    desktop.StartThread([&] { ids.push_back(platform::Os().GetCurrentThreadId()); });
    // Threads are queued by default: no body runs until RunQueuedThreads, which runs them one
    // after another on this thread, so `ids` needs no lock.
    EXPECT_TRUE(ids.empty());
    EXPECT_EQ(desktop.RunQueuedThreads(), 2u);
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_NE(ids[0], FakeDesktop::kMainThread);
    EXPECT_NE(ids[0], ids[1]);
    // The ids given to the bodies last only while they run; afterwards the test's thread is the
    // main one again.
    EXPECT_EQ(desktop.GetCurrentThreadId(), FakeDesktop::kMainThread);

    desktop.SetThreadMode(fake::ThreadMode::Fail);
    EXPECT_FALSE(desktop.StartThread([] {}));
    EXPECT_EQ(desktop.QueuedThreads(), 0u);
}

TEST(FakeDesktop, HooksInstallFailAndSeeWhatIsPassedOn) {
    FakeDesktop desktop;
    desktop.FailHookInstall(os::HookMouseLowLevel);
    EXPECT_EQ(desktop.SetWindowsHookExA(os::HookMouseLowLevel, CountingHook), 0u);
    EXPECT_FALSE(desktop.SendMouse(wm::MouseMove));
    // The failed installation used up no handle, so this hook gets 0x100, which CountingHook
    // depends on.
    ASSERT_EQ(desktop.SetWindowsHookExA(os::HookKeyboardLowLevel, CountingHook), 0x100u);
    EXPECT_TRUE(desktop.SendKey(wm::KeyUp, 0x20));
    EXPECT_THAT(desktop.PassedOn(),
                ElementsAre(fake::PassedEvent{os::HookKeyboardLowLevel, 0, wm::KeyUp, 0x20}));
    EXPECT_TRUE(desktop.UnhookWindowsHookEx(0x100));
    EXPECT_FALSE(desktop.SendKey(wm::KeyUp, 0x20));
}

TEST(FakeDesktop, GeometryRoundTripsAndMonitorFallsBackToPrimary) {
    FakeDesktop desktop;
    desktop.AddWindow(0x10, "C", {100, 50, 500, 450}).clientOrigin = {108, 81};
    platform::Point point{200, 100};
    EXPECT_TRUE(desktop.ScreenToClient(0x10, point));
    // Client coordinates are measured from clientOrigin, not from the outer rectangle: 200 - 108 =
    // 92 and 100 - 81 = 19.
    EXPECT_EQ(point.x, 92);
    EXPECT_EQ(point.y, 19);
    EXPECT_TRUE(desktop.ClientToScreen(0x10, point));
    EXPECT_EQ(point.x, 200);
    EXPECT_EQ(point.y, 100);
    EXPECT_EQ(desktop.MonitorFromWindow(0x77, os::MonitorDefaultToPrimary), fake::Window::kPrimaryMonitor);
    platform::MonitorInfo info;
    // The caller states the structure's size in this field, and the call must fail when it does
    // not fit.
    info.size = 39;
    EXPECT_FALSE(desktop.GetMonitorInfoA(fake::Window::kPrimaryMonitor, info));
}

TEST(FakeDesktop, LogsCallsInOrderWithTheirArguments) {
    FakeDesktop desktop;
    desktop.GetKeyState(0x12);
    desktop.SetCursorPos(-3, 7);
    // Arguments are logged in decimal with their sign, so 0x12 reads 18. The exact match also
    // shows that constructing the desktop logs nothing.
    EXPECT_THAT(desktop.Calls(), ElementsAre("GetKeyState(18)", "SetCursorPos(-3, 7)"));
}

}  // namespace
