/*
 * Follows a switch request from choosing the target to placing the cursor, on a fake desktop with
 * queued threads. SwitchToNextWindow and SwitchToNthWindow pick the target at once and queue a
 * thread; running the queue then performs the delay, restore, activation and optional cursor move.
 * Tests change the configuration, foreground or windows between those two stages to pin down which
 * values are fixed at the request and which are read later. The cursor tests share one pair of
 * windows and check that a point in the old client area lands at the proportional point in the new
 * one.
 */
#include "switching/switch_request.h"

#include "engine_fixture.h"
#include "platform/os_codes.h"

using fake::ThreadMode;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

class SwitchRequestTest : public EngineTest {
protected:
    // The clock stands still unless a test moves it, so a thread sleeps the whole delay.
    SwitchRequestTest() { desktop.SetTickPerRead(0); }

    void AddGameWindows(int count) {
        // Added from the highest handle down, so creation order is the reverse of handle order,
        // and tests that expect 0x10 to be the first window do not pass merely through the order
        // of adding.
        for (int i = count; i >= 1; --i) {
            desktop.AddWindow(static_cast<platform::WindowHandle>(i * 0x10), "GxWindowClass");
        }
    }

    // Replaces the whole configuration, so fields not named here return to their defaults, the
    // window order among them.
    void Publish(bool moveMouse, SwitchMethod method = SwitchMethod::Fast1) {
        SwitchConfig config;
        config.moveMouse = moveMouse;
        config.switchMethod = method;
        SetSwitchConfig(config);
    }
};

TEST_F(SwitchRequestTest, NextWindowNeedsTwoGameWindows) {
    for (int count : {0, 1}) {
        AddGameWindows(count);
        // With no game window nothing is in front; with one, that window is. A next window needs
        // somewhere else to go, so neither case may queue a thread.
        desktop.SetForeground(count == 0 ? 0 : 0x10);
        SwitchToNextWindow();
        EXPECT_EQ(desktop.QueuedThreads(), 0u) << count << " game windows";
    }
}

TEST_F(SwitchRequestTest, NextWindowFromAForeignWindowIsTheFirstGameWindow) {
    AddThreeGameWindowsAndOneForeign();
    desktop.SetForeground(0x99);
    SwitchToNextWindow();
    EXPECT_THAT(RunSwitches(), ElementsAre(0x10));
}

TEST_F(SwitchRequestTest, NthWindowKeysMapToListPositions) {
    AddGameWindows(10);
    desktop.SetForeground(0x10);
    // F1 to F10 and the digits 1 to 9, then 0, name the positions 1 to 10: F1 + 9 and 0 both reach
    // the tenth window, 0xA0. F11, F12, the letter A and the code just below F1 name no position
    // and must request nothing.
    const struct {
        std::uint32_t key;
        std::vector<platform::WindowHandle> targets;
    } cases[] = {
        {vk::F1, {0x10}},  // already in front: requested all the same
        {vk::F1 + 9, {0xA0}}, {vk::F1 + 10, {}},    {vk::F12, {}}, {vk::Digit1, {0x10}},
        {vk::Digit9, {0x90}}, {vk::Digit0, {0xA0}}, {0x41, {}},    {vk::F1 - 1, {}},
    };
    for (const auto& c : cases) {
        SwitchToNthWindow(c.key);
        EXPECT_EQ(RunSwitches(), c.targets) << "key " << c.key;
    }
}

// Three clients stacked from the bottom of the screen up in handle order: numbered by place, the
// one at the top is the first.
TEST_F(SwitchRequestTest, NextAndNthWindowCountInThePublishedOrder) {
    // The top edges are 800, 400 and 0, so counting by place gives 0x30, 0x20, 0x10, exactly the
    // reverse of counting by handle. A mix-up of the two orders therefore changes the target.
    desktop.AddWindow(0x10, "GxWindowClass", {0, 800, 400, 1100});
    desktop.AddWindow(0x20, "GxWindowClass", {0, 400, 400, 700});
    desktop.AddWindow(0x30, "GxWindowClass", {0, 0, 400, 300});
    // From 0x20 by place the next window is 0x10, the lowest on the screen, while F1 means 0x30
    // and F1 + 2 means 0x10. By handle, the digit 3 (Digit0 + 3) means 0x30.
    const struct {
        WindowOrder order;
        platform::WindowHandle front;
        std::uint32_t nthKey;  // 0: the next window
        platform::WindowHandle target;
    } cases[] = {
        {WindowOrder::ByHandle, 0x10, 0, 0x20},      {WindowOrder::ByHandle, 0x30, 0, 0x10},
        {WindowOrder::ByHandle, 0x20, vk::F1, 0x10}, {WindowOrder::ByHandle, 0x10, vk::Digit0 + 3, 0x30},
        {WindowOrder::ByPlace, 0x30, 0, 0x20},       {WindowOrder::ByPlace, 0x20, 0, 0x10},
        {WindowOrder::ByPlace, 0x10, 0, 0x30},  // wraps to the top
        {WindowOrder::ByPlace, 0x99, 0, 0x30},  // a foreign window in front: the first
        {WindowOrder::ByPlace, 0x20, vk::F1, 0x30},  {WindowOrder::ByPlace, 0x20, vk::F1 + 2, 0x10},
    };
    for (const auto& c : cases) {
        SwitchConfig config;
        config.windowOrder = c.order;
        SetSwitchConfig(config);
        desktop.SetForeground(c.front);
        if (c.nthKey == 0) {
            SwitchToNextWindow();
        } else {
            SwitchToNthWindow(c.nthKey);
        }
        EXPECT_THAT(RunSwitches(), ElementsAre(c.target))
            << "order " << static_cast<int>(c.order) << ", front " << c.front << ", key " << c.nthKey;
    }
}

TEST_F(SwitchRequestTest, NthWindowBeyondTheListOrWithoutWindowsDoesNothing) {
    SwitchToNthWindow(vk::F1);
    AddGameWindows(2);
    // F1 + 2 asks for the third of two windows: it is dropped, neither wrapping to the first nor
    // stopping at the last.
    SwitchToNthWindow(vk::F1 + 2);
    EXPECT_EQ(desktop.QueuedThreads(), 0u);
    SwitchToNthWindow(vk::Digit1);  // one window is enough for the N-th
    EXPECT_EQ(desktop.QueuedThreads(), 1u);
}

TEST_F(SwitchRequestTest, RequestReturnsAtOnceAndTheThreadWaitsFiftyMillisecondsFirst) {
    AddGameWindows(2);
    desktop.SetForeground(0x10);
    SwitchToNextWindow();
    // The clock is read before the thread is started, which lets the thread count its delay from
    // the request. Nothing sleeps on the calling side.
    EXPECT_THAT(desktop.CallsTo({"GetTickCount", "AllowSetForegroundWindow", "StartThread", "Sleep"}),
                ElementsAre("GetTickCount()", "AllowSetForegroundWindow(4242)", "StartThread()"));
    // The comma operator runs its parts from left to right: forget the request's calls, run the
    // thread, then copy what the thread did.
    const auto calls = (desktop.ClearCalls(), desktop.RunQueuedThreads(), desktop.Calls());
    // The thread's first display call comes before the wait, so that its cost is part of it.
    EXPECT_THAT(std::vector<std::string>(calls.begin(), calls.begin() + 3),
                ElementsAre("GetCursorPos()", "GetTickCount()", "Sleep(50)"));
    EXPECT_EQ(desktop.Foreground(), 0x20u);
}

TEST_F(SwitchRequestTest, DelayRunsFromTheRequestNotFromTheThreadStart) {
    AddGameWindows(2);
    // The thread sleeps what is left of 50 ms: 20 ms late leaves 30, 49 leaves 1. At 50 or 80 no
    // sleep may be made at all; an unsigned 50 - 80 would otherwise become a wait of weeks.
    const struct {
        std::uint32_t threadLateBy;
        std::vector<std::string> sleeps;
    } cases[] = {{20, {"Sleep(30)"}}, {49, {"Sleep(1)"}}, {50, {}}, {80, {}}};
    for (const auto& c : cases) {
        desktop.SetForeground(0x10);
        SwitchToNextWindow();
        // Sleeping on the fake desktop moves its clock, which otherwise stands still in this
        // fixture. The record is cleared afterwards so that this sleep is not taken for the
        // thread's.
        desktop.Sleep(c.threadLateBy);
        desktop.ClearCalls();
        desktop.RunQueuedThreads();
        EXPECT_EQ(desktop.CallsTo({"Sleep"}), c.sleeps) << "thread started " << c.threadLateBy << " ms late";
        EXPECT_EQ(desktop.Foreground(), 0x20u);
    }
}

TEST_F(SwitchRequestTest, ThreadThatCannotStartDropsTheRequestSilently) {
    AddGameWindows(2);
    // The attempt to start is recorded but fails. The switch must not be carried out on the
    // calling thread instead, where it would hold up the caller.
    desktop.SetThreadMode(ThreadMode::Fail);
    SwitchToNextWindow();
    EXPECT_EQ(desktop.CountCalls("StartThread"), 1u);
    EXPECT_EQ(desktop.CountCalls("SetForegroundWindow"), 0u);
}

TEST_F(SwitchRequestTest, MethodIsFixedAtRequestTimeButMoveMouseIsReadAfterTheSwitch) {
    AddGameWindows(2);
    desktop.SetForeground(0x10);
    Publish(false, SwitchMethod::Fast2);
    SwitchToNextWindow();
    Publish(true, SwitchMethod::Slow);  // a tick during the delay
    desktop.RunQueuedThreads();
    // Fast2 calls SwitchToThisWindow and Slow calls BringWindowToTop, so these counts show the
    // method came from the request. The one SetCursorPos shows moveMouse came from the later
    // configuration.
    EXPECT_EQ(desktop.CountCalls("SwitchToThisWindow"), 1u);
    EXPECT_EQ(desktop.CountCalls("BringWindowToTop"), 0u);
    EXPECT_EQ(desktop.CountCalls("SetCursorPos"), 1u);
}

// Nor does it read what the cursor would map to: only the thread's warm-up call before its delay.
TEST_F(SwitchRequestTest, MoveMouseOffNeverMovesTheCursorNorReadsWhereItIs) {
    AddGameWindows(2);
    desktop.SetForeground(0x10);
    Publish(false);
    SwitchToNextWindow();
    desktop.RunQueuedThreads();
    EXPECT_EQ(desktop.CountCalls("SetCursorPos"), 0u);
    EXPECT_EQ(desktop.CountCalls("GetCursorPos"), 1u);
    EXPECT_EQ(desktop.CountCalls("ScreenToClient"), 0u);
    EXPECT_EQ(desktop.CountCalls("GetClientRect"), 0u);
    EXPECT_EQ(desktop.CountCalls("IsIconic"), 1u);  // a minimised target is restored
    EXPECT_EQ(desktop.GetForegroundWindow(), 0x20u);
}

// Brought to the front, a minimised window stayed minimised with every method but "Fast 2".
TEST_F(SwitchRequestTest, EveryMethodRestoresAMinimisedTargetFirst) {
    AddGameWindows(2);
    // With 0x20 in front the next window is 0x30. The test keeps a reference to it, so that it can
    // be minimised again for each method.
    fake::Window& target = desktop.AddWindow(0x30, "GxWindowClass");
    for (const bool moveMouse : {false, true}) {
        for (const SwitchMethod method : {SwitchMethod::Fast1, SwitchMethod::Fast2, SwitchMethod::Fast3,
                                          SwitchMethod::Medium, SwitchMethod::Slow}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(method)) + (moveMouse ? ", cursor moved" : ""));
            target.minimised = true;
            desktop.SetForeground(0x20);
            Publish(moveMouse, method);
            desktop.ClearCalls();
            SwitchToNextWindow();
            desktop.RunQueuedThreads();
            EXPECT_FALSE(target.minimised);
            EXPECT_EQ(desktop.GetForegroundWindow(), 0x30u);
            const auto calls = desktop.CallsTo({"ShowWindow", "SetForegroundWindow", "SwitchToThisWindow",
                                                "BringWindowToTop", "SendInput", "AllocConsole"});
            ASSERT_FALSE(calls.empty());
            // 48 is the handle 0x30 and 9 is SW_RESTORE. It must come before any activation call
            // of the method, also before the Alt press of Fast3 and the console of Medium.
            EXPECT_EQ(calls.front(), "ShowWindow(48, 9)");
            // The same method once more, with the target now shown. Slow still calls ShowWindow,
            // but with 5 (SW_SHOW), so the count looks for the restore command alone.
            desktop.SetForeground(0x20);
            desktop.ClearCalls();
            SwitchToNextWindow();  // shown: nothing to restore
            desktop.RunQueuedThreads();
            EXPECT_EQ(desktop.CountCallsStartingWith("ShowWindow(48, 9)"), 0u);
        }
    }
}

TEST_F(SwitchRequestTest, CursorAndFrontWindowAreReadAfterTheDelay) {
    AddGameWindows(2);
    Publish(true);
    SwitchToNextWindow();
    EXPECT_EQ(desktop.CountCalls("GetCursorPos"), 0u);
    const auto calls = (desktop.ClearCalls(), desktop.RunQueuedThreads(), desktop.Calls());
    // The first GetCursorPos is the warm-up and its result does not matter. The reading after the
    // sleep is the one to map, since the player may move the mouse during the delay.
    EXPECT_THAT(std::vector<std::string>(calls.begin(), calls.begin() + 5),
                ElementsAre("GetCursorPos()", "GetTickCount()", "Sleep(50)", "GetCursorPos()",
                            "GetForegroundWindow()"));
}

// The worked example: a 1000 x 800 window with the cursor at client (500, 400), and a 500 x 400
// target whose client area starts at (2000, 100).
class CursorMoveTest : public SwitchRequestTest {
protected:
    // The client origins are offset from the outer corners, so code that confused outer and client
    // coordinates would miss the expected points. The client sizes are not set here and count as
    // the outer sizes, 1000 x 800 and 500 x 400.
    CursorMoveTest() {
        desktop.AddWindow(kOld, "GxWindowClass", {0, 0, 1000, 800}).clientOrigin = {10, 30};
        desktop.AddWindow(kTarget, "GxWindowClass", {1990, 70, 2490, 470}).clientOrigin = {2000, 100};
        desktop.SetForeground(kOld);
        Publish(true);
    }

    // Takes screen coordinates, not client ones, and goes through the complete request and thread.
    // The caller must have put the window to leave in front beforehand.
    void SwitchWithCursorAt(platform::Point screen) {
        desktop.SetCursor(screen);
        SwitchToNextWindow();
        desktop.RunQueuedThreads();
    }

    static constexpr platform::WindowHandle kOld = 0x10;
    static constexpr platform::WindowHandle kTarget = 0x20;
};

TEST_F(CursorMoveTest, CursorScalesBetweenClientAreas) {
    SwitchWithCursorAt({510, 430});  // client (500, 400)
    // 500 of 1000 becomes 250 of 500, plus the target's origin 2000 gives 2250. In height 400 of
    // 800 becomes 200 of 400, plus 100 gives 300.
    EXPECT_EQ(desktop.Cursor().x, 2250);
    EXPECT_EQ(desktop.Cursor().y, 300);
}

// Outer rectangle in screen coordinates, the screen position of the client area's corner, and the
// client size. The size is given separately because a frame makes it smaller than the outer
// rectangle.
struct FramedWindow {
    platform::Rect outer;
    platform::Point clientOrigin;
    platform::Point clientSize;
};

// Both points are relative to a client area; the test adds the client origins to get screen
// positions. Example: (960, 540) in 1920 x 1080 becomes (640, 360) in 1280 x 720.
struct DriftCase {
    const char* name;
    FramedWindow front;
    FramedWindow target;
    platform::Point clientPoint;     // in front
    platform::Point expectedClient;  // in the target
};

class CursorDriftTest : public CursorMoveTest, public testing::WithParamInterface<DriftCase> {};

// Scaled by the outer rectangles, the point moved by the difference of the frames: 12-22 px low
// from a full-screen window to a framed one.
TEST_P(CursorDriftTest, CursorDriftsBetweenWindowsWithDifferentFrames) {
    // Replaces both windows of the base fixture under their old handles, now with explicit client
    // sizes. The move is still switched on from the base constructor.
    for (const auto& [handle, window] :
         {std::pair{kOld, GetParam().front}, std::pair{kTarget, GetParam().target}}) {
        fake::Window& added = desktop.AddWindow(handle, "GxWindowClass", window.outer);
        added.clientOrigin = window.clientOrigin;
        added.clientSize = window.clientSize;
    }
    const platform::Point start = GetParam().clientPoint;
    SwitchWithCursorAt(
        {GetParam().front.clientOrigin.x + start.x, GetParam().front.clientOrigin.y + start.y});
    EXPECT_EQ(desktop.Cursor().x, GetParam().target.clientOrigin.x + GetParam().expectedClient.x);
    EXPECT_EQ(desktop.Cursor().y, GetParam().target.clientOrigin.y + GetParam().expectedClient.y);
}

// Frames of 8 px at the sides and the bottom and a 31 px title bar.
INSTANTIATE_TEST_SUITE_P(Frames, CursorDriftTest,
                         testing::Values(DriftCase{"FullScreenToFramed",
                                                   {{0, 0, 1920, 1080}, {0, 0}, {1920, 1080}},
                                                   {{100, 50, 1396, 809}, {108, 81}, {1280, 720}},
                                                   {960, 540},
                                                   {640, 360}},
                                         DriftCase{"FramedToFramedOfAnotherSize",
                                                   {{0, 0, 816, 639}, {8, 31}, {800, 600}},
                                                   {{900, 0, 1940, 807}, {908, 31}, {1024, 768}},
                                                   {400, 300},
                                                   {512, 384}},
                                         DriftCase{"FramedToFrameless",
                                                   {{0, 0, 816, 639}, {8, 31}, {800, 600}},
                                                   {{1920, 0, 4480, 1440}, {1920, 0}, {2560, 1440}},
                                                   {200, 450},
                                                   {640, 1080}}),
                         [](const testing::TestParamInfo<DriftCase>& tested) {
                             // Uses the case's name as the test's suffix. GoogleTest requires
                             // these to be unique and made of letters, digits or underscores, so a
                             // new case needs such a name too.
                             return std::string(tested.param.name);
                         });

TEST_F(CursorMoveTest, NegativeClientPointTruncatesTowardZero) {
    // In height 3 of 800 gives 1.5, which becomes 1. Rounding down instead of toward zero would
    // give -4 across, one pixel further left than expected.
    SwitchWithCursorAt({3, 33});  // client (-7, 3): -3.5 becomes -3
    EXPECT_EQ(desktop.Cursor().x, 2000 - 3);
    EXPECT_EQ(desktop.Cursor().y, 100 + 1);
}

TEST_F(CursorMoveTest, SameSizedWindowsKeepTheClientPosition) {
    // Equal sizes make the scale 1: client (113, 426) is kept and added to the origin (3010, 30),
    // giving (3123, 456).
    desktop.AddWindow(kTarget, "GxWindowClass", {3000, 0, 4000, 800}).clientOrigin = {3010, 30};
    SwitchWithCursorAt({123, 456});
    EXPECT_EQ(desktop.Cursor().x, 3123);
    EXPECT_EQ(desktop.Cursor().y, 456);
}

TEST_F(CursorMoveTest, TargetCoveringItsMonitorExactlyKeepsTheCursor) {
    // The monitor has exactly the target's outer rectangle, which counts as full screen, and the
    // cursor is then not set at all.
    desktop.AddMonitor(2, {1990, 70, 2490, 470});
    desktop.AddWindow(kTarget, "GxWindowClass", {1990, 70, 2490, 470}).monitor = 2;
    SwitchWithCursorAt({510, 430});
    EXPECT_EQ(desktop.CountCalls("SetCursorPos"), 0u);
}

TEST_F(CursorMoveTest, TargetDifferingFromItsMonitorInOneEdgeIsWindowed) {
    // One pixel more at the bottom, 471 against 470, is enough for the target to count as a window
    // again, so all four edges have to match.
    desktop.AddMonitor(2, {1990, 70, 2490, 471});
    desktop.AddWindow(kTarget, "GxWindowClass", {1990, 70, 2490, 470}).monitor = 2;
    SwitchWithCursorAt({510, 430});
    EXPECT_EQ(desktop.CountCalls("SetCursorPos"), 1u);
}

TEST_F(CursorMoveTest, NoWindowInFrontLeavesTheCursorWhereItIs) {
    desktop.SetForeground(0);
    SwitchWithCursorAt({640, 480});
    // After the 50 ms delay, three tries 10 ms apart find no window in front. With nothing to
    // scale from, the cursor is set to the very point it was at.
    EXPECT_THAT(desktop.CallsTo({"Sleep", "SetCursorPos"}),
                ElementsAre("Sleep(50)", "Sleep(10)", "Sleep(10)", "Sleep(10)", "SetCursorPos(640, 480)"));
}

// The client point and the scale must come from one reading of the window in front: a window that
// comes to the front in between (here a 500 x 400 one) would scale the point wrongly.
TEST_F(CursorMoveTest, CursorLandsOutsideTheTarget) {
    desktop.AddWindow(0x99, "ForeignWindowClass", {0, 0, 500, 400});
    // The foreign window takes the front after the old one has been read but before the point is
    // converted. Using its 500 x 400 size for the scale would give (2500, 500) instead of (2250,
    // 300).
    desktop.ChangeForegroundBefore(0x99, "ScreenToClient");
    SwitchWithCursorAt({510, 430});
    EXPECT_EQ(desktop.Cursor().x, 2250);
    EXPECT_EQ(desktop.Cursor().y, 300);
}

TEST_F(CursorMoveTest, ZeroSizedWindowInFrontLeavesTheCursorAlone) {
    // First the width and then the height is zero. Each is a divisor in the scaling, so the move
    // has to be given up before the division, while the activation goes ahead.
    for (platform::Rect flat : {platform::Rect{0, 0, 0, 800}, platform::Rect{0, 0, 1000, 0}}) {
        desktop.AddWindow(kOld, "GxWindowClass", flat);
        desktop.SetForeground(kOld);
        SwitchWithCursorAt({510, 430});
        EXPECT_EQ(desktop.CountCalls("SetCursorPos"), 0u);
        EXPECT_EQ(desktop.Foreground(), kTarget);  // the switch itself still happens
    }
}

TEST_F(CursorMoveTest, TargetClosingAtAnyStepLeavesTheCursorAlone) {
    // The window is put back for each pass and set to vanish only after the request, so it is
    // always chosen as the target. The steps cover reading its size, mapping the point to the
    // screen and the switch itself.
    for (const char* step : {"GetClientRect", "ClientToScreen", "SetForegroundWindow"}) {
        desktop.AddWindow(kTarget, "GxWindowClass", {1990, 70, 2490, 470}).clientOrigin = {2000, 100};
        desktop.SetForeground(kOld);
        desktop.ClearCalls();
        SwitchToNextWindow();
        desktop.RemoveWindowBefore(kTarget, step);
        desktop.RunQueuedThreads();
        EXPECT_EQ(desktop.CountCalls("SetCursorPos"), 0u) << "closed before " << step;
    }
}

// Windows parks a minimised window at (-32000, -32000) with an empty client area: mapped there, the
// cursor went to the screen's corner. It goes where the target comes back to, once restored.
TEST_F(CursorMoveTest, MinimisedTargetGetsTheCursorWhereItIsRestoredNotInTheCorner) {
    fake::Window& target = desktop.AddWindow(kTarget, "GxWindowClass", {1990, 70, 2490, 470});
    target.clientOrigin = {2000, 100};
    target.clientSize = {500, 400};
    target.minimised = true;
    Publish(true, SwitchMethod::Fast2);  // SwitchToThisWindow restores it
    SwitchWithCursorAt({510, 430});      // client (500, 400) of 1000 x 800
    EXPECT_EQ(desktop.Cursor().x, 2250);
    EXPECT_EQ(desktop.Cursor().y, 300);

    // The same start again with a method that does not restore a window by itself. The result must
    // be equal, so the target's client area has to be measured after the restore, not while it is
    // parked.
    target.minimised = true;
    desktop.SetForeground(kOld);
    Publish(true, SwitchMethod::Fast1);  // restored by the switch before it sets the foreground
    SwitchWithCursorAt({510, 430});
    EXPECT_EQ(desktop.Cursor().x, 2250);
    EXPECT_EQ(desktop.Cursor().y, 300);
}

TEST_F(CursorMoveTest, MethodOutsideTheFiveStillMovesTheCursor) {
    // No method has the value -1, so nothing is activated and the old window stays in front. The
    // cursor is still mapped to the chosen target, because the move does not depend on the
    // activation having worked.
    Publish(true, static_cast<SwitchMethod>(-1));
    SwitchWithCursorAt({510, 430});
    EXPECT_EQ(desktop.CountCalls("SetCursorPos"), 1u);
    EXPECT_EQ(desktop.Foreground(), kOld);
}

TEST_F(SwitchRequestTest, TwoRequestsWithinTheDelayBothChooseTheSameTarget) {
    AddGameWindows(3);
    desktop.SetForeground(0x10);
    // The front window changes when the threads run, not when a request is made. Both requests
    // therefore see 0x10 in front and choose 0x20; the second does not go on to 0x30.
    SwitchToNextWindow();
    SwitchToNextWindow();
    EXPECT_THAT(RunSwitches(), ElementsAre(0x20, 0x20));
}

TEST(QueryForegroundWindow, TriesThreeTimesTenMillisecondsApart) {
    fake::FakeDesktop desktop;
    // Uses its own desktop, where no window is in front. A pause follows each try, the last
    // included, so finding nothing costs 30 ms before 0 is returned.
    EXPECT_EQ(QueryForegroundWindow(), 0u);
    EXPECT_THAT(desktop.Calls(), ElementsAre("GetForegroundWindow()", "Sleep(10)", "GetForegroundWindow()",
                                             "Sleep(10)", "GetForegroundWindow()", "Sleep(10)"));
}

}  // namespace
