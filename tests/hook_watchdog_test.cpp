#include "input/hook_watchdog.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <random>
#include <string>

#include "engine_fixture.h"
#include "input/hooks.h"
#include "platform/os_codes.h"

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

constexpr platform::WindowHandle kGame = 0x10;
constexpr platform::WindowHandle kForeign = 0x99;
constexpr platform::WindowHandle kOwnWindow = 0x77;
constexpr std::uint32_t kSpace = 0x20;
constexpr std::uint32_t kWheelUp = 120u << 16;

struct NameOfCase {
    template <typename Case>
    std::string operator()(const testing::TestParamInfo<Case>& tested) const {
        return tested.param.name;
    }
};

class HookWatchdogTest : public EngineTest {
protected:
    HookWatchdogTest() {
        AddThreeGameWindowsAndOneForeign();
        desktop.AddWindow(kOwnWindow, "Qt5QWindowIcon");
        desktop.SetForeground(kGame);
        PublishKeyList({Binding(kSpace), Binding(7)});
        InstallHooks();
        EXPECT_TRUE(StartHookWatchdog());
        desktop.ClearCalls();
    }
    ~HookWatchdogTest() override {
        StopHookWatchdog();
        RemoveHooks();
    }

    std::size_t Installations(int hookType) {
        const auto calls = desktop.CallsTo({"SetWindowsHookExA"});
        return static_cast<std::size_t>(
            std::count(calls.begin(), calls.end(), "SetWindowsHookExA(" + std::to_string(hookType) + ")"));
    }

    // Lets time pass in small steps until the hook is installed again; the milliseconds it took,
    // or -1 when it was not within two seconds.
    int MillisecondsUntilReinstalled(int hookType) {
        for (int elapsed = 0; elapsed <= 2000; elapsed += 10) {
            if (desktop.HookInstalled(hookType)) {
                return elapsed;
            }
            desktop.Elapse(10);
        }
        return -1;
    }

    // A key-list key tapped with the game in front: whether the hooks asked for a switch.
    bool TapSwitchesByKey() {
        const std::size_t before = desktop.QueuedThreads();
        desktop.SendKey(wm::KeyDown, kSpace);
        desktop.SendKey(wm::KeyUp, kSpace);
        return desktop.QueuedThreads() > before;
    }
    bool WheelSwitches() {
        const std::size_t before = desktop.QueuedThreads();
        desktop.SendMouse(wm::MouseWheel, kWheelUp);
        return desktop.QueuedThreads() > before;
    }
};

struct DropCase {
    const char* name;
    std::vector<int> dropped;
};

class DroppedHookTest : public HookWatchdogTest, public testing::WithParamInterface<DropCase> {};

TEST_P(DroppedHookTest, IsReinstalledWithinASecondOfTheFirstMissedEventAndSwitchingWorksAgain) {
    for (int hookType : GetParam().dropped) {
        ASSERT_TRUE(desktop.DropHook(hookType));
    }
    desktop.Elapse(3000);  // a drop is seen only through input it misses, however long ago it was
    EXPECT_FALSE(desktop.HookInstalled(GetParam().dropped.front()));

    // One missed event of each dropped device; the player then stops.
    for (int hookType : GetParam().dropped) {
        if (hookType == os::HookKeyboardLowLevel) {
            EXPECT_FALSE(TapSwitchesByKey());
        } else {
            EXPECT_FALSE(WheelSwitches());
        }
    }
    for (int hookType : GetParam().dropped) {
        const int took = MillisecondsUntilReinstalled(hookType);
        EXPECT_GE(took, 0);
        EXPECT_LE(took, 1000);
    }

    EXPECT_TRUE(TapSwitchesByKey());
    EXPECT_TRUE(WheelSwitches());
    EXPECT_THAT(desktop.MessageBoxes(), IsEmpty());
    // Each hook on its own: only the dropped ones were installed again, once each.
    for (int hookType : {os::HookKeyboardLowLevel, os::HookMouseLowLevel}) {
        const bool dropped = std::count(GetParam().dropped.begin(), GetParam().dropped.end(), hookType) != 0;
        EXPECT_EQ(Installations(hookType), dropped ? 1u : 0u) << hookType;
    }
}

INSTANTIATE_TEST_SUITE_P(Drops, DroppedHookTest,
                         testing::Values(DropCase{"Keyboard", {os::HookKeyboardLowLevel}},
                                         DropCase{"Mouse", {os::HookMouseLowLevel}},
                                         DropCase{"Both", {os::HookKeyboardLowLevel, os::HookMouseLowLevel}}),
                         NameOfCase());

TEST_F(HookWatchdogTest, DropDuringASwitchLetsThatSwitchEndAndTheNextOneWork) {
    ASSERT_TRUE(TapSwitchesByKey());  // the switch thread has not run yet
    desktop.Elapse(20);
    desktop.DropHook(os::HookKeyboardLowLevel);
    EXPECT_FALSE(TapSwitchesByKey());
    EXPECT_EQ(RunSwitches(), (std::vector<platform::WindowHandle>{0x20}));

    const int took = MillisecondsUntilReinstalled(os::HookKeyboardLowLevel);
    EXPECT_GE(took, 0);
    EXPECT_LE(took, 1000);
    EXPECT_TRUE(TapSwitchesByKey());
    EXPECT_EQ(RunSwitches(), (std::vector<platform::WindowHandle>{0x30}));
}

TEST_F(HookWatchdogTest, NoFalseReinstallAcrossAFloodOfOrdinaryUse) {
    std::mt19937 random(12);
    const std::uintptr_t mouseKinds[] = {wm::MouseMove,   wm::MouseMove,   wm::MouseMove,   wm::LButtonDown,
                                         wm::LButtonUp,   wm::RButtonDown, wm::RButtonUp,   wm::MouseWheel,
                                         wm::XButtonDown, wm::XButtonUp,   wm::MButtonDown, wm::MButtonUp};
    desktop.SetLogging(false);
    for (int event = 0; event < 100'000; ++event) {
        // Mostly a foreign window in front, sometimes the program's own; stretches of mouse-only
        // use, and pauses that span many ticks.
        if (event % 5'000 == 0) {
            desktop.SetForeground(event % 20'000 == 0 ? kOwnWindow : kForeign);
        }
        const bool mouseOnly = event % 30'000 < 6'000;
        if (mouseOnly || random() % 3 != 0) {
            desktop.SendMouse(mouseKinds[random() % std::size(mouseKinds)], kWheelUp);
        } else {
            desktop.SendKey(random() % 2 == 0 ? wm::KeyDown : wm::KeyUp,
                            static_cast<std::uint32_t>(0x41 + random() % 26));
        }
        desktop.Elapse(random() % 1000 == 0 ? 5'000 : random() % 4);
    }
    desktop.SetLogging(true);

    // The hooks are still the first ones: a reinstalled hook would pass events on under a new handle.
    desktop.SendKey(wm::KeyUp, 0x41);
    desktop.SendMouse(wm::MouseMove);
    EXPECT_THAT(desktop.CallsTo({"CallNextHookEx", "SetWindowsHookExA", "UnhookWindowsHookEx"}),
                ElementsAre("CallNextHookEx(256, 0, 257)", "CallNextHookEx(257, 0, 512)"));
    EXPECT_THAT(desktop.MessageBoxes(), IsEmpty());
}

// The reports of the witness are queued messages: they may come in a batch, long after the hook
// calls of the same events and across ticks, and that is no sign of a missed event.
TEST_F(HookWatchdogTest, LateBatchOfReportsIsNoMissAndADropInsideItIsStillFound) {
    desktop.DelayRawInput(true);
    for (int event = 0; event < 50; ++event) {
        desktop.SendKey(event % 2 == 0 ? wm::KeyDown : wm::KeyUp, 0x41);
        desktop.SendMouse(wm::MouseMove);
        desktop.Elapse(20);
    }
    desktop.DelayRawInput(false);
    desktop.Elapse(2000);
    EXPECT_EQ(desktop.CountCalls("SetWindowsHookExA"), 0u);

    desktop.DelayRawInput(true);
    desktop.SendKey(wm::KeyDown, 0x41);
    desktop.Elapse(20);
    desktop.DropHook(os::HookKeyboardLowLevel);
    desktop.SendKey(wm::KeyUp, 0x41);
    desktop.Elapse(600);
    desktop.DelayRawInput(false);
    const int took = MillisecondsUntilReinstalled(os::HookKeyboardLowLevel);
    EXPECT_GE(took, 0);
    EXPECT_LE(took, 1000);
    EXPECT_EQ(Installations(os::HookMouseLowLevel), 0u);
}

TEST_F(HookWatchdogTest, WindowWithHigherRightsInFrontIsNotTakenForADroppedHook) {
    desktop.AddWindow(0x40, "GxWindowClass").higherIntegrity = true;
    desktop.SetForeground(0x40);
    for (int tap = 0; tap < 20; ++tap) {
        EXPECT_FALSE(TapSwitchesByKey());
        desktop.Elapse(300);
    }
    EXPECT_EQ(desktop.CountCalls("SetWindowsHookExA"), 0u);

    desktop.SetForeground(kGame);
    EXPECT_TRUE(TapSwitchesByKey());
}

class ClockSkewTest : public HookWatchdogTest, public testing::WithParamInterface<std::int32_t> {};

// Nothing says that a raw report carries exactly the time of the hook record of the same event; a
// live hook whose stamp was a few ms behind the raw time was reinstalled after every pause.
TEST_P(ClockSkewTest, LiveHookReinstalledWhenTheTwoClocksDiffer) {
    desktop.SetRawInputSkew(GetParam());
    std::mt19937 random(7);
    for (int event = 0; event < 5'000; ++event) {
        if (random() % 2 == 0) {
            desktop.SendMouse(wm::MouseMove);
        } else {
            desktop.SendKey(random() % 2 == 0 ? wm::KeyDown : wm::KeyUp, 0x41);
        }
        desktop.Elapse(event % 50 == 0 ? 1'000 : static_cast<std::uint32_t>(random() % 30));
    }
    EXPECT_EQ(desktop.CountCalls("SetWindowsHookExA"), 0u);

    // A hook that is really lost is still found.
    desktop.DropHook(os::HookKeyboardLowLevel);
    desktop.Elapse(100);
    TapSwitchesByKey();
    const int took = MillisecondsUntilReinstalled(os::HookKeyboardLowLevel);
    EXPECT_GE(took, 0);
    EXPECT_LE(took, 1000);
}

INSTANTIATE_TEST_SUITE_P(RawTimeMinusHookTime, ClockSkewTest, testing::Values(-5, -1, 1, 3, 5, 15),
                         [](const testing::TestParamInfo<std::int32_t>& tested) {
                             return (tested.param < 0 ? "Behind" : "Ahead") +
                                    std::to_string(std::abs(tested.param)) + "ms";
                         });

struct InjectedCase {
    const char* name;
    bool mouse;
    std::int64_t timeFromNow;  // the time that the injecting program gave its event
};

class InjectedEventTest : public HookWatchdogTest, public testing::WithParamInterface<InjectedCase> {
protected:
    void Inject() {
        const auto time = static_cast<std::uint32_t>(desktop.Now() + GetParam().timeFromNow);
        if (GetParam().mouse) {
            desktop.SendInjectedMouse(wm::MouseMove, time);
        } else {
            desktop.SendInjectedKey(wm::KeyDown, 0x41, time);
        }
    }
};

// Another program's injected event carries a time of its own choosing: as the stamp's last write, a
// time from the past had a live hook reinstalled, one from the future hid a lost hook for good.
TEST_P(InjectedEventTest, InjectedEventTimeMovesTheStamp) {
    TapSwitchesByKey();
    desktop.SendMouse(wm::MouseMove);
    Inject();
    desktop.Elapse(2'000);
    EXPECT_EQ(desktop.CountCalls("SetWindowsHookExA"), 0u);

    const int hookType = GetParam().mouse ? os::HookMouseLowLevel : os::HookKeyboardLowLevel;
    desktop.DropHook(hookType);
    desktop.Elapse(100);
    if (GetParam().mouse) {
        WheelSwitches();
    } else {
        TapSwitchesByKey();
    }
    const int took = MillisecondsUntilReinstalled(hookType);
    EXPECT_GE(took, 0);
    EXPECT_LE(took, 1000);
}

INSTANTIATE_TEST_SUITE_P(Injected, InjectedEventTest,
                         testing::Values(InjectedCase{"KeyFromTheStartOfTheClock", false, -1'000'000},
                                         InjectedCase{"KeyAMinuteOld", false, -60'000},
                                         InjectedCase{"KeyAnHourAhead", false, 3'600'000},
                                         InjectedCase{"MouseASecondOld", true, -1'000},
                                         InjectedCase{"MouseAnHourAhead", true, 3'600'000}),
                         NameOfCase());

// While a reinstallation has the old and the new hook installed, the new procedure passes the event
// on to the old one: one release must not ask for two switches.
TEST_F(HookWatchdogTest, OneEventHandledTwiceWhileTwoHooksAreInstalled) {
    desktop.SendKey(wm::KeyDown, kSpace);
    desktop.RunBeforeNextUnhook([this] {
        EXPECT_TRUE(desktop.SendKey(wm::KeyUp, kSpace));
        desktop.RunBeforeNextUnhook([this] { EXPECT_TRUE(desktop.SendMouse(wm::MouseWheel, kWheelUp)); });
    });
    desktop.SendNotice(wm::WtsSessionChange, notice::SessionUnlock);
    EXPECT_EQ(desktop.QueuedThreads(), 2u);  // one for the key, one for the wheel

    EXPECT_TRUE(TapSwitchesByKey());  // and afterwards one each again
    EXPECT_EQ(desktop.QueuedThreads(), 3u);
}

// A new event can reach a procedure while it passes another one on (the system goes on to the next
// event when a hook further down is slow): it is a new event all the same, and handled.
TEST_F(HookWatchdogTest, EventArrivingWhileAnotherIsPassedOnIsHandled) {
    desktop.SendKey(wm::KeyDown, kSpace);
    desktop.RunDuringNextPassOn([this] { EXPECT_TRUE(desktop.SendKey(wm::KeyUp, kSpace)); });
    desktop.SendKey(wm::KeyDown, 0x41);
    EXPECT_EQ(desktop.QueuedThreads(), 1u);
}

// Two wheel notches at one point within one tick are equal field for field: the second, arriving
// while the first is passed on, was taken for the first one seen again and dropped.
TEST_F(HookWatchdogTest, EqualEventArrivingWhileAnotherIsPassedOnIsHandledOutsideAReinstall) {
    desktop.SetTickPerRead(0);  // both at one time
    desktop.RunDuringNextPassOn([this] { EXPECT_TRUE(desktop.SendMouse(wm::MouseWheel, kWheelUp)); });
    desktop.SendMouse(wm::MouseWheel, kWheelUp);
    EXPECT_EQ(desktop.QueuedThreads(), 2u);
}

struct NoticeCase {
    const char* name;
    std::uint32_t message;
    std::uintptr_t code;
    bool reinstalls;
};

class SystemNoticeTest : public HookWatchdogTest, public testing::WithParamInterface<NoticeCase> {};

TEST_P(SystemNoticeTest, ReturnOfTheUserReinstallsBothHooksSilently) {
    desktop.SendNotice(GetParam().message, GetParam().code);
    if (GetParam().reinstalls) {
        EXPECT_THAT(desktop.CallsTo({"SetWindowsHookExA", "UnhookWindowsHookEx"}),
                    ElementsAre("SetWindowsHookExA(13)", "UnhookWindowsHookEx(256)", "SetWindowsHookExA(14)",
                                "UnhookWindowsHookEx(257)"));
    } else {
        EXPECT_THAT(desktop.CallsTo({"SetWindowsHookExA", "UnhookWindowsHookEx"}), IsEmpty());
    }
    EXPECT_THAT(desktop.MessageBoxes(), IsEmpty());
    EXPECT_TRUE(TapSwitchesByKey());
    EXPECT_TRUE(WheelSwitches());
}

INSTANTIATE_TEST_SUITE_P(
    Notices, SystemNoticeTest,
    testing::Values(NoticeCase{"Unlock", wm::WtsSessionChange, notice::SessionUnlock, true},
                    NoticeCase{"ConsoleConnect", wm::WtsSessionChange, notice::ConsoleConnect, true},
                    NoticeCase{"ResumeAutomatic", wm::PowerBroadcast, notice::ResumeAutomatic, true},
                    NoticeCase{"ResumeSuspend", wm::PowerBroadcast, notice::ResumeSuspend, true},
                    NoticeCase{"Lock", wm::WtsSessionChange, notice::SessionLock, false},
                    NoticeCase{"Suspend", wm::PowerBroadcast, 0x4 /* PBT_APMSUSPEND */, false}),
    NameOfCase());

TEST_F(HookWatchdogTest, FailedReinstallationIsAnnouncedOncePerHookAndRetried) {
    desktop.DropHook(os::HookKeyboardLowLevel);
    desktop.FailHookInstall(os::HookKeyboardLowLevel);
    for (int tap = 0; tap < 5; ++tap) {
        TapSwitchesByKey();
        desktop.Elapse(600);
        desktop.SendNotice(wm::WtsSessionChange, notice::SessionUnlock);
    }
    ASSERT_EQ(desktop.MessageBoxes().size(), 1u);
    EXPECT_EQ(desktop.MessageBoxes()[0].text,
              "The keyboard hook was lost and could not be installed again: switching by keys may not "
              "work until Tarnwhistle is started again.");
    EXPECT_EQ(desktop.MessageBoxes()[0].caption, "Error");
    EXPECT_EQ(desktop.MessageBoxes()[0].style, os::IconError);
    EXPECT_GE(desktop.CountCalls("SetWindowsHookExA"), 10u);
    EXPECT_TRUE(WheelSwitches());
}

TEST_F(HookWatchdogTest, RemovedHooksAndHooksThatFailedAtStartUpAreLeftAlone) {
    RemoveHooks();
    desktop.SendKey(wm::KeyUp, kSpace);
    desktop.SendNotice(wm::WtsSessionChange, notice::SessionUnlock);
    desktop.Elapse(2000);
    EXPECT_EQ(desktop.CountCalls("SetWindowsHookExA"), 0u);

    StopHookWatchdog();
    EXPECT_FALSE(desktop.RawInputRegistered());
    desktop.FailHookInstall(os::HookMouseLowLevel);
    InstallHooks();
    StartHookWatchdog();
    desktop.ClearCalls();
    desktop.SendMouse(wm::MouseMove);
    desktop.Elapse(2000);
    EXPECT_EQ(desktop.CountCalls("SetWindowsHookExA"), 0u);
}

}  // namespace
