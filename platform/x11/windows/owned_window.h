#pragma once

// What Windows gives an owned, non-activating tool window, set on an X11 window of this process
// before it is mapped, where window managers read it (ICCCM 4.1.2, EWMH _NET_WM_STATE).
//
// Threading model: none of its own; the caller keeps the connection to one thread at a time.

#include <X11/Xlib.h>

namespace platform::x11 {

// WM_TRANSIENT_FOR: the window manager keeps the window just above `owner` in its stacking order,
// hides it while `owner` is minimised and keeps it on `owner`'s workspace.
void SetOwner(Display* display, Window window, Window owner);

// Never given the focus: WM_TAKE_FOCUS is dropped from WM_PROTOCOLS and WM_HINTS says no input
// (the ICCCM's "No Input" model), so that the window manager neither focuses the window nor sends
// it the focus to pass on. Qt advertises WM_TAKE_FOCUS even for a window that takes no focus, and
// a window manager that focuses such a window first takes the focus from the one in front.
void KeepFromFocus(Display* display, Window window);

// In no taskbar, pager or window switcher: _NET_WM_STATE_SKIP_TASKBAR and _SKIP_PAGER, added to
// the states the window has.
void KeepFromTaskbar(Display* display, Window window);

}  // namespace platform::x11
