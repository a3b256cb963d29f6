// A spinning wheel asks for a switch at every notch. A thousand requests, all in flight at once on
// real threads under every switch method (harder than a thousand spread over one second, where
// only those within one 50 ms delay overlap), must each run to their last step.

#include <chrono>

#include "engine_fixture.h"
#include "input/hooks.h"
#include "platform/os_codes.h"

namespace {

using SwitchFloodDrill = EngineTest;

constexpr std::size_t kRequests = 1'000;
constexpr int kMethods = 5;

TEST_F(SwitchFloodDrill, AThousandSwitchRequestsInFlightAtOnceAllFinish) {
    AddThreeGameWindowsAndOneForeign();
    desktop.SetForeground(0x10);
    desktop.SetThreadMode(fake::ThreadMode::Real);
    desktop.HoldSleepers();  // every thread waits in its delay until all have been requested
    InstallHooks();
    SwitchConfig config;
    config.switchKeys = {Binding(7)};
    config.moveMouse = true;
    for (std::size_t i = 0; i < kRequests; ++i) {
        config.switchMethod = static_cast<SwitchMethod>(i % kMethods);
        SetSwitchConfig(config);
        desktop.SendMouse(wm::MouseWheel, 120u << 16);
    }
    RemoveHooks();
    EXPECT_TRUE(desktop.WaitForSleepers(kRequests, std::chrono::seconds(60)));
    desktop.ReleaseSleepers();
    desktop.WaitForThreads();

    EXPECT_EQ(desktop.CountCalls("StartThread"), kRequests);
    EXPECT_EQ(desktop.CountCalls("SetCursorPos"), kRequests);  // the last step of every thread
    EXPECT_EQ(desktop.Foreground(), 0x20u);
}

}  // namespace
