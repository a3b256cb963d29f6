#include "input/hooks.h"
#include "switching/game_programs.h"

#include "engine_fixture.h"
#include "platform/os_codes.h"
#include "switching/game_windows.h"

using fake::PassedEvent;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

class HooksTest : public EngineTest {
protected:
    HooksTest() {
        AddThreeGameWindowsAndOneForeign();
        desktop.SetForeground(0x10);
        PublishKeyList({Binding(0x20), Binding(7)});
    }
    ~HooksTest() override { RemoveHooks(); }
};

TEST_F(HooksTest, EveryEventIsPassedOnInOrderWhetherItSwitchesOrNot) {
    InstallHooks();
    desktop.SendKey(wm::KeyDown, 0x20);
    desktop.SendKey(wm::KeyUp, 0x20);
    desktop.SendMouse(wm::MouseMove);
    desktop.SendMouse(wm::MouseWheel, 120u << 16);
    desktop.SendKey(wm::KeyUp, 0x41);
    EXPECT_EQ(desktop.QueuedThreads(), 2u);
    EXPECT_THAT(desktop.PassedOn(),
                ElementsAre(PassedEvent{os::HookKeyboardLowLevel, 0, wm::KeyDown, 0x20},
                            PassedEvent{os::HookKeyboardLowLevel, 0, wm::KeyUp, 0x20},
                            PassedEvent{os::HookMouseLowLevel, 0, wm::MouseMove, 0},
                            PassedEvent{os::HookMouseLowLevel, 0, wm::MouseWheel, 120u << 16},
                            PassedEvent{os::HookKeyboardLowLevel, 0, wm::KeyUp, 0x41}));
}

// "Fast 3" taps Alt itself: with Alt in the key list, each switch's own Alt asked for the next
// switch, without end. The program's own keys are passed on but never judged; anyone else's are.
TEST_F(HooksTest, OwnInputRetriggersTheProgram) {
    const struct {
        KeyBinding altEntry;
        bool altHeld;
    } cases[] = {
        {Binding(vk::LMenu, {}, true), false},        // WHATEVER LALT
        {Binding(vk::LMenu, {Modifier::Alt}), true},  // ALT LALT
    };
    InstallHooks();
    for (const auto& c : cases) {
        SwitchConfig config;
        config.switchKeys = {c.altEntry};
        config.switchMethod = SwitchMethod::Fast3;
        SetSwitchConfig(config);
        desktop.SetKeyDown(vk::Menu, c.altHeld);
        desktop.ClearCalls();
        const std::size_t passedBefore = desktop.PassedOn().size();
        desktop.SendKey(wm::KeyDown, vk::LMenu);  // one physical tap
        desktop.SendKey(wm::KeyUp, vk::LMenu);
        std::size_t delivered = 0;
        for (int round = 0; round < 5; ++round) {
            desktop.RunQueuedThreads();
            delivered += desktop.DeliverSentInput();
        }
        EXPECT_EQ(desktop.CountCalls("SetForegroundWindow"), 1u);
        EXPECT_EQ(delivered, c.altHeld ? 0u : 2u);  // Fast 3 taps Alt only when it is up
        EXPECT_EQ(desktop.PassedOn().size() - passedBefore, 2u + delivered);

        desktop.SendKey(wm::KeyUp, vk::LMenu, 0x1234);  // another tool's synthesised Alt
        EXPECT_EQ(desktop.RunQueuedThreads(), 1u);
        desktop.DeliverSentInput();
        EXPECT_EQ(desktop.QueuedThreads(), 0u);
    }
}

TEST_F(HooksTest, OnlyAGameClientWindowInFrontArmsTheTriggers) {
    desktop.AddWindow(0x40, "triuiScreen");
    InstallHooks();
    for (platform::WindowHandle front :
         {platform::WindowHandle{0x99}, platform::WindowHandle{0x40}, platform::WindowHandle{0}}) {
        desktop.SetForeground(front);
        desktop.SendKey(wm::KeyUp, 0x20);
        desktop.SendMouse(wm::MouseWheel, 120u << 16);
    }
    EXPECT_EQ(desktop.QueuedThreads(), 0u);
    EXPECT_EQ(desktop.PassedOn().size(), 6u);
}

TEST_F(HooksTest, WindowInFrontHasItsClassReadOncePerTick) {
    InstallHooks();
    desktop.SetForeground(0x99);
    FollowGamePrograms({});
    desktop.ClearCalls();
    desktop.SendKey(wm::KeyDown, 0x20);
    desktop.SendKey(wm::KeyUp, 0x20);
    EXPECT_THAT(desktop.Calls(),
                ElementsAre("GetForegroundWindow()", "GetWindowProcessId(153)", "GetClassNameA(153)",
                            "CallNextHookEx(256, 0, 256)", "GetForegroundWindow()", "GetWindowProcessId(153)",
                            "CallNextHookEx(256, 0, 257)"));
    AgeGameProgramAnswers();  // the next tick
    desktop.ClearCalls();
    desktop.SendKey(wm::KeyDown, 0x20);
    EXPECT_EQ(desktop.CountCalls("GetClassNameA"), 1u);
}

// A gaming mouse moves a thousand times a second, and nearly every key typed in the game is on no
// list: neither can switch, so each is passed on without a question, whatever is in front. The
// digits become switching keys with the N-th window chord, and the letter with the key list.
TEST_F(HooksTest, EventsThatCannotSwitchArePassedOnWithoutAQuestion) {
    InstallHooks();
    const auto askedNothing = [this](const char* what) {
        EXPECT_EQ(desktop.Calls().size(), desktop.CountCalls("CallNextHookEx")) << what;
    };
    for (const platform::WindowHandle front : {0x10, 0x99}) {
        desktop.SetForeground(front);
        desktop.ClearCalls();
        desktop.SendMouse(wm::MouseMove);
        askedNothing("mouse move");
        for (const std::uint32_t key : {0x41u, 0x32u, 0x72u}) {
            desktop.SendKey(wm::KeyDown, key);
            desktop.SendKey(wm::KeyUp, key);
            askedNothing("key of no list");
        }
    }
    desktop.SetForeground(0x10);
    SwitchConfig config;
    config.switchKeys = {Binding(0x41)};
    config.switchToNthKey = Binding(vk::Digit1, {}, true);
    SetSwitchConfig(config);
    for (const std::uint32_t key : {0x41u, 0x32u}) {
        desktop.SendKey(wm::KeyUp, key);
    }
    EXPECT_EQ(desktop.QueuedThreads(), 2u);
    desktop.ClearCalls();
    desktop.SendKey(wm::KeyUp, 0x72);  // F3: the chord is on the digits
    askedNothing("F3 beside a digit chord");
}

// The cycling keys join the keys that can switch; every other key still goes on unasked.
TEST_F(HooksTest, EveryCyclingKeyIsLookedAtAndNoOtherKey) {
    InstallHooks();
    SwitchConfig config;
    config.switchBackKeys = {Binding('B')};
    config.lastWindowKey = Binding('L');
    config.cycleGroups = {{{1, 2}, Binding(vk::F1 + 4), Binding(vk::F1 + 5, {Modifier::Shift})}};
    config.skipKey = Binding('S');
    config.arrangeKey = Binding('R');
    SetSwitchConfig(config);
    for (const int key : {int{'B'}, int{'L'}, vk::F1 + 4, vk::F1 + 5, int{'S'}, int{'R'}}) {
        desktop.ClearCalls();
        desktop.SendKey(wm::KeyUp, static_cast<std::uint32_t>(key));
        EXPECT_GT(desktop.Calls().size(), desktop.CountCalls("CallNextHookEx")) << key;
    }
    for (const int key : {0x20, int{'A'}, vk::F1 + 6}) {
        desktop.ClearCalls();
        desktop.SendKey(wm::KeyDown, static_cast<std::uint32_t>(key));
        desktop.SendKey(wm::KeyUp, static_cast<std::uint32_t>(key));
        EXPECT_EQ(desktop.Calls().size(), desktop.CountCalls("CallNextHookEx")) << key;
    }
}

TEST_F(HooksTest, NegativeCodeIsPassedOnWithoutLookingAtTheEvent) {
    InstallHooks();
    desktop.ClearCalls();
    desktop.CallHook(os::HookKeyboardLowLevel, -1, wm::KeyUp, 0);  // no record behind a negative code
    desktop.CallHook(os::HookMouseLowLevel, -1, wm::MouseWheel, 0);
    EXPECT_THAT(desktop.Calls(), ElementsAre("CallNextHookEx(256, -1, 257)", "CallNextHookEx(257, -1, 522)"));
}

TEST_F(HooksTest, FailedKeyboardHookIsAnnouncedAndTheMouseStillWorks) {
    desktop.FailHookInstall(os::HookKeyboardLowLevel);
    InstallHooks();
    ASSERT_EQ(desktop.MessageBoxes().size(), 1u);
    EXPECT_EQ(desktop.MessageBoxes()[0].text, "Failed to install keyboard hook!");
    EXPECT_EQ(desktop.MessageBoxes()[0].caption, "Error");
    EXPECT_EQ(desktop.MessageBoxes()[0].style, os::IconError);
    EXPECT_FALSE(desktop.SendKey(wm::KeyUp, 0x20));
    desktop.SendMouse(wm::MouseWheel, 120u << 16);
    EXPECT_EQ(desktop.QueuedThreads(), 1u);
    desktop.ClearCalls();
    RemoveHooks();
    EXPECT_THAT(desktop.Calls(), ElementsAre("UnhookWindowsHookEx(256)"));  // the mouse hook only
}

TEST_F(HooksTest, BothHooksFailingShowsBothBoxesInOrder) {
    desktop.FailHookInstall(os::HookKeyboardLowLevel);
    desktop.FailHookInstall(os::HookMouseLowLevel);
    InstallHooks();
    EXPECT_THAT(desktop.CallsTo({"SetWindowsHookExA", "MessageBoxA"}),
                ElementsAre("SetWindowsHookExA(13)", "MessageBoxA(0, 16)", "SetWindowsHookExA(14)",
                            "MessageBoxA(0, 16)"));
    ASSERT_EQ(desktop.MessageBoxes().size(), 2u);
    EXPECT_EQ(desktop.MessageBoxes()[1].text, "Failed to install mouse hook!");
    desktop.ClearCalls();
    RemoveHooks();
    EXPECT_THAT(desktop.Calls(), IsEmpty());
}

TEST_F(HooksTest, EventIsPassedOnWhenTheSwitchRequestFails) {
    desktop.SetThreadMode(fake::ThreadMode::Fail);
    InstallHooks();
    desktop.SendKey(wm::KeyUp, 0x20);
    EXPECT_EQ(desktop.PassedOn().size(), 1u);
}

}  // namespace

namespace {

// Nothing may escape into the system's callbacks: the hook procedures, the enumeration callback
// and the switch thread body each stop a throw at their boundary.
TEST_F(HooksTest, ThrowInsideTheRulesStillPassesTheEventOn) {
    InstallHooks();
    desktop.ThrowBefore("EnumWindows");
    desktop.SendKey(wm::KeyUp, 0x20);
    EXPECT_EQ(desktop.PassedOn().size(), 1u);
    EXPECT_EQ(desktop.QueuedThreads(), 0u);
}

TEST_F(HooksTest, ThrowWhileListingOneWindowLeavesTheOthersListed) {
    desktop.RemoveWindow(0x99);
    desktop.ThrowBefore("GetClassNameA");
    EXPECT_EQ(CollectGameWindows().size(), 2u);
}

TEST_F(HooksTest, ThrowInsideASwitchThreadEndsOnlyThatSwitch) {
    InstallHooks();
    desktop.SendKey(wm::KeyUp, 0x20);
    desktop.ThrowBefore("GetCursorPos");
    EXPECT_EQ(desktop.RunQueuedThreads(), 1u);
    EXPECT_EQ(desktop.CountCalls("SetForegroundWindow"), 0u);
}

}  // namespace
