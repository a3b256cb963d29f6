// Game windows told by their program, on real windows of stand-in clients that each run in a
// process of their own under the program file name that players have, as players run them.

#include <gmock/gmock.h>

#include <algorithm>

#include "engine_on_win32_fixture.h"
#include "injected_input.h"
#include "input/hooks.h"
#include "platform/os_codes.h"
#include "stand_in_client.h"
#include "switching/game_programs.h"
#include "switching/game_windows.h"
#include "test_window.h"

using namespace std::chrono_literals;
using testing::ElementsAreArray;

namespace {

const std::vector<std::string> kWowPrograms{"Wow.exe", "WowClassic.exe"};

class GameProgramsOnWin32Test : public EngineOnWin32Test {
protected:
    GameProgramsOnWin32Test() {
        // The clients are members, so they are constructed before this body runs. EXPECT records a
        // client that is not ready but lets the test go on.
        for (StandInClient* client : {&retail, &classic, &launcher, &otherGame, &renamed}) {
            EXPECT_TRUE(client->WaitUntilReady());
        }
        FollowGamePrograms(kWowPrograms);
    }
    ~GameProgramsOnWin32Test() override {
        RemoveHooks();
        FollowGamePrograms({});
    }

    // Handle values differ from run to run, while ElementsAreArray compares in order, so the
    // expected handles are sorted ascending to match the collected list.
    static GameWindowList Sorted(GameWindowList windows) {
        std::sort(windows.begin(), windows.end());
        return windows;
    }

    // Today's client, with the windows besides its main one that the taskbar does not show.
    StandInClient retail{"Wow.exe", "--class \"waApplication Window\" --helpers 1 1"};
    StandInClient classic{"WowClassic.exe", "--class TarnwhistleOtherClientClass 1 2"};
    StandInClient launcher{"Battle.net.exe", "--class TarnwhistleLauncherClass 1 3"};
    StandInClient otherGame{"Game.exe", "--class TarnwhistleOtherGameClass 1 4"};
    // The client's own class counts whatever the process, as for a client whose name is hidden.
    StandInClient renamed{"Renamed.exe", "--class \"waApplication Window\" 1 5"};
};

TEST_F(GameProgramsOnWin32Test, ClientClassAndListedProgramsCountAndNothingElseOfTheirProcesses) {
    const GameWindowList expected =
        Sorted({retail.Reported("window 1"), classic.Reported("window 2"), renamed.Reported("window 5")});
    // Handle 0 names no window. A zero has to stop the test here, or the checks below would say
    // nothing about real windows.
    ASSERT_THAT(expected, testing::Not(testing::Contains(0u)));
    ASSERT_NE(retail.Reported("helper"), 0u);
    EXPECT_THAT(CollectGameWindows(), ElementsAreArray(expected))
        << "not the launcher, another game, or the hidden helper, owned dialog and tool window of Wow.exe";
    EXPECT_FALSE(IsGameWindow(retail.Reported("helper")));
    EXPECT_FALSE(IsGameWindow(retail.Reported("dialog")));
    EXPECT_FALSE(IsGameWindow(retail.Reported("tool")));
    EXPECT_FALSE(ArmsTriggers(retail.Reported("dialog")));
    EXPECT_TRUE(ArmsTriggers(classic.Reported("window 2")));
}

TEST_F(GameProgramsOnWin32Test, AddedProgramCountsAndRemovedStopsCountingAtTheNextTick) {
    const platform::WindowHandle game = otherGame.Reported("window 4");
    EXPECT_FALSE(IsGameWindow(game));
    // The process runs as Game.exe and is listed as game.exe, so the match must ignore case. The
    // count goes from three windows to four, and back to three once the name is dropped.
    FollowGamePrograms({"Wow.exe", "WowClassic.exe", "game.exe"});
    EXPECT_TRUE(IsGameWindow(game));
    EXPECT_EQ(CollectGameWindows().size(), 4u);
    FollowGamePrograms(kWowPrograms);
    EXPECT_FALSE(IsGameWindow(game));
    EXPECT_EQ(CollectGameWindows().size(), 3u);
}

TEST_F(GameProgramsOnWin32Test, SpaceCyclesTheClientsAndTheChordReachesTheNth) {
    SwitchConfig config;
    config.switchKeys = {KeyBinding{kSpace, {}, false}};
    // The bound key is the first of a row: F1 stands for window 1, so F3 with the same modifiers
    // reaches window 3, which is clients[2].
    config.switchToNthKey = KeyBinding{vk::F1, {Modifier::Shift, Modifier::Control}, false};
    config.switchMethod = SwitchMethod::Fast1;
    SetSwitchConfig(config);
    const GameWindowList clients = CollectGameWindows();
    ASSERT_EQ(clients.size(), 3u);
    ASSERT_TRUE(BringToFront(clients[0]));
    ASSERT_TRUE(PutCursorInto(clients[0]));
    InstallHooks();

    // Starting from clients[0], three taps visit clients[1], clients[2] and then clients[0] again,
    // which proves the wrap. Each round waits for the switch to finish, because the next tap
    // counts from the window then in front.
    for (const platform::WindowHandle next : {clients[1], clients[2], clients[0]}) {
        EXPECT_EQ(InjectWhilePumping({KeyPress(VK_SPACE), KeyRelease(VK_SPACE)}).inserted, 2u);
        EXPECT_TRUE(WaitForForeground(next, 2s));
        EXPECT_TRUE(WaitForSwitchThreads());
    }
    ASSERT_TRUE(PutCursorInto(clients[0]));
    // The modifiers go down before F3 and come up after it, so they are held at both its press and
    // its release.
    EXPECT_EQ(InjectWhilePumping({KeyPress(VK_SHIFT), KeyPress(VK_CONTROL), KeyPress(VK_F3), KeyRelease(VK_F3),
                                  KeyRelease(VK_CONTROL), KeyRelease(VK_SHIFT)})
                  .inserted,
              6u);
    EXPECT_TRUE(WaitForForeground(clients[2], 2s)) << "window 3 by the chord";
    EXPECT_TRUE(WaitForSwitchThreads());

    // From the launcher, SPACE is the launcher's.
    const platform::WindowHandle launcherWindow = launcher.Reported("window 3");
    ASSERT_TRUE(BringToFront(launcherWindow));
    // A switch that must not happen can only be shown by an unchanged thread count, after 200 ms
    // of pumping in which a wrong one could start.
    const int before = os().switchThreadsStarted();
    EXPECT_EQ(InjectWhilePumping({KeyPress(VK_SPACE), KeyRelease(VK_SPACE)}).inserted, 2u);
    PumpMessagesUntil([] { return false; }, 200ms);
    EXPECT_EQ(os().switchThreadsStarted(), before);
}

}  // namespace
