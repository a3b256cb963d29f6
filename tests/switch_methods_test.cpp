/*
 * Runs ActivateWindow with the different switch methods against a fake desktop and compares the
 * system calls it records, in order and with their arguments. The fixture has a front window and a
 * target on different threads, and clears the record after setting them up. Refused foreground
 * changes, windows that vanish before a given call and a clock that moves when read or slept on
 * make the retry loops repeatable. Two further tests use SynthesisedKeys directly, for the rule
 * that closing it leaves no key pressed.
 */
#include "switching/switch_methods.h"

#include <algorithm>
#include <thread>
#include "engine_fixture.h"

#include "platform/os_codes.h"
#include "switching/synthesised_keys.h"

using fake::FakeDesktop;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

class SwitchMethodsTest : public EngineTest {
protected:
    SwitchMethodsTest() {
        desktop.AddWindow(kTarget, "GxWindowClass").thread = 20;
        desktop.AddWindow(kFront, "GxWindowClass").thread = 30;
        desktop.SetForeground(kFront);
        desktop.ClearCalls();
    }

    // Leaves out clock reads, sleeps and window queries, so a test can compare the complete
    // activation sequence without depending on how often a loop looks at the time.
    std::vector<std::string> ActivationCalls() const {
        return desktop.CallsTo({"SetForegroundWindow", "SwitchToThisWindow", "SendInput", "AllocConsole",
                                "GetConsoleWindow", "SetWindowPos", "FreeConsole", "AttachThreadInput",
                                "BringWindowToTop", "ShowWindow", "GetWindowThreadProcessId"});
    }

    // 18 is the virtual key code of Alt; flag 0 is a press and flag 2 a release. The last field
    // carries the signature that marks the input as the program's own.
    static std::string AltPress() {
        return "SendInput(18, 0, 0, 0, " + std::to_string(os::OwnInputSignature) + ")";
    }
    static std::string AltRelease() {
        return "SendInput(18, 0, 2, 0, " + std::to_string(os::OwnInputSignature) + ")";
    }

    static constexpr platform::WindowHandle kTarget = 0x20;
    static constexpr platform::WindowHandle kFront = 0x10;
};

// Retrying without a pause kept a core busy for the whole second of a refused switch.
TEST_F(SwitchMethodsTest, Fast1BurnsACore) {
    desktop.SetTimerTick(16);  // Windows' timer tick, 15.6 ms
    desktop.FailSetForeground(FakeDesktop::kAlways);
    const std::uint32_t start = desktop.Now();
    ActivateWindow(kTarget, SwitchMethod::Fast1);
    const std::uint32_t elapsed = desktop.Now() - start;
    EXPECT_GE(elapsed, kFast1GiveUpMs);
    // The last sleep may begin just before the limit and last a full 16 ms tick; the other 2 ms
    // allow for the clock reads.
    EXPECT_LE(elapsed, kFast1GiveUpMs + 16 + 2);
    // Asleep for all but the first 20 ms and the fake's 1 ms per GetTickCount.
    EXPECT_GE(desktop.SleptMilliseconds(), elapsed * 90 / 100);
    // About 20 tries fit into the first 20 ms, and at 16 ms a sleep some 61 more into the rest of
    // the second, so 100 leaves a margin.
    EXPECT_LE(desktop.CountCalls("SetForegroundWindow"), 100u);
}

// Sleep(1) lasts a whole timer tick: a refused first try cost 15.6 ms more, and only two tries fit
// into the first 20 ms.
TEST_F(SwitchMethodsTest, Fast1RetriesAtThePaceOfTheTimerTick) {
    desktop.SetTimerTick(16);
    // Three refusals, then success on the fourth try, which must come before the loop has begun to
    // sleep.
    desktop.FailSetForeground(3);
    const std::uint32_t start = desktop.Now();
    ActivateWindow(kTarget, SwitchMethod::Fast1);
    EXPECT_EQ(desktop.Foreground(), kTarget);
    EXPECT_LT(desktop.Now() - start, 10u);
    EXPECT_EQ(desktop.CountCalls("Sleep"), 0u);

    desktop.FailSetForeground(FakeDesktop::kAlways);
    desktop.SetForeground(kFront);
    desktop.ClearCalls();
    ActivateWindow(kTarget, SwitchMethod::Fast1);
    const auto calls = desktop.CallsTo({"SetForegroundWindow", "Sleep"});
    // The filtered list holds just tries and sleeps, so the index of the first Sleep(1) is the
    // number of tries made before it.
    const auto triesBeforeTheFirstSleep = std::find(calls.begin(), calls.end(), "Sleep(1)") - calls.begin();
    EXPECT_GE(triesBeforeTheFirstSleep, 10);  // every GetTickCount of the fake takes 1 ms
}

TEST_F(SwitchMethodsTest, Fast1EndsWhenItsTargetHasBeenClosed) {
    desktop.FailSetForeground(FakeDesktop::kAlways);
    // The window disappears as the loop first asks whether it still exists, which is after the
    // first refused try. Hence exactly one SetForegroundWindow.
    desktop.RemoveWindowBefore(kTarget, "IsWindow");
    ActivateWindow(kTarget, SwitchMethod::Fast1);
    EXPECT_EQ(desktop.CountCalls("SetForegroundWindow"), 1u);
}

TEST_F(SwitchMethodsTest, Fast1GivesUpAfterOneSecondOnAWindowThatNeverComesToTheFront) {
    desktop.FailSetForeground(FakeDesktop::kAlways);
    desktop.SetNow(0xFFFF'FF00);  // the bound holds across the tick counter's wrap
    ActivateWindow(kTarget, SwitchMethod::Fast1);
    EXPECT_GE(desktop.Now() - 0xFFFF'FF00u, kFast1GiveUpMs);
    EXPECT_LE(desktop.Now() - 0xFFFF'FF00u, kFast1GiveUpMs + 2);
    EXPECT_EQ(desktop.Foreground(), kFront);
}

TEST_F(SwitchMethodsTest, Fast2SwitchesOnceWithTheAltTabFlag) {
    ActivateWindow(kTarget, SwitchMethod::Fast2);
    EXPECT_THAT(ActivationCalls(), ElementsAre("SwitchToThisWindow(32, 1)"));
}

TEST_F(SwitchMethodsTest, Fast3WrapsOneSetForegroundInAnAltTapMarkedAsItsOwn) {
    desktop.FailSetForeground(1);  // the release follows even a refused switch
    ActivateWindow(kTarget, SwitchMethod::Fast3);
    EXPECT_THAT(ActivationCalls(), ElementsAre(AltPress(), "SetForegroundWindow(32)", AltRelease()));
}

// At exit the program lets go of the keys it still holds, and a switch thread still under way
// presses nothing after that.
TEST_F(SwitchMethodsTest, AltLeftHeldDownAfterExit) {
    SynthesisedKeys keys;
    ASSERT_TRUE(keys.Press(vk::Menu));
    // Close sends the release for the Alt still held. The refused press and the late release below
    // must add nothing, so just one pair is recorded.
    keys.Close();
    EXPECT_FALSE(keys.Press(vk::Menu));
    keys.Release(vk::Menu);  // the switch thread's own release, after the closing
    EXPECT_THAT(desktop.CallsTo({"SendInput"}), ElementsAre(AltPress(), AltRelease()));
}

TEST_F(SwitchMethodsTest, ClosingDuringAStormOfAltTapsLeavesAltUp) {
    SynthesisedKeys keys;
    std::vector<std::thread> switchThreads;
    for (int i = 0; i < 4; ++i) {
        switchThreads.emplace_back([&keys] {
            // Press returning false after Close is what ends these loops; without it the joins
            // below would wait forever.
            while (keys.Press(vk::Menu)) {
                keys.Release(vk::Menu);
            }
        });
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    keys.Close();
    for (std::thread& thread : switchThreads) {
        thread.join();
    }
    const auto sent = desktop.CallsTo({"SendInput"});
    ASSERT_FALSE(sent.empty());
    // However the four threads interleave with Close, the last event sent must be a release, or
    // Alt would stay down.
    EXPECT_EQ(sent.back(), AltRelease());
}

TEST_F(SwitchMethodsTest, Fast3WithAltHeldSendsNoKeys) {
    desktop.SetKeyDown(vk::Menu);
    ActivateWindow(kTarget, SwitchMethod::Fast3);
    EXPECT_THAT(ActivationCalls(), ElementsAre("SetForegroundWindow(32)"));
}

TEST_F(SwitchMethodsTest, MediumRaisesAConsoleThenStopsAtTheFirstSuccess) {
    // Two refusals make three tries in all. The console is raised once, ahead of the tries, and
    // not again for a retry; the final 16 is SWP_NOACTIVATE.
    desktop.FailSetForeground(2);
    ActivateWindow(kTarget, SwitchMethod::Medium);
    EXPECT_THAT(ActivationCalls(),
                ElementsAre("AllocConsole()", "GetConsoleWindow()", "SetWindowPos(49344, 0, 0, 0, 0, 0, 16)",
                            "FreeConsole()", "SetForegroundWindow(32)", "SetForegroundWindow(32)",
                            "SetForegroundWindow(32)"));
}

TEST_F(SwitchMethodsTest, MediumKeepsTryingForOneHundredMillisecondsAcrossTheTickWrap) {
    desktop.FailSetForeground(FakeDesktop::kAlways);
    // The second start lies 48 ms before the counter wraps, inside the 100 ms of trying. The fake
    // clock moves 1 ms per read, which gives one try per millisecond.
    for (std::uint32_t start : {1000u, 0xFFFF'FFD0u}) {
        desktop.SetNow(start);
        desktop.ClearCalls();
        ActivateWindow(kTarget, SwitchMethod::Medium);
        EXPECT_EQ(desktop.CountCalls("SetForegroundWindow"), kMediumRetryMs) << "start " << start;
    }
}

TEST_F(SwitchMethodsTest, SlowAttachesRaisesShowsAndDetachesWithTheSameIds) {
    // The calling thread is 1 and the front window's is 30. The last argument of AttachThreadInput
    // is 1 to attach and 0 to detach, and both calls must name the same pair, or the input queues
    // would stay joined.
    ActivateWindow(kTarget, SwitchMethod::Slow);
    EXPECT_THAT(ActivationCalls(),
                ElementsAre("GetWindowThreadProcessId(16)", "AttachThreadInput(1, 30, 1)",
                            "BringWindowToTop(32)", "ShowWindow(32, 5)", "AttachThreadInput(1, 30, 0)"));
    EXPECT_EQ(desktop.CountCalls("SetForegroundWindow"), 0u);
}

TEST_F(SwitchMethodsTest, SlowWithNoWindowInFrontStillPairsAttachAndDetach) {
    desktop.SetForeground(0);
    ActivateWindow(kTarget, SwitchMethod::Slow);
    EXPECT_THAT(ActivationCalls(),
                ElementsAre("GetWindowThreadProcessId(0)", "AttachThreadInput(1, 0, 1)",
                            "BringWindowToTop(32)", "ShowWindow(32, 5)", "AttachThreadInput(1, 0, 0)"));
}

TEST_F(SwitchMethodsTest, SlowOnTheFrontWindowsOwnThreadNeedsNoAttachment) {
    // Adding a window under an existing handle replaces it. Here the front window belongs to the
    // calling thread, and a thread cannot be attached to itself.
    desktop.AddWindow(kFront, "GxWindowClass").thread = FakeDesktop::kMainThread;
    ActivateWindow(kTarget, SwitchMethod::Slow);
    EXPECT_THAT(ActivationCalls(),
                ElementsAre("GetWindowThreadProcessId(16)", "BringWindowToTop(32)", "ShowWindow(32, 5)"));
}

TEST_F(SwitchMethodsTest, UnknownMethodCallsNothing) {
    for (int method : {5, -1}) {
        ActivateWindow(kTarget, static_cast<SwitchMethod>(method));
    }
    EXPECT_THAT(desktop.Calls(), IsEmpty());
}

}  // namespace
