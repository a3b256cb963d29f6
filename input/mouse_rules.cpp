/*
 * Sorts mouse events into those that can switch windows and those that cannot, and turns the
 * former into a code and a wheel turn for FireBindingTriggers. A left or right click takes a path
 * of its own: it switches only with a modifier held and the setting on, before any binding is
 * looked at.
 */
#include "input/mouse_rules.h"

#include <algorithm>

#include "input/binding_triggers.h"
#include "platform/os_codes.h"
#include "switching/switch_request.h"

using platform::Os;

// Left and right variants, so either side's key counts; one of them down is enough, unlike
// ModifiersMatch, which wants the exact set.
const std::array<int, 6> ClickModifierKeys = {vk::LShift,   vk::RShift, vk::LControl,
                                              vk::RControl, vk::LMenu,  vk::RMenu};
const std::array<std::uintptr_t, 4> ReleaseMessages = {wm::LButtonUp, wm::RButtonUp, wm::MButtonUp,
                                                       wm::XButtonUp};

namespace {

constexpr std::int32_t kMiddleButtonCode = 4;
constexpr std::int32_t kFirstSideButtonCode = 5;
constexpr std::int32_t kSecondSideButtonCode = 6;
constexpr std::int32_t kWheelCode = 7;
constexpr std::int32_t kMoveCode = 11;
constexpr std::uint16_t kFirstSideButton = 1;  // XBUTTON1

bool IsReleaseOrWheel(std::uintptr_t messageKind) {
    return messageKind == wm::MouseWheel ||
           std::find(ReleaseMessages.begin(), ReleaseMessages.end(), messageKind) != ReleaseMessages.end();
}

bool AnyClickModifierDown() {
    return std::any_of(ClickModifierKeys.begin(), ClickModifierKeys.end(),
                       [](int key) { return Os().GetKeyState(key) < 0; });
}

}  // namespace

std::int32_t MouseEventCode(std::uintptr_t messageKind, std::uint16_t highWord) {
    switch (messageKind) {
        case wm::MouseMove:
            return kMoveCode;
        case wm::MButtonDown:
        case wm::MButtonUp:
            return kMiddleButtonCode;
        case wm::MouseWheel:
            return kWheelCode;
        case wm::XButtonDown:
        case wm::XButtonUp:
            // The high word names the side button; any value but 1 counts as the second.
            return highWord == kFirstSideButton ? kFirstSideButtonCode : kSecondSideButtonCode;
        default:
            // Left and right clicks get 0, which FitsBinding refuses, so they fire no binding.
            return 0;
    }
}

void HandleMouseEvent(std::uintptr_t messageKind, const platform::MouseRecord& event) {
    // Moves, presses and the horizontal wheel never switch; leaving them here keeps the stream of
    // mouse moves free of any copying.
    if (!IsReleaseOrWheel(messageKind)) {
        return;
    }
    const std::shared_ptr<const SwitchConfig> config = SharedSwitchConfig();
    const bool click = messageKind == wm::LButtonUp || messageKind == wm::RButtonUp;
    if (click && config->switchClickWithMod && AnyClickModifierDown()) {
        SwitchToNextWindow();
        return;
    }
    // For the wheel the high word is a signed delta: 0x00780000 gives 120 and Up, while 0xFF880000
    // gives 0xFF88, read as -120, and Down. For a side button it holds the button's number.
    const auto highWord = static_cast<std::uint16_t>(event.mouseData >> 16);
    // The wheel's delta: positive turned away from the player.
    const WheelTurn turn = messageKind != wm::MouseWheel             ? WheelTurn::Either
                           : static_cast<std::int16_t>(highWord) > 0 ? WheelTurn::Up
                                                                     : WheelTurn::Down;
    FireBindingTriggers(*config, MouseEventCode(messageKind, highWord), turn);
}
