#pragma once

// Whether other programs' windows may have moved, changed size, been shown, hidden, minimised or
// restored, or come to the front, as the system tells it (Platform::SetWinEventHook): what follows
// windows at the status tick asks them nothing while nothing changed, and what must keep up with
// them at once (the number badges) is told as each notice comes.
//
// Threading model: watching is turned on and off on the GUI thread. The count is bumped, and the
// listener called, wherever the platform delivers its notices (on Windows its window-event thread,
// on X11 the GUI thread); the count may be read on any thread.

#include <cstdint>

// Turns the system's notices on or off; true while they come. Off by default: nothing is told
// while nothing follows windows.
bool WatchWindowChanges(bool watch);
// Whether notices come now.
bool WatchingWindowChanges();
// Grows by one with each notice (wrapping): compare with an earlier reading.
std::uint32_t WindowChangeCount();

// Called after each notice has been counted, with `context`; null for none. One listener at a
// time: a later one replaces it. It runs inside the system's delivery of the notice, on the thread
// that delivers it, so it must only note that there is news, thread-safely, and return. Once
// watching is turned off, no call is under way.
using WindowChangeListener = void (*)(void* context) noexcept;
void ListenToWindowChanges(WindowChangeListener listener, void* context);
