#pragma once

// The pause key: each press of it, with exactly its modifiers and whichever window is in front,
// turns switching off or on again, so that a player can type a chat line with SPACE in the key
// list. While paused no trigger switches; every event still passes on, the pause key's own too.
//
// Threading model: FollowPauseKey and HandlePauseKeyEvent run on the GUI thread (the latter inside
// the keyboard hook procedure) and share the binding without a lock. SwitchingPaused is one
// relaxed atomic load, cheap enough for every event of both hooks and safe from any thread. The
// state is an atomic of its own rather than a field of SwitchConfig: the hook changes it, and a
// record published from the hook would cost a lock and an allocation per press and would be
// overwritten by the window's next publication of the settings.

#include <atomic>
#include <cstdint>

#include "keys/switch_config.h"

// Takes the pause key as published. A new key sets the state afresh: no key resumes switching (no
// press could), a lock key (Caps Lock, Num Lock, Scroll Lock) takes the state of its light, so the
// light shows the player whether switching is paused; any other key leaves the state as it is.
// The same key again changes nothing.
void FollowPauseKey(const KeyBinding& pauseKey);

// Whether the keyboard event belongs to the pause key, and so is not for the switching rules: a
// first press with the binding's modifiers toggles the pause; its auto-repeats and its release are
// the pause key's too, whatever the modifiers are by then, so that a pause key that is also in the
// key list never switches.
bool HandlePauseKeyEvent(std::uintptr_t messageKind, std::uint32_t virtualKey);

// Turns switching off or on again as a press of the pause key does, for the window's own Pause (the
// notification area's menu). A lock key's light then no longer tells the state, until the next
// press of the key toggles both. GUI thread only.
void TogglePause();

namespace pause_key_detail {
extern std::int32_t g_pauseKeyCode;  // the binding's code, 0 for none; GUI thread only, as the binding
extern std::atomic<bool> g_paused;
}  // namespace pause_key_detail

inline bool SwitchingPaused() noexcept {
    return pause_key_detail::g_paused.load(std::memory_order_relaxed);
}

// Whether the key is the pause key, whatever the modifiers: the keyboard hook's first look at an
// event, inline because it is made for every key typed.
inline bool IsPauseKey(std::uint32_t virtualKey) noexcept {
    return pause_key_detail::g_pauseKeyCode != 0 &&
           virtualKey == static_cast<std::uint32_t>(pause_key_detail::g_pauseKeyCode);
}
