// The program ends while switch threads are still in flight: the hooks are removed and the
// process exits under them. The threads may only touch what outlives them (the configuration
// record and its lock, the platform); CI repeats these under ThreadSanitizer.

#include <chrono>
#include <cstdlib>

#include "engine_fixture.h"
#include "input/hooks.h"
#include "platform/os_codes.h"

namespace {

constexpr std::size_t kThreadsInFlight = 100;

class ShutdownDrill : public EngineTest {
protected:
    ShutdownDrill() {
        // The exit runs in a child process that starts afresh, not in a fork of a threaded one.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        AddThreeGameWindowsAndOneForeign();
        desktop.SetForeground(0x10);
        SwitchConfig config;
        config.switchKeys = {Binding(0x20)};
        config.moveMouse = true;
        config.switchMethod = SwitchMethod::Fast3;
        SetSwitchConfig(config);
    }

    // Each key release starts a switch thread, which then waits in its delay until released.
    // False when not all of them got that far.
    bool StartSwitchThreadsInFlight() {
        desktop.SetThreadMode(fake::ThreadMode::Real);
        desktop.HoldSleepers();
        InstallHooks();
        for (std::size_t i = 0; i < kThreadsInFlight; ++i) {
            desktop.SendKey(wm::KeyUp, 0x20);
        }
        return desktop.WaitForSleepers(kThreadsInFlight, std::chrono::seconds(30));
    }
};

TEST_F(ShutdownDrill, SwitchThreadsFinishAfterTheHooksAreGone) {
    ASSERT_TRUE(StartSwitchThreadsInFlight());
    RemoveHooks();
    desktop.ReleaseSleepers();
    EXPECT_FALSE(desktop.SendKey(wm::KeyUp, 0x20));
    SetSwitchConfig(SwitchConfig{});  // the last publication races with the threads' own reads
    desktop.WaitForThreads();
    EXPECT_EQ(desktop.CountCalls("SetForegroundWindow"), kThreadsInFlight);
}

TEST_F(ShutdownDrill, ProcessExitsCleanlyUnderRunningSwitchThreads) {
    EXPECT_EXIT(
        {
            if (!StartSwitchThreadsInFlight()) {
                std::exit(1);
            }
            RemoveHooks();
            desktop.ReleaseSleepers();
            std::exit(0);  // static objects are destroyed while the threads run on
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
