/*
 * Publishes a switch configuration on a fake desktop, sends raw mouse messages through the
 * installed hooks and counts the switch threads they queue. The fixture puts a game window in
 * front and installs the hooks before a test's body runs. Modifiers are desktop state rather than
 * part of a message, so they must be set before the message that is judged by them. Presses are
 * expected to queue nothing and releases to queue the switch, while a wheel message counts by
 * itself. The final test checks the mapping from message to key code directly, without hooks.
 */
#include "input/mouse_rules.h"

#include "engine_fixture.h"
#include "input/hooks.h"
#include "platform/os_codes.h"
#include "switching/cycle_state.h"

namespace {

constexpr std::uint32_t kFirstSideButton = 1u << 16;
constexpr std::uint32_t kSecondSideButton = 2u << 16;
constexpr std::uint32_t kWheelUp = 120u << 16;
// The high word carries the wheel's signed distance. Casting before the shift keeps the arithmetic
// unsigned: -120 becomes 0xFFFFFF88, then 0xFF880000, whose high word reads as -120 again.
constexpr std::uint32_t kWheelDown = static_cast<std::uint32_t>(-120) << 16;

class MouseRulesTest : public EngineTest {
protected:
    MouseRulesTest() {
        AddThreeGameWindowsAndOneForeign();
        desktop.SetForeground(0x10);
        InstallHooks();
    }
    ~MouseRulesTest() override { RemoveHooks(); }

    void Publish(std::vector<KeyBinding> keys, bool clickWithMod = false) {
        SwitchConfig config;
        config.switchKeys = std::move(keys);
        config.switchClickWithMod = clickWithMod;
        SetSwitchConfig(config);
    }

    // Runs what is queued and returns how many threads ran, so each check also empties the queue
    // and the next one counts from zero.
    std::size_t Switches() { return desktop.RunQueuedThreads(); }
};

TEST_F(MouseRulesTest, ClickWithAnySideSpecificModifierSwitchesOnRelease) {
    Publish({}, true);
    for (int modifier : ClickModifierKeys) {
        for (auto [down, up] :
             {std::pair{wm::LButtonDown, wm::LButtonUp}, std::pair{wm::RButtonDown, wm::RButtonUp}}) {
            desktop.SetKeyDown(modifier);
            desktop.SendMouse(down);
            EXPECT_EQ(Switches(), 0u);
            desktop.SendMouse(up);
            EXPECT_EQ(Switches(), 1u) << "modifier " << modifier;
            // Let go before the next pass, or a later modifier would be tested together with this
            // one.
            desktop.SetKeyDown(modifier, false);
        }
    }
}

TEST_F(MouseRulesTest, ClickSwitchesOnceWithTwoModifiersAndNeverWithoutOne) {
    Publish({}, true);
    desktop.SendMouse(wm::LButtonUp);
    EXPECT_EQ(Switches(), 0u);
    desktop.SetKeyDown(vk::LShift);
    desktop.SetKeyDown(vk::LControl);
    desktop.SendMouse(wm::LButtonUp);
    EXPECT_EQ(Switches(), 1u);
}

TEST_F(MouseRulesTest, ClickWithModifierOffNeverSwitches) {
    Publish({Binding(7)}, false);
    desktop.SetKeyDown(vk::LShift);
    desktop.SetKeyDown(vk::Shift);
    desktop.SendMouse(wm::LButtonUp);
    desktop.SendMouse(wm::RButtonUp);
    EXPECT_EQ(Switches(), 0u);
}

TEST_F(MouseRulesTest, MiddleButtonSwitchesOnReleaseWithFittingModifiers) {
    Publish({Binding(4)});
    desktop.SendMouse(wm::MButtonDown);
    EXPECT_EQ(Switches(), 0u);
    desktop.SendMouse(wm::MButtonUp);
    EXPECT_EQ(Switches(), 1u);
    desktop.SetKeyDown(vk::Shift);
    desktop.SendMouse(wm::MButtonUp);
    EXPECT_EQ(Switches(), 0u);
    // The same button and the same held Shift as just refused: the third argument alone makes the
    // binding accept additional modifiers.
    Publish({Binding(4, {}, true)});
    desktop.SendMouse(wm::MButtonUp);
    EXPECT_EQ(Switches(), 1u);
}

TEST_F(MouseRulesTest, EveryWheelEventSwitchesEitherWayButNotTheHorizontalWheel) {
    Publish({Binding(7)});
    desktop.SendMouse(wm::MouseWheel, kWheelUp);
    desktop.SendMouse(wm::MouseWheel, kWheelDown);
    desktop.SendMouse(wm::MouseWheel, kWheelUp);
    EXPECT_EQ(Switches(), 3u);
    desktop.SendMouse(wm::MouseHWheel, kWheelUp);
    EXPECT_EQ(Switches(), 0u);
}

TEST_F(MouseRulesTest, EachSideButtonNeedsItsOwnEntryAndSwitchesOnRelease) {
    // The button number sits in the high word, 1 or 2, and belongs to entry 5 or 6. The crossed
    // pairs must give zero switches.
    const struct {
        std::int32_t entry;
        std::uint32_t button;
        std::size_t switches;
    } cases[] = {{5, kFirstSideButton, 1},
                 {5, kSecondSideButton, 0},
                 {6, kSecondSideButton, 1},
                 {6, kFirstSideButton, 0}};
    for (const auto& c : cases) {
        Publish({Binding(c.entry)});
        desktop.SendMouse(wm::XButtonDown, c.button);
        EXPECT_EQ(Switches(), 0u);
        desktop.SendMouse(wm::XButtonUp, c.button);
        EXPECT_EQ(Switches(), c.switches) << "entry " << c.entry << " button " << (c.button >> 16);
    }
}

TEST_F(MouseRulesTest, MouseMoveEntryIsAcceptedButNeverSwitches) {
    Publish({Binding(11)});
    desktop.SendMouse(wm::MouseMove);
    EXPECT_EQ(Switches(), 0u);
}

// An empty cycling field is a binding of code 0, which is also the code of a plain click: a click
// in the game must not bring the last window, nor a group's window.
TEST_F(MouseRulesTest, APlainClickFiresNoCyclingKeyLeftEmpty) {
    SwitchConfig config;
    // The group's first key is F5 (F1 + 4); its second stays a default binding, the code 0 that a
    // plain click also has.
    config.cycleGroups = {{{1, 2}, Binding(vk::F1 + 4), KeyBinding{}}};
    SetSwitchConfig(config);
    // Two windows noted in turn give the last-window key somewhere to go, so an unwanted match
    // would show up as a switch.
    NoteFrontGameWindow(0x20);
    NoteFrontGameWindow(0x10);
    for (const std::uintptr_t release : {wm::LButtonUp, wm::RButtonUp}) {
        // In the Windows message numbers a button's press comes directly before its release: 0x201
        // and 0x202 for the left, 0x204 and 0x205 for the right.
        desktop.SendMouse(release - 1);
        desktop.SendMouse(release);
    }
    EXPECT_EQ(Switches(), 0u);
    EXPECT_THAT(SkippedWindows(), testing::IsEmpty());
}

TEST(MouseEventCode, MapsMessagesToKeyListCodes) {
    // High word 1 gives code 5; 2 and even 7 give 6. Left and right clicks and the horizontal
    // wheel give 0, the code for no key.
    const struct {
        std::uintptr_t kind;
        std::uint16_t highWord;
        std::int32_t code;
    } cases[] = {{wm::MouseMove, 0, 11},   {wm::MButtonDown, 0, 4},  {wm::MButtonUp, 0, 4},
                 {wm::MouseWheel, 120, 7}, {wm::XButtonDown, 1, 5},  {wm::XButtonUp, 1, 5},
                 {wm::XButtonUp, 2, 6},    {wm::XButtonUp, 7, 6},    {wm::LButtonUp, 0, 0},
                 {wm::RButtonUp, 0, 0},    {wm::MouseHWheel, 120, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(MouseEventCode(c.kind, c.highWord), c.code) << "kind " << c.kind;
    }
}

}  // namespace
