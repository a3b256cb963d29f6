#pragma once

// The numbers of the game windows as the player sees them: the N of the N-th window chord, the
// order of the cycle and of a layout, the badges' numbers.
//
// "System order" numbers the windows by handle, afresh each time. With "Screen order" a number
// belongs to its window: the windows are numbered by place when they are first numbered (at the
// start, when the player picks the order, when a layout is applied afresh), and from then on a
// window keeps its number wherever it goes. A window that goes leaves its number free; a new
// client takes the lowest free number (new clients among themselves by place); the chord for a
// free number brings nothing.
//
// Threading model: FollowWindowNumbers and NumberWindowsAnew run on the GUI thread, at the status
// tick; the numbering is published as a whole list under its own lock, held for nothing but a
// copy of the pointer, so that the hook procedures and the switch threads read it at any time.

#include "keys/switch_config.h"
#include "switching/game_windows.h"

// Follows the windows collected at a tick, in any order.
void FollowWindowNumbers(const GameWindowList& windows, WindowOrder order);
// With "Screen order": `numbering` are the windows' numbers from now on, the first number 1.
void NumberWindowsAnew(const GameWindowList& numbering);

// The windows of `windows` in the player's numbering: position N - 1 holds the window numbered N,
// 0 where that number is free ("Screen order" only; trailing free numbers are left off). Windows
// that came since the last tick follow the numbered ones.
GameWindowList InPlayersNumbering(GameWindowList windows, WindowOrder order);
// The same of the game windows as they are now.
GameWindowList NumberedGameWindows(WindowOrder order);
// Whether "Screen order" numbers are kept now (GUI thread).
bool KeptScreenNumbers();
// The numbered windows alone, in their numbers' order.
GameWindowList WithoutFreeNumbers(GameWindowList numbering);
