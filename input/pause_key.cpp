#include "input/pause_key.h"

#include <atomic>

#include "input/keyboard_rules.h"
#include "platform/os_codes.h"

using pause_key_detail::g_paused;
using platform::Os;

namespace {

// GUI thread only.
KeyBinding g_pauseKey;
bool g_pauseKeyDown = false;  // its toggling press has not been released yet

bool IsLockKey(std::int32_t code) {
    return code == vk::Capital || code == vk::NumLock || code == vk::Scroll;
}

// GetKeyState's low bit. Windows drives the light from it; the X11 seam counts the presses it has
// seen since it started, so there a lock key always starts unpaused, as Scroll Lock has no light.
bool IsToggledOn(std::int32_t code) {
    return (Os().GetKeyState(code) & 1) != 0;
}

}  // namespace

std::int32_t pause_key_detail::g_pauseKeyCode = 0;
std::atomic<bool> pause_key_detail::g_paused{false};

void FollowPauseKey(const KeyBinding& pauseKey) {
    if (pauseKey == g_pauseKey) {
        return;
    }
    g_pauseKey = pauseKey;
    pause_key_detail::g_pauseKeyCode = pauseKey.code;
    g_pauseKeyDown = false;
    if (pauseKey.code == 0) {
        g_paused.store(false, std::memory_order_relaxed);
    } else if (IsLockKey(pauseKey.code)) {
        g_paused.store(IsToggledOn(pauseKey.code), std::memory_order_relaxed);
    }
}

void TogglePause() {
    g_paused.store(!g_paused.load(std::memory_order_relaxed), std::memory_order_relaxed);
}

bool HandlePauseKeyEvent(std::uintptr_t messageKind, std::uint32_t virtualKey) {
    if (!IsPauseKey(virtualKey)) {
        return false;
    }
    if (!IsKeyPress(messageKind)) {
        const bool wasPauseKey = g_pauseKeyDown;
        g_pauseKeyDown = false;
        return wasPauseKey;
    }
    if (g_pauseKeyDown) {
        return true;  // auto-repeat: the lock lights do not toggle on it either
    }
    if (!g_pauseKey.whatever && !ModifiersMatch(g_pauseKey)) {
        return false;
    }
    g_pauseKeyDown = true;
    TogglePause();
    return true;
}

