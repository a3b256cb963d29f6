#pragma once

// Which top-level windows are game windows, in which order, and which one comes next.

#include <vector>

#include "keys/switch_config.h"
#include "platform/platform.h"

// Game windows in the chosen order; built afresh on every use, never kept.
using GameWindowList = std::vector<platform::WindowHandle>;

bool IsGxWindow(platform::WindowHandle window);
bool IsTriuiWindow(platform::WindowHandle window);
bool IsGameWindow(platform::WindowHandle window);

// By handle the list costs one enumeration and one class read per window; by place it costs one
// read of the window's place more per game window. A minimised window takes the place it comes
// back to, so minimising and restoring renumber nothing; a window whose place cannot be read (it
// closed meanwhile) goes last.
GameWindowList CollectGameWindows(WindowOrder order = WindowOrder::ByHandle);

// The game window after the one in front, wrapping to the first; the first when a foreign window
// or none is in front. `windows` holds at least two.
platform::WindowHandle NextGameWindow(const GameWindowList& windows);
