#pragma once

// Which keyboard events ask for a switch or another trigger: a key of a trigger (binding_triggers.h),
// or an N-th-window chord, always on the release. Runs on the GUI thread, inside the keyboard hook procedure.

#include <cstdint>

#include "keys/switch_config.h"
#include "platform/platform.h"

void HandleKeyEvent(std::uintptr_t messageKind, const platform::KeyboardRecord& event);

// WM_KEYDOWN or WM_SYSKEYDOWN: a first press or an auto-repeat.
bool IsKeyPress(std::uintptr_t messageKind);

// Whether Alt, Shift and Control are down exactly as the binding's modifier set says.
bool ModifiersMatch(const KeyBinding& binding);

// Always false for a binding with no key (code 0): that is no chord at all.
bool IsNthWindowChord(std::uint32_t virtualKey, const KeyBinding& nthWindowBinding);
