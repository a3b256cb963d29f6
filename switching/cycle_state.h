#pragma once

// What the cycles remember between key presses: the windows the player took out of them, the
// game window that was in front before the one in front now, and an "arrange now" asked for by its
// key.
//
// The window in front before is known from what the program sees come to the front: the window
// that each switch request brings (NoteFrontGameWindow at the request, so that a second press of
// the last-window key returns even before the first switch landed), the game window in front
// whenever the hooks evaluate an event, and the game window in front at every status tick. A
// player's own change of window (a click, Alt+Tab) counts once the next of these sees it: two such
// changes within one tick and no event count as one.
//
// Threading model: GUI thread only (the hook procedures, the switch requests and the status
// tick); the switch threads never look.

#include <cstddef>

#include "switching/game_windows.h"

// A game window is (or is about to be) in front; the one it follows becomes the window in front
// before. The same window again changes nothing; 0 is no window and changes nothing.
void NoteFrontGameWindow(platform::WindowHandle window);
// The game window in front before the one noted last; 0 when none is known.
platform::WindowHandle PreviousFrontGameWindow();

// Takes `window` out of every cycle, or puts it back when it was out.
void ToggleSkipped(platform::WindowHandle window);
bool IsSkippedWindow(platform::WindowHandle window);
// The windows out of the cycles, as the switch requests pass them over.
const GameWindowList& SkippedWindows();

// The arrange key's request, carried out at the next FollowCycles: the arrangement's lock is not
// taken inside a hook procedure.
void AskForArrangement();

// At every status tick, with the game windows as the tick collected them: a window that went is
// out of the cycles no more and is no window in front before; the game window in front is noted;
// an arrangement asked for by its key is requested.
void FollowCycles(const GameWindowList& windows);
// Forgets everything, as at the program's start.
void ResetCycles();
