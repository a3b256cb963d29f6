#pragma once

// The triggers that a released key or mouse entry fires, besides the N-th window chord: the key
// list (next), the back keys, the cycle groups' keys, the last-window key, the skip key and the
// arrange key. The first that fits acts, in that order. Runs on the GUI thread, inside the hook
// procedures, with a game window in front.

#include <cstdint>
#include <vector>

#include "keys/switch_config.h"

// Whether the binding fits a release of `code` (a wheel entry: turned this way) with the modifiers
// down now; never a binding of no key.
bool FitsBinding(const KeyBinding& binding, std::int32_t code, WheelTurn turn);

// Whether some trigger fitted, and acted.
bool FireBindingTriggers(const SwitchConfig& config, std::int32_t code, WheelTurn turn);
