#pragma once

// Where the number badges of the game windows go: one small window of the program's own at the
// top-left corner of each game window's client area, owned by that window, so that the system
// keeps it just above the game (a window that covers the game covers its badge too), hides it
// with the game and gives it no taskbar button.
//
// Threading model: GUI thread only; nothing here runs in a hook procedure.

#include <vector>

#include "switching/game_windows.h"

struct BadgeSpot {
    platform::WindowHandle window = 0;
    platform::Point corner;  // the client area's top-left corner on the screen
    bool shown = false;      // on the screen: neither hidden, minimised nor on another desktop
};

// Where the window's badge goes, and whether the window is on the screen at all.
BadgeSpot ReadBadgeSpot(platform::WindowHandle window);

// Makes the badge, before it is first shown, a window that is never activated, lets every click
// through and is in no taskbar or window switcher.
void KeepBadgeInert(platform::WindowHandle badge);

// Gives the badge its game window for owner. Again after each show: the toolkit sets the owner it
// knows of as it shows a window, which is none on Windows.
void OwnBadge(platform::WindowHandle badge, platform::WindowHandle game);

// Moves the badge to `corner` when `moved`, without activating it; with `restack`, also puts it
// just above `game` in the z-order (under the window that was above the game; on top when none
// was) unless it is there already: a badge just shown may be on top of everything. Asks nothing of
// the system beyond that question: a badge where it belongs is not touched, so that its own move
// is never news to what watches the windows.
void PlaceBadge(platform::WindowHandle badge, platform::WindowHandle game, platform::Point corner, bool moved,
                bool restack);
