#pragma once

// Whether other programs' windows may have moved, changed size, been shown, hidden, minimised or
// restored, or come to the front, as the system tells it (Platform::SetWinEventHook): what follows
// windows at the status tick asks them nothing while nothing changed.
//
// Threading model: watching is turned on and off on the GUI thread. The count is bumped wherever
// the platform delivers its notices (on Windows its window-event thread, on X11 the GUI thread)
// and may be read on any thread.

#include <cstdint>

// Turns the system's notices on or off; true while they come. Off by default: nothing is told
// while nothing follows windows.
bool WatchWindowChanges(bool watch);
// Whether notices come now.
bool WatchingWindowChanges();
// Grows by one with each notice (wrapping): compare with an earlier reading.
std::uint32_t WindowChangeCount();
