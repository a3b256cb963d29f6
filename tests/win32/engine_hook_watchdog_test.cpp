// The hook watchdog on the real Win32 seam: a hook removed behind the engine's back, as the system
// removes one whose procedure was late, is installed again, and switching works again within a
// second of the next event that the player repeats.

#include <gmock/gmock.h>

#include <cstdio>

#include "engine_on_win32_fixture.h"
#include "injected_input.h"
#include "input/hook_watchdog.h"
#include "input/hooks.h"
#include "platform/os_codes.h"
#include "test_window.h"
#include "watched_window.h"

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

struct DropCase {
    const char* name;
    int hookType;
    int otherHookType;
    std::vector<INPUT> trigger;
};

class HookWatchdogOnWin32Test : public EngineOnWin32Test, public testing::WithParamInterface<DropCase> {
protected:
    HookWatchdogOnWin32Test() {
        EXPECT_TRUE(BringToFront(game.handle()));
        EXPECT_TRUE(PutCursorInto(game.handle()));
        PublishKeyList({kSpace, 7});  // SPACE and the wheel
        InstallHooks();
        watching = StartHookWatchdog();
    }
    ~HookWatchdogOnWin32Test() override { StopHookWatchdog(); }

    // Repeats the trigger every 100 ms, as a player does when nothing happened, until the window
    // after the game's comes to the front; how long that took after the first try.
    std::chrono::milliseconds RepeatUntilSwitched(std::chrono::milliseconds limit) {
        const Clock::time_point first = InjectWhilePumping(GetParam().trigger).lastSent;
        while (Clock::now() - first < limit) {
            if (PumpMessagesUntil([&] { return os().GetForegroundWindow() == next.handle(); }, 100ms)) {
                return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - first);
            }
            InjectWhilePumping(GetParam().trigger);
        }
        return limit;
    }

    WatchedWindow game{"GxWindowClass", Slot(0)};
    WatchedWindow next{"GxWindowClassD3d", Slot(1)};
    bool watching = false;
};

TEST_P(HookWatchdogOnWin32Test, DroppedHookSwitchesAgainWithinASecondOfTheNextTry) {
    ASSERT_TRUE(watching);
    const platform::HookHandle live = os().installedHook(GetParam().hookType);
    const platform::HookHandle other = os().installedHook(GetParam().otherHookType);
    ASSERT_TRUE(UnhookWindowsHookEx(reinterpret_cast<HHOOK>(static_cast<std::uintptr_t>(live))));

    const std::chrono::milliseconds took = RepeatUntilSwitched(3s);
    std::printf("[ watchdog ] %s hook dropped: first working switch %lld ms after the first missed try\n",
                GetParam().name, static_cast<long long>(took.count()));
    EXPECT_LE(took, 1000ms);
    EXPECT_NE(os().installedHook(GetParam().hookType), live);
    EXPECT_EQ(os().installedHook(GetParam().otherHookType), other);  // each hook on its own
    EXPECT_THAT(os().messageBoxes(), testing::IsEmpty());
}

TEST_P(HookWatchdogOnWin32Test, LiveHooksAreLeftAloneUnderSteadyInput) {
    ASSERT_TRUE(watching);
    const platform::HookHandle keyboard = os().installedHook(os::HookKeyboardLowLevel);
    const platform::HookHandle mouse = os().installedHook(os::HookMouseLowLevel);
    std::vector<INPUT> ordinary;
    for (int i = 0; i < 20; ++i) {
        ordinary.push_back(KeyPress('A'));
        ordinary.push_back(KeyRelease('A'));
        ordinary.push_back(MouseAction(MOUSEEVENTF_MOVE));
    }
    const Clock::time_point start = Clock::now();
    while (Clock::now() - start < 1500ms) {
        InjectWhilePumping(ordinary);
        PumpMessagesUntil([] { return false; }, 50ms);
    }
    PumpMessagesUntil([] { return false; }, 600ms);  // two ticks for any late judgement
    EXPECT_EQ(os().installedHook(os::HookKeyboardLowLevel), keyboard);
    EXPECT_EQ(os().installedHook(os::HookMouseLowLevel), mouse);
}

INSTANTIATE_TEST_SUITE_P(Hooks, HookWatchdogOnWin32Test,
                         testing::Values(DropCase{"Keyboard",
                                                  os::HookKeyboardLowLevel,
                                                  os::HookMouseLowLevel,
                                                  {KeyPress(kSpace), KeyRelease(kSpace)}},
                                         DropCase{"Mouse",
                                                  os::HookMouseLowLevel,
                                                  os::HookKeyboardLowLevel,
                                                  {MouseAction(MOUSEEVENTF_WHEEL, WHEEL_DELTA)}}),
                         NameOfCase());

TEST(IntegrityLevelOnWin32Test, WindowOfThisProcessDoesNotRunHigherAndAMissingOneCannotTell) {
    WatchedWindow own{"TarnwhistleOwnWindow", RECT{0, 0, 200, 100}};
    Win32Platform system;
    EXPECT_FALSE(system.RunsWithHigherIntegrity(own.handle()));
    EXPECT_FALSE(system.RunsWithHigherIntegrity(0));
}

}  // namespace
