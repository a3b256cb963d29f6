#pragma once

// Keeps the game windows in the player's layout, and numbers them as the player sees them.
//
// The layout is applied afresh when the player picks it or asks for it again, and kept at every
// status tick: when a game window appears or goes, the others close up; a client that moves or
// resizes its window by itself (as clients do while they load, and later) is put back whenever it
// does. A window that the player moved, resized (players_hand.h) or maximised is left where the
// player put it until the layout is applied afresh. Every move is posted to the window's own
// thread (SWP_ASYNCWINDOWPOS) and then watched for where it landed; a window that the system left
// where it was, or that takes its own place again at once, counts as kept in place.
//
// Threading model: FollowArrangement and RequestArrangement run on the GUI thread, at the status
// tick; SwapIntoMainPlace on switch threads; NumberedGameWindows also inside the hook procedures,
// where it waits for no lock that a move is made under.

#include <cstddef>
#include <cstdint>

#include "keys/switch_config.h"
#include "switching/game_windows.h"
#include "switching/window_numbers.h"

// A move that has not landed where it was sent after this many ticks has landed where it is.
inline constexpr int kSettleTicks = 3;

// `windows` are the game windows as the tick collected them, in any order: by handle, a layout
// numbers them in that order; by place, it reads their places itself. Layout::Leave forgets the
// layout and moves nothing.
void FollowArrangement(const GameWindowList& windows, Layout layout, WindowOrder order);
// At the program's start, before its own window opens in front of the game window that was: the
// window in front now counts as the game window last in front, if it is one, for the first
// arrangement's monitor.
void NoteWindowInFrontAtStart();
// The next FollowArrangement applies the layout afresh: to every window, hand-moved or not, and
// with "Screen order" numbered anew by place.
void RequestArrangement();
// With "Main and row" in force: moves `target` to the main place and the window there to the
// place `target` leaves, before the switch activates it. The rectangle it was sent to is in
// `mainPlace`. False, moving nothing, when `target` holds no row place.
bool SwapIntoMainPlace(platform::WindowHandle target, platform::Rect& mainPlace);
// The windows of the layout in force that the system left where they were when asked to move.
std::size_t RefusedArrangements();
// The windows of the layout in force that the player maximised: kept out of it, as the player's
// own, until the layout is applied afresh ("Arrange now", or picking a layout).
std::size_t MaximisedWindowsLeftAlone();
// The window of the main place of the layout in force; 0 when it has none or the place is empty.
platform::WindowHandle MainPlaceWindow();
// The client area's width over height that the layout in force keeps; 0 when it keeps none.
double LayoutAspect();
// Counts the moves sent so far, by the layout and by swaps: what follows the windows looks again
// when it changed.
std::uint32_t ArrangementMoves();
// Whether every window of the layout in force is where it was sent (a minimised one, waiting for
// its restoration, counts as there); GUI thread. For measuring how long a layout takes to land.
bool ArrangementLanded();
