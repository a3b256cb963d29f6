#pragma once

// Which mouse events ask for a switch: a left or right click with a modifier held (the next game
// window), and the mouse entries of the triggers (binding_triggers.h). Runs on the GUI thread,
// inside the mouse hook procedure.

#include <array>
#include <cstdint>

#include "platform/platform.h"

// The side-specific Shift, Control and Alt keys; any one of them down makes a click switch.
extern const std::array<int, 6> ClickModifierKeys;
// The button releases that fire a mouse entry of the key list.
extern const std::array<std::uintptr_t, 4> ReleaseMessages;

void HandleMouseEvent(std::uintptr_t messageKind, const platform::MouseRecord& event);

// The key-list code of a mouse message: 4 middle button, 5 and 6 the side buttons, 7 the wheel,
// 11 a move, 0 anything else. `highWord` is the high word of mouseData (the side-button number).
std::int32_t MouseEventCode(std::uintptr_t messageKind, std::uint16_t highWord);
