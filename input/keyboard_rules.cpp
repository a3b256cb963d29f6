#include "input/keyboard_rules.h"

#include "input/binding_triggers.h"
#include "keys/nth_window_keys.h"
#include "platform/os_codes.h"
#include "switching/switch_request.h"

using platform::Os;

namespace {

bool IsKeyDown(int virtualKey) {
    return Os().GetKeyState(virtualKey) < 0;
}

}  // namespace

bool IsKeyPress(std::uintptr_t messageKind) {
    return messageKind == wm::KeyDown || messageKind == wm::SysKeyDown;
}

bool ModifiersMatch(const KeyBinding& binding) {
    static constexpr struct {
        Modifier modifier;
        int key;
    } kModifierKeys[] = {
        {Modifier::Alt, vk::Menu}, {Modifier::Shift, vk::Shift}, {Modifier::Control, vk::Control}};
    for (const auto& [modifier, key] : kModifierKeys) {
        if ((binding.modifiers.count(modifier) != 0) != IsKeyDown(key)) {
            return false;
        }
    }
    return true;
}

bool IsNthWindowChord(std::uint32_t virtualKey, const KeyBinding& nthWindowBinding) {
    if (nthWindowBinding.code == 0) {
        return false;  // no chord accepted (yet): the bare digits are the game's own keys
    }
    const KeyRange keys = NthWindowKeys(nthWindowBinding.code);
    return virtualKey >= static_cast<std::uint32_t>(keys.first) &&
           virtualKey <= static_cast<std::uint32_t>(keys.last) &&
           (nthWindowBinding.whatever || ModifiersMatch(nthWindowBinding));
}

void HandleKeyEvent(std::uintptr_t messageKind, const platform::KeyboardRecord& event) {
    const std::uint32_t virtualKey = event.vkCode;
    if (virtualKey == vk::Tab && IsKeyDown(vk::Menu)) {
        return;  // Alt+Tab belongs to the system's window switcher
    }
    // A press never switches, so it needs no look at the settings: this keeps typing in the game
    // free of any copying.
    if (IsKeyPress(messageKind)) {
        return;
    }
    const std::shared_ptr<const SwitchConfig> config = SharedSwitchConfig();
    if (FireBindingTriggers(*config, static_cast<std::int32_t>(virtualKey), WheelTurn::Either)) {
        return;
    }
    if (IsNthWindowChord(virtualKey, config->switchToNthKey)) {
        SwitchToNthWindow(virtualKey);
    }
}
