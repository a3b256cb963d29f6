#pragma once

// What most engine tests stand on: a fresh fake desktop, the default configuration published,
// and small builders for bindings and game windows.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <initializer_list>

#include "fake/fake_desktop.h"
#include "input/pause_key.h"
#include "keys/switch_config.h"
#include "switching/cycle_state.h"
#include "switching/game_programs.h"
#include "switching/window_arrangement.h"
#include "switching/window_changes.h"

inline KeyBinding Binding(std::int32_t code, std::initializer_list<Modifier> modifiers = {},
                          bool whatever = false) {
    KeyBinding binding;
    binding.code = code;
    binding.modifiers = modifiers;
    binding.whatever = whatever;
    return binding;
}

class EngineTest : public testing::Test {
protected:
    // The pause key, the game programs and the layout live as long as the process, as the hooks
    // that use them: no test inherits any of them.
    EngineTest() { ResetEngine(); }
    ~EngineTest() override { ResetEngine(); }

    static void ResetEngine() {
        SetSwitchConfig(SwitchConfig{});
        FollowPauseKey(KeyBinding{});
        FollowGamePrograms({});
        FollowWindowNumbers({}, WindowOrder::ByHandle);
        FollowArrangement({}, Layout::Leave, WindowOrder::ByHandle);
        WatchWindowChanges(false);
        ResetCycles();
    }

    // Three game windows, enumerated out of handle order, and one foreign window.
    void AddThreeGameWindowsAndOneForeign() {
        desktop.AddWindow(0x30, "GxWindowClass");
        desktop.AddWindow(0x10, "GxWindowClass");
        desktop.AddWindow(0x20, "GxWindowClass");
        desktop.AddWindow(0x99, "ForeignWindowClass");
    }

    void PublishKeyList(std::vector<KeyBinding> keys) {
        SwitchConfig config = GetSwitchConfig();
        config.switchKeys = std::move(keys);
        SetSwitchConfig(config);
    }

    // The targets of the switches that the engine requested (one thread each), once run.
    std::vector<platform::WindowHandle> RunSwitches() {
        const auto before = desktop.CallsTo({"SetForegroundWindow"}).size();
        desktop.RunQueuedThreads();
        std::vector<platform::WindowHandle> targets;
        const auto calls = desktop.CallsTo({"SetForegroundWindow"});
        for (auto it = calls.begin() + static_cast<std::ptrdiff_t>(before); it != calls.end(); ++it) {
            targets.push_back(std::stoull(it->substr(it->find('(') + 1)));
        }
        return targets;
    }

    fake::FakeDesktop desktop;
};
