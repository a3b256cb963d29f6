// The program's own synthesised keys on the real Win32 seam: the Alt that "Fast 3" sends with the
// real SendInput carries the program's mark to the hook and never asks for a switch, and whatever
// the program still holds down when it ends is let go of.

#include <thread>

#include "engine_on_win32_fixture.h"
#include "injected_input.h"
#include "input/hooks.h"
#include "platform/os_codes.h"
#include "switching/game_windows.h"
#include "switching/synthesised_keys.h"
#include "test_window.h"
#include "watched_window.h"

using namespace std::chrono_literals;

namespace {

struct AltEntryCase {
    const char* name;
    KeyBinding entry;
    WORD tappedKey;  // what another program taps
};

bool IsAltDown() {
    return (GetAsyncKeyState(VK_MENU) & 0x8000) != 0;
}

}  // namespace

class OwnInputOnWin32Test : public EngineOnWin32Test, public testing::WithParamInterface<AltEntryCase> {};

// With Alt in the key list, each "Fast 3" switch's own Alt asked for the next switch, without end.
TEST_P(OwnInputOnWin32Test, OwnInputRetriggersTheProgram) {
    WatchedWindow first("GxWindowClass", Slot(0));
    WatchedWindow second("GxWindowClass", Slot(1));
    WatchedWindow third("GxWindowClass", Slot(2));
    const GameWindowList cycle = CollectGameWindows();
    ASSERT_EQ(cycle.size(), 3u);
    SwitchConfig config;
    config.switchKeys = {GetParam().entry};
    config.switchMethod = SwitchMethod::Fast3;
    SetSwitchConfig(config);
    ASSERT_TRUE(BringToFront(cycle[0]));
    // The focus that came with it brings the X server's key map, to which Wine sets its modifier
    // keys back: an Alt pressed before that arrives is up again at its release, and "ALT LALT"
    // then does not fit.
    PumpMessagesUntil([] { return false; }, 300ms);
    InstallHooks();
    const int threadsBefore = os().switchThreadsStarted();

    // Another program's Alt tap (the tests' own mark, not the program's), held as a finger holds
    // it: the release comes once this thread has taken the press's message, as the key state that
    // the hook reads at the release (GetKeyState) is the one of the messages taken so far. Sent
    // back to back, the release's hook call (a sent message) can come before the press's posted one.
    const WORD alt = GetParam().tappedKey;
    const UINT pressed = InjectWhilePumping({KeyPress(alt)}).inserted;
    // Not an ASSERT: the release is sent whatever happened, so that no Alt stays down for the tests
    // after this one.
    EXPECT_TRUE(PumpMessagesUntil([] { return (GetKeyState(VK_MENU) & 0x8000) != 0; }, 1s))
        << "the Alt press never reached this thread's key state";
    ASSERT_EQ(pressed + InjectWhilePumping({KeyRelease(alt)}).inserted, 2u);
    EXPECT_TRUE(WaitForForeground(cycle[1], 2s));
    ASSERT_TRUE(WaitForSwitchThreads());
    PumpMessagesUntil([] { return false; }, 500ms);  // time for any switch that should not come
    RemoveHooks();

    EXPECT_EQ(os().switchThreadsStarted() - threadsBefore, 1);
    EXPECT_EQ(GetForegroundWindow(), reinterpret_cast<HWND>(cycle[1]));
    EXPECT_FALSE(IsAltDown());
}

// The hook may see a synthesised VK_MENU as itself (Wine) or as the left Alt key.
INSTANTIATE_TEST_SUITE_P(
    AltEntries, OwnInputOnWin32Test,
    testing::Values(AltEntryCase{"WhateverLeftAlt", KeyBinding{VK_LMENU, {}, true}, VK_LMENU},
                    AltEntryCase{"AltLeftAlt", KeyBinding{VK_LMENU, {Modifier::Alt}, false}, VK_LMENU},
                    AltEntryCase{"WhateverAlt", KeyBinding{VK_MENU, {}, true}, VK_MENU}),
    NameOfCase());

using SynthesisedKeysOnWin32Test = EngineOnWin32Test;

// A switch thread has pressed Alt with the real SendInput and not yet released it when the program
// ends: closing lets go of it, and a switch thread that comes later presses nothing.
TEST_F(SynthesisedKeysOnWin32Test, AltLeftHeldDownAfterExit) {
    WatchedWindow window("GxWindowClass", Slot(0));
    ASSERT_TRUE(BringToFront(window.handle()));
    SynthesisedKeys keys;
    std::thread([&keys] { EXPECT_TRUE(keys.Press(VK_MENU)); }).join();
    EXPECT_TRUE(PumpMessagesUntil(IsAltDown, 1s));
    keys.Close();
    EXPECT_TRUE(PumpMessagesUntil([] { return !IsAltDown(); }, 1s));
    EXPECT_FALSE(keys.Press(VK_MENU));
    keys.Release(VK_MENU);  // the late thread's own release sends nothing either
    PumpMessagesUntil([] { return false; }, 100ms);
    EXPECT_FALSE(IsAltDown());
}
