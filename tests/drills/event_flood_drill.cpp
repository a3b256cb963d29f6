// A flood of mixed keyboard and mouse events through both hook procedures, while game and foreign
// windows take turns in front, modifiers go up and down, switches are requested and carried out,
// and the rules now and then throw: the game must still receive every event, in order, unchanged.

#include <random>

#include "engine_fixture.h"
#include "input/hooks.h"
#include "platform/os_codes.h"

using fake::PassedEvent;

namespace {

constexpr int kEvents = 100'000;

const platform::WindowHandle kFronts[] = {0x10, 0x20, 0x30, 0x99, 0};
const int kModifierKeys[] = {vk::Menu, vk::Shift, vk::Control, vk::LShift, vk::RControl, vk::LMenu};
const std::uintptr_t kKeyKinds[] = {wm::KeyDown, wm::KeyUp, wm::SysKeyDown, wm::SysKeyUp};
const std::uint32_t kKeys[] = {0x20, 0x41, vk::Tab, vk::Digit1, vk::Digit0, vk::F1, 0x74};
const std::uintptr_t kMouseKinds[] = {wm::MouseMove,   wm::LButtonDown, wm::LButtonUp,  wm::RButtonDown,
                                      wm::RButtonUp,   wm::MButtonDown, wm::MButtonUp,  wm::MouseWheel,
                                      wm::XButtonDown, wm::XButtonUp,   wm::MouseHWheel};
const std::uint32_t kMouseData[] = {0, 1u << 16, 2u << 16, 120u << 16, 0xFF88u << 16};

class EventFloodDrill : public EngineTest {
protected:
    // A number below `bound`.
    std::uint32_t Roll(std::uint32_t bound) { return static_cast<std::uint32_t>(generator() % bound); }

    template <typename T, std::size_t N>
    const T& Pick(const T (&choices)[N]) {
        return choices[Roll(N)];
    }

    // Sends one event picked at random and returns it as the next hook must receive it.
    PassedEvent SendRandomEvent() {
        switch (Roll(5)) {
            case 0:
            case 1: {
                const PassedEvent key{os::HookKeyboardLowLevel, 0, Pick(kKeyKinds),
                                      Roll(4) == 0 ? Roll(256) : Pick(kKeys)};
                desktop.SendKey(key.messageKind, key.value);
                return key;
            }
            case 2:
            case 3: {
                const PassedEvent mouse{os::HookMouseLowLevel, 0, Pick(kMouseKinds), Pick(kMouseData)};
                desktop.SendMouse(mouse.messageKind, mouse.value);
                return mouse;
            }
            default: {
                // A negative code comes without a record to look at.
                const int hook = Roll(2) == 0 ? os::HookKeyboardLowLevel : os::HookMouseLowLevel;
                const PassedEvent skipped{
                    hook, -1, hook == os::HookKeyboardLowLevel ? Pick(kKeyKinds) : Pick(kMouseKinds), 0};
                desktop.CallHook(hook, skipped.code, skipped.messageKind, 0);
                return skipped;
            }
        }
    }

    void ChangeTheDesktopNowAndThen(int event) {
        if (Roll(50) == 0) {
            desktop.SetForeground(Pick(kFronts));
        }
        if (Roll(20) == 0) {
            desktop.SetKeyDown(Pick(kModifierKeys), Roll(2) == 0);
        }
        if (event % 10'000 == 0) {
            desktop.ThrowBefore("EnumWindows");
        }
        if (event % 1'000 == 0) {
            switchesRun += desktop.RunQueuedThreads();
            desktop.ClearCalls();  // keeps the call log small; the passed-on events stay
        }
    }

    std::mt19937 generator{20260601};  // fixed, so that a failure replays
    std::size_t switchesRun = 0;
};

TEST_F(EventFloodDrill, EveryEventIsPassedOnInOrderUnchanged) {
    AddThreeGameWindowsAndOneForeign();
    desktop.SetForeground(0x10);
    SwitchConfig config;
    config.switchKeys = {Binding(0x20), Binding(7), Binding(4, {}, true), Binding(0x41, {Modifier::Alt})};
    config.switchClickWithMod = true;
    config.switchToNthKey = Binding(vk::F1, {Modifier::Alt, Modifier::Control});
    SetSwitchConfig(config);
    InstallHooks();

    std::vector<PassedEvent> sent;
    sent.reserve(kEvents);
    for (int event = 1; event <= kEvents; ++event) {
        sent.push_back(SendRandomEvent());
        ChangeTheDesktopNowAndThen(event);
    }
    RemoveHooks();

    EXPECT_GT(switchesRun, 1'000u);  // the rules did run and switch along the way
    const std::vector<PassedEvent> passed = desktop.PassedOn();
    ASSERT_EQ(passed.size(), sent.size());
    for (std::size_t i = 0; i < sent.size(); ++i) {
        ASSERT_EQ(passed[i], sent[i]) << "event " << i;
    }
}

}  // namespace
