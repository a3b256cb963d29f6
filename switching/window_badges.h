#pragma once

// Where the number badges of the game windows go: one small window of the program's own at the
// top-left corner of each game window's client area, stacked directly above that window, so that
// a window that covers the game covers its badge too.
//
// Threading model: GUI thread only, at the status tick; nothing here runs in a hook procedure.

#include <vector>

#include "switching/game_windows.h"

struct BadgeSpot {
    platform::WindowHandle window = 0;
    platform::Point corner;  // the client area's top-left corner on the screen
    bool shown = false;      // on the screen: neither hidden, minimised nor on another desktop
};

// Where the window's badge goes, and whether the window is on the screen at all.
BadgeSpot ReadBadgeSpot(platform::WindowHandle window);

// Moves the badge to `corner` when `moved`, without activating it; with `restack`, also puts it
// just above `game` in the z-order (under the window that was above the game; on top when none
// was) unless it is there already. Asks nothing of the system beyond that question: a badge where
// it belongs is not touched, so that its own move is never news to what watches the windows.
void PlaceBadge(platform::WindowHandle badge, platform::WindowHandle game, platform::Point corner, bool moved,
                bool restack);
