/*
 * Checks which key events queue a window switch and which window it goes to. A test publishes a
 * binding configuration, sends key events through the installed hook, then either counts the
 * queued threads or runs them and compares the resulting window handles. Held modifiers and the
 * published configuration last until a test changes them, so the order of publishing, holding and
 * tapping decides the outcome.
 */
#include "input/keyboard_rules.h"

#include "engine_fixture.h"
#include "input/hooks.h"
#include "platform/os_codes.h"

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Keys go through the installed keyboard hook with a game window (0x10 of 0x10, 0x20, 0x30) in
// front, so each scenario shows what the player would see.
class KeyboardRulesTest : public EngineTest {
protected:
    KeyboardRulesTest() {
        AddThreeGameWindowsAndOneForeign();
        desktop.SetForeground(0x10);
        InstallHooks();
    }
    ~KeyboardRulesTest() override { RemoveHooks(); }

    // Only presses keys: they stay down for every later event until SetKeyDown(key, false), so
    // successive calls add up.
    void Hold(std::initializer_list<int> keys) {
        for (int key : keys) {
            desktop.SetKeyDown(key);
        }
    }
    void Press(std::uint32_t key) { desktop.SendKey(wm::KeyDown, key); }
    void Release(std::uint32_t key) { desktop.SendKey(wm::KeyUp, key); }
    void Tap(std::uint32_t key) {
        Press(key);
        Release(key);
    }

    // Starts from the current configuration, so a key list published earlier survives beside the
    // new chord.
    void PublishNthKey(KeyBinding binding) {
        SwitchConfig config = GetSwitchConfig();
        config.switchToNthKey = std::move(binding);
        SetSwitchConfig(config);
    }
};

TEST_F(KeyboardRulesTest, KeyListSwitchesOnReleaseNotOnPressOrAutoRepeat) {
    PublishKeyList({Binding(0x20)});
    Press(0x20);
    Press(0x20);
    Press(0x20);
    EXPECT_EQ(desktop.QueuedThreads(), 0u);
    Release(0x20);
    EXPECT_THAT(RunSwitches(), ElementsAre(0x20));
}

// Windows reports keys pressed while Alt is down as system key messages, so an Alt binding depends
// on SysKeyUp being treated like KeyUp.
TEST_F(KeyboardRulesTest, SystemKeyReleaseCountsAsARelease) {
    PublishKeyList({Binding(0x41, {Modifier::Alt})});
    Hold({vk::Menu});
    desktop.SendKey(wm::SysKeyDown, 0x41);
    EXPECT_EQ(desktop.QueuedThreads(), 0u);
    desktop.SendKey(wm::SysKeyUp, 0x41);
    EXPECT_EQ(desktop.QueuedThreads(), 1u);
}

TEST_F(KeyboardRulesTest, ModifiersMustMatchExactlyUnlessWhatever) {
    PublishKeyList({Binding(0x41, {Modifier::Alt}), Binding(0x45, {}, true)});
    const struct {
        std::initializer_list<int> held;
        std::uint32_t key;
        bool switches;
    } cases[] = {
        {{vk::Menu}, 0x41, true},
        {{}, 0x41, false},  // Alt let go before A
        {{vk::Menu, vk::Shift}, 0x41, false},
        {{vk::Menu, vk::Control}, 0x41, false},
        {{}, 0x45, true},
        {{vk::Menu, vk::Shift, vk::Control}, 0x45, true},
    };
    // Modifiers held for one case would leak into the next, so all three are let go first.
    for (const auto& c : cases) {
        for (int key : {vk::Menu, vk::Shift, vk::Control}) {
            desktop.SetKeyDown(key, false);
        }
        Hold(c.held);
        Tap(c.key);
        EXPECT_EQ(desktop.RunQueuedThreads(), c.switches ? 1u : 0u) << "key " << c.key;
    }
}

// Both entries would fit Alt+Tab, yet it is turned down before the windows are even enumerated.
// Once Alt is up, only the WHATEVER entry fits, and the release queues one switch.
TEST_F(KeyboardRulesTest, AltTabNeverSwitchesWhateverTheList) {
    PublishKeyList({Binding(vk::Tab, {}, true), Binding(vk::Tab, {Modifier::Alt})});
    Hold({vk::Menu});
    Tap(vk::Tab);
    EXPECT_EQ(desktop.QueuedThreads(), 0u);
    EXPECT_EQ(desktop.CountCalls("EnumWindows"), 0u);
    desktop.SetKeyDown(vk::Menu, false);
    Release(vk::Tab);  // after Alt was let go: an ordinary release
    EXPECT_EQ(desktop.QueuedThreads(), 1u);
}

// The plain Tab fits the first entry. With Shift held that entry no longer fits, and the search
// must go on to the second, giving two switches in all.
TEST_F(KeyboardRulesTest, FirstFittingEntryOfTheSameKeyIsTaken) {
    PublishKeyList({Binding(vk::Tab), Binding(vk::Tab, {Modifier::Shift})});
    Tap(vk::Tab);
    Hold({vk::Shift});
    Tap(vk::Tab);
    EXPECT_EQ(desktop.RunQueuedThreads(), 2u);
}

// With 0x20 in front the two rules give different answers: the list moves on to 0x30, while the
// chord for 1 would pick 0x10.
TEST_F(KeyboardRulesTest, KeyListTakesPrecedenceOverTheNthChord) {
    PublishKeyList({Binding(vk::Digit1)});
    PublishNthKey(Binding(vk::Digit1));
    desktop.SetForeground(0x20);
    Tap(vk::Digit1);
    EXPECT_THAT(RunSwitches(), ElementsAre(0x30));  // the next window, not the first
}

// F1 + 1 is F2, hence the second window, 0x20. Alt and Control stay held afterwards, so adding
// Shift makes one modifier too many.
TEST_F(KeyboardRulesTest, FunctionKeyChordSelectsTheNthWindowWithExactModifiers) {
    PublishNthKey(Binding(vk::F1, {Modifier::Alt, Modifier::Control}));
    Hold({vk::Menu, vk::Control});
    Tap(vk::F1 + 1);
    EXPECT_THAT(RunSwitches(), ElementsAre(0x20));
    Tap(vk::Digit1);  // the digits are another family
    Hold({vk::Shift});
    Tap(vk::F1 + 1);
    EXPECT_THAT(RunSwitches(), IsEmpty());
}

TEST_F(KeyboardRulesTest, DigitChordRunsFromZeroToNine) {
    PublishNthKey(Binding(vk::Digit1));
    Tap(vk::Digit0);
    Tap(vk::Digit1 + 2);
    Tap(vk::F1);
    EXPECT_THAT(RunSwitches(), ElementsAre(0x30));  // 0 is the tenth (none); 3 the third
    EXPECT_EQ(desktop.CountCalls("EnumWindows"), 2u);
}

// Until an N-th text is accepted the binding has no key at all: the game's bare action-bar digits
// must not switch windows.
TEST_F(KeyboardRulesTest, BareDigitKeysSwitchWindows) {
    for (std::uint32_t key = vk::Digit0; key <= vk::Digit9; ++key) {
        Tap(key);
    }
    Tap(vk::F1);
    EXPECT_EQ(desktop.QueuedThreads(), 0u);
    EXPECT_EQ(desktop.CountCalls("EnumWindows"), 0u);
}

// The binding names Shift, which is not held, while Alt and Control are; the WHATEVER flag
// overrides both mismatches, and F3 picks the third window.
TEST_F(KeyboardRulesTest, WhateverNthChordIgnoresModifiers) {
    PublishNthKey(Binding(vk::F1, {Modifier::Shift}, true));
    Hold({vk::Menu, vk::Control});
    Tap(vk::F1 + 2);
    EXPECT_THAT(RunSwitches(), ElementsAre(0x30));
}

TEST_F(KeyboardRulesTest, BeforeTheFirstPublicationNoKeySwitchesToTheNext) {
    Tap(0x20);
    EXPECT_EQ(desktop.QueuedThreads(), 0u);
}

}  // namespace
