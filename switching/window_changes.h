#pragma once

// Whether other programs' windows may have moved, changed size, been shown, hidden, minimised or
// restored, or come to the front, as the system tells it (Platform::SetWinEventHook): what follows
// windows at the status tick asks them nothing while nothing changed, and what must keep up with
// them at once (the number badges) is told as each notice comes.
//
// Threading model: GUI thread only; the count is read and bumped there, and the listener called,
// as the system's notices arrive while the GUI thread pumps its messages.

#include <cstdint>

// Turns the system's notices on or off; true while they come. Off by default: nothing is told
// while nothing follows windows.
bool WatchWindowChanges(bool watch);
// Whether notices come now.
bool WatchingWindowChanges();
// Grows by one with each notice (wrapping): compare with an earlier reading.
std::uint32_t WindowChangeCount();

// Called after each notice has been counted, with `context`; null for none. One listener at a
// time: a later one replaces it. It runs inside the system's delivery of the notice, so it must
// only note that there is news and return.
using WindowChangeListener = void (*)(void* context) noexcept;
void ListenToWindowChanges(WindowChangeListener listener, void* context);
