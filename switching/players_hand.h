#pragma once

// Whether a game window's move or resize is the player's own or its client's: the player drags a
// window's frame or its border with a mouse button held, on every desktop; a client moves or
// resizes its window by itself without one (while it loads, when it takes a resolution of its
// own). So the layout puts back a client's own move whenever it comes, and leaves the player's.
// Keyboard moves of a window manager count as the client's.
//
// Threading model: GUI thread only. NoteMouseButton runs inside the mouse hook procedure, for
// every mouse event, so it is inline and costs a move one comparison; the layout asks at the
// status tick.

#include <cstdint>

#include "platform/os_codes.h"

namespace players_hand {
inline bool buttonHeld = false;
inline bool buttonPressedSinceLook = false;
}  // namespace players_hand

inline void NoteMouseButton(std::uintptr_t messageKind) noexcept {
    // The left and the right button, pressed and released: 0x201..0x205.
    if (messageKind - wm::LButtonDown > wm::RButtonUp - wm::LButtonDown) {
        return;
    }
    if (messageKind == wm::LButtonDown || messageKind == wm::RButtonDown) {
        players_hand::buttonHeld = true;
        players_hand::buttonPressedSinceLook = true;
    } else if (messageKind == wm::LButtonUp || messageKind == wm::RButtonUp) {
        players_hand::buttonHeld = false;
    }
}

// Whether a button was held at any moment since the last call: the player may have dragged a
// window in that time.
inline bool PlayersHandSinceLastLook() noexcept {
    const bool hand = players_hand::buttonHeld || players_hand::buttonPressedSinceLook;
    players_hand::buttonPressedSinceLook = false;
    return hand;
}
