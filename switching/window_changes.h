#pragma once

// Whether other programs' windows may have moved, changed size, been shown, hidden, minimised or
// restored, or come to the front, as the system tells it (Platform::SetWinEventHook): what follows
// windows at the status tick asks them nothing while nothing changed.
//
// Threading model: GUI thread only; the count is read and bumped there, as the system's notices
// arrive while the GUI thread pumps its messages.

#include <cstdint>

// Turns the system's notices on or off; true while they come. Off by default: nothing is told
// while nothing follows windows.
bool WatchWindowChanges(bool watch);
// Whether notices come now.
bool WatchingWindowChanges();
// Grows by one with each notice (wrapping): compare with an earlier reading.
std::uint32_t WindowChangeCount();
