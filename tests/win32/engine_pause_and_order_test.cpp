// The pause key and the window order on the real Win32 seam: Scroll Lock injected with SendInput
// pauses and resumes the triggers through the real hooks, the pause follows the system's Scroll
// Lock toggle, and windows placed against their handle order are numbered by place.

#include <gmock/gmock.h>

#include <algorithm>

#include "engine_on_win32_fixture.h"
#include "injected_input.h"
#include "input/hooks.h"
#include "input/pause_key.h"
#include "platform/os_codes.h"
#include "switching/game_windows.h"
#include "test_window.h"
#include "watched_window.h"

using namespace std::chrono_literals;
using testing::ElementsAre;

namespace {

constexpr std::int32_t kWheel = 7;

// The low bit of GetKeyState is the key's toggle, not whether it is held down. It changes for this
// thread only as the thread takes key messages from its queue, so messages must be pumped between
// an injected tap and this reading.
bool ScrollLockLightOn() {
    return (GetKeyState(VK_SCROLL) & 1) != 0;
}

class PauseAndOrderOnWin32Test : public EngineOnWin32Test {
protected:
    PauseAndOrderOnWin32Test() {
        // The window with the larger handle takes the top-left place: by handle it is the second,
        // by place the first.
        const auto [low, high] = std::minmax(first.handle(), second.handle());
        lowHandle = low;
        highHandle = high;
        // Which window has the larger handle is known only once both exist, so the places are
        // given out here. Both slots have top 40 and differ only in their left edge, 20 against
        // 440.
        MoveTo(highHandle, Slot(0));
        MoveTo(lowHandle, Slot(1));
    }
    // The hooks go before the member windows are destroyed, also when an ASSERT has ended the test
    // early. The base class resets the switch configuration but not the followed pause key, so
    // that is cleared here.
    ~PauseAndOrderOnWin32Test() override {
        RemoveHooks();
        FollowPauseKey(KeyBinding{});
    }

    static void MoveTo(platform::WindowHandle window, RECT frame) {
        // SetWindowPos takes a size, not a right and bottom edge: Slot(1) runs from 440 to 840 and
        // gives a width of 400. SWP_NOZORDER makes it ignore the null insert-after handle.
        SetWindowPos(reinterpret_cast<HWND>(window), nullptr, frame.left, frame.top, frame.right - frame.left,
                     frame.bottom - frame.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }

    static void Publish(KeyBinding pauseKey, WindowOrder order) {
        SwitchConfig config;
        config.switchKeys = {KeyBinding{kSpace, {}, false}, KeyBinding{kWheel, {}, false}};
        // The binding names the chord for window 1 only; the tests reach window 2 with F2 and the
        // same modifiers.
        config.switchToNthKey = KeyBinding{vk::F1, {Modifier::Shift, Modifier::Control}, false};
        config.switchMethod = SwitchMethod::Fast1;
        config.pauseKey = pauseKey;
        config.windowOrder = order;
        SetSwitchConfig(config);
        FollowPauseKey(pauseKey);
    }

    // Injects a trigger and tells whether a switch thread was started for it.
    bool Switched(const std::vector<INPUT>& trigger) {
        const int before = os().switchThreadsStarted();
        EXPECT_EQ(InjectWhilePumping(trigger).inserted, trigger.size());
        // The condition never holds, so this pumps for the full 100 ms and a late switch is still
        // counted.
        PumpMessagesUntil([] { return false; }, 100ms);
        // A switch still running could disturb the next trigger.
        EXPECT_TRUE(WaitForSwitchThreads());
        return os().switchThreadsStarted() > before;
    }

    // Shift+Ctrl+`key` as a player types it: the key comes once the window in front has taken the
    // modifiers' presses. The hooks run on the thread of the test's windows, whose key state moves
    // on only as it takes their messages; a chord sent in one burst could reach the hook of the
    // key's release before the thread took the presses.
    bool SwitchedByChord(WORD key) {
        const auto keysTaken = [this] { return first.Received(WM_KEYDOWN) + second.Received(WM_KEYDOWN); };
        const int taken = keysTaken();
        const std::vector<INPUT> modifiers{KeyPress(VK_SHIFT), KeyPress(VK_CONTROL)};
        EXPECT_EQ(InjectWhilePumping(modifiers).inserted, modifiers.size());
        EXPECT_TRUE(PumpMessagesUntil([&] { return keysTaken() >= taken + 2; }, 2s));
        return Switched({KeyPress(key), KeyRelease(key), KeyRelease(VK_CONTROL), KeyRelease(VK_SHIFT)});
    }

    static std::vector<INPUT> Tap(WORD key) { return {KeyPress(key), KeyRelease(key)}; }

    WatchedWindow first{"GxWindowClass", Slot(0)};
    WatchedWindow second{"GxWindowClass", Slot(1)};
    platform::WindowHandle lowHandle = 0;
    platform::WindowHandle highHandle = 0;
};

}  // namespace

TEST_F(PauseAndOrderOnWin32Test, ScrollLockPausesEveryTriggerAndFollowsItsLight) {
    Publish(KeyBinding{vk::Scroll, {}, false}, WindowOrder::ByHandle);
    EXPECT_EQ(SwitchingPaused(), ScrollLockLightOn()) << "the start takes the light's state";
    ASSERT_TRUE(BringToFront(lowHandle));
    ASSERT_TRUE(PutCursorInto(lowHandle));
    InstallHooks();
    if (SwitchingPaused()) {
        ASSERT_FALSE(Switched(Tap(VK_SCROLL)));
    }
    ASSERT_FALSE(SwitchingPaused());

    EXPECT_FALSE(Switched(Tap(VK_SCROLL)));
    EXPECT_TRUE(SwitchingPaused());
    EXPECT_TRUE(ScrollLockLightOn()) << "the light is on while paused";
    EXPECT_FALSE(Switched(Tap(VK_SPACE))) << "SPACE while paused";
    EXPECT_FALSE(Switched({MouseAction(MOUSEEVENTF_WHEEL, WHEEL_DELTA)})) << "the wheel while paused";
    EXPECT_FALSE(SwitchedByChord(VK_F2)) << "the N-th chord while paused";
    EXPECT_EQ(GetForegroundWindow(), reinterpret_cast<HWND>(lowHandle));
    EXPECT_TRUE(PumpMessagesUntil([&] { return first.Received(WM_KEYUP) + second.Received(WM_KEYUP) >= 5; }, 2s))
        << "every key, Scroll Lock's own too, still reaches the window in front";

    EXPECT_FALSE(Switched(Tap(VK_SCROLL)));
    EXPECT_FALSE(SwitchingPaused());
    EXPECT_FALSE(ScrollLockLightOn());
    EXPECT_TRUE(Switched(Tap(VK_SPACE))) << "SPACE after resuming";
    EXPECT_TRUE(WaitForForeground(highHandle, 2s));
}

TEST_F(PauseAndOrderOnWin32Test, ByPlaceTheTopLeftWindowIsTheFirstForTheChordAndTheNextWindow) {
    Publish(KeyBinding{}, WindowOrder::ByPlace);
    EXPECT_THAT(CollectGameWindows(WindowOrder::ByPlace), ElementsAre(highHandle, lowHandle));
    EXPECT_THAT(CollectGameWindows(WindowOrder::ByHandle), ElementsAre(lowHandle, highHandle));
    ASSERT_TRUE(BringToFront(lowHandle));
    ASSERT_TRUE(PutCursorInto(lowHandle));
    InstallHooks();

    EXPECT_TRUE(SwitchedByChord(VK_F1));
    EXPECT_TRUE(WaitForForeground(highHandle, 2s)) << "window 1 is the top-left one";
    EXPECT_TRUE(Switched(Tap(VK_SPACE)));
    EXPECT_TRUE(WaitForForeground(lowHandle, 2s)) << "then the one to its right";
    EXPECT_TRUE(Switched(Tap(VK_SPACE)));
    EXPECT_TRUE(WaitForForeground(highHandle, 2s)) << "and round again";
}

TEST_F(PauseAndOrderOnWin32Test, ByPlaceAMinimisedWindowKeepsItsNumberForTheChord) {
    Publish(KeyBinding{}, WindowOrder::ByPlace);
    ASSERT_TRUE(BringToFront(highHandle));
    ShowWindow(reinterpret_cast<HWND>(lowHandle), SW_MINIMIZE);
    ASSERT_TRUE(PumpMessagesUntil([&] { return IsIconic(reinterpret_cast<HWND>(lowHandle)) != FALSE; }, 2s));
    EXPECT_THAT(CollectGameWindows(WindowOrder::ByPlace), ElementsAre(highHandle, lowHandle))
        << "minimised, the window to the right stays number 2";
    ASSERT_TRUE(BringToFront(highHandle));
    ASSERT_TRUE(PutCursorInto(highHandle));
    InstallHooks();

    EXPECT_TRUE(SwitchedByChord(VK_F2));
    EXPECT_TRUE(WaitForForeground(lowHandle, 2s)) << "window 2 is still the one to the right";
    EXPECT_TRUE(SwitchedByChord(VK_F1));
    EXPECT_TRUE(WaitForForeground(highHandle, 2s));
}
