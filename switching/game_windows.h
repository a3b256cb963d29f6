#pragma once

// Which top-level windows are game windows, in which order, and which one comes next.

#include <vector>

#include "platform/platform.h"

// Game windows in ascending order of handle value; built afresh on every use, never kept.
using GameWindowList = std::vector<platform::WindowHandle>;

bool IsGxWindow(platform::WindowHandle window);
bool IsTriuiWindow(platform::WindowHandle window);
bool IsGameWindow(platform::WindowHandle window);

GameWindowList CollectGameWindows();

// The game window after the one in front, wrapping to the first; the first when a foreign window
// or none is in front. `windows` holds at least two.
platform::WindowHandle NextGameWindow(const GameWindowList& windows);
