/*
 * Matches one released key, mouse button or wheel turn against the configured bindings and acts on
 * the first that fits. The result tells the keyboard rules whether to go on to the N-th window
 * chord; the mouse rules ignore it.
 */
#include "input/binding_triggers.h"

#include <algorithm>

#include "input/keyboard_rules.h"
#include "platform/platform.h"
#include "switching/cycle_state.h"
#include "switching/switch_request.h"

// A binding of code 0 is no key (an empty field), and a left or right click has code 0 too.
bool FitsBinding(const KeyBinding& binding, std::int32_t code, WheelTurn turn) {
    // A key or button arrives with WheelTurn::Either, so a binding set to Up or Down fits only a
    // wheel entry turned that way.
    return binding.code != 0 && binding.code == code && (binding.turn == WheelTurn::Either || binding.turn == turn) &&
           (binding.whatever || ModifiersMatch(binding));
}

bool FireBindingTriggers(const SwitchConfig& config, std::int32_t code, WheelTurn turn) {
    const auto fits = [code, turn](const KeyBinding& binding) { return FitsBinding(binding, code, turn); };
    const auto anyFits = [&fits](const std::vector<KeyBinding>& list) {
        return std::any_of(list.begin(), list.end(), fits);
    };
    if (anyFits(config.switchKeys)) {
        SwitchToNextWindow();
        return true;
    }
    if (anyFits(config.switchBackKeys)) {
        SwitchToPreviousWindow();
        return true;
    }
    for (const CycleGroup& group : config.cycleGroups) {
        if (fits(group.next) || fits(group.back)) {
            // When both keys of a group fit, next wins: back is asked for only if next does not
            // fit.
            SwitchInGroup(group, !fits(group.next));
            return true;
        }
    }
    if (fits(config.lastWindowKey)) {
        SwitchToLastWindow();
    } else if (fits(config.skipKey)) {
        ToggleSkipped(platform::Os().GetForegroundWindow());
    } else if (fits(config.arrangeKey)) {
        AskForArrangement();
    } else {
        return false;
    }
    return true;
}
