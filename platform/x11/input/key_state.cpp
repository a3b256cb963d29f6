/*
 * Keeps each key as one byte, 0x80 for down and 0x01 for toggled, which Press and Release rewrite
 * and Query widens to a signed result. Their load and store are separate steps, so a second
 * writing thread could lose a change.
 */
#include "platform/x11/input/key_state.h"

#include "platform/os_codes.h"

namespace platform::x11 {
namespace {

// GetKeyState's value for a key that is down: the high bit, sign-extended.
constexpr std::int16_t kDownState = -128;

}  // namespace

void KeyState::Press(std::uint8_t virtualKey) noexcept {
    std::atomic<std::uint8_t>& key = keys_[virtualKey];
    const std::uint8_t bits = key.load(std::memory_order_relaxed);
    // Auto-repeated presses of a held key do not toggle it again.
    const std::uint8_t toggled = (bits & kDown) != 0 ? bits & kToggled : (bits ^ kToggled) & kToggled;
    // From 0x00 a press stores 0x81 and a repeat leaves it so; the release leaves 0x01, and the
    // next press stores 0x80.
    key.store(static_cast<std::uint8_t>(kDown | toggled), std::memory_order_release);
}

void KeyState::Release(std::uint8_t virtualKey) noexcept {
    std::atomic<std::uint8_t>& key = keys_[virtualKey];
    key.store(key.load(std::memory_order_relaxed) & kToggled, std::memory_order_release);
}

std::uint8_t KeyState::Bits(int virtualKey) const noexcept {
    if (virtualKey < 0 || virtualKey >= static_cast<int>(keys_.size())) {
        return 0;
    }
    return keys_[static_cast<std::size_t>(virtualKey)].load(std::memory_order_acquire);
}

std::int16_t KeyState::Query(int virtualKey) const noexcept {
    std::uint8_t bits = Bits(virtualKey);
    switch (virtualKey) {
        case vk::Shift:
            // The generic code's own byte is ignored; either side being down or toggled is enough.
            bits = Bits(vk::LShift) | Bits(vk::RShift);
            break;
        case vk::Control:
            bits = Bits(vk::LControl) | Bits(vk::RControl);
            break;
        case vk::Menu:
            bits = Bits(vk::LMenu) | Bits(vk::RMenu);
            break;
        default:
            break;
    }
    const std::int16_t down = (bits & kDown) != 0 ? kDownState : 0;
    // Down and toggled gives -128 | 1 = -127: still negative, with the low bit set.
    return static_cast<std::int16_t>(down | (bits & kToggled));
}

}  // namespace platform::x11
