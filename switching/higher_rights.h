#pragma once

// Game windows whose process runs with higher rights than the program (started "as
// administrator"): the system keeps their input from the hooks and refuses to bring them forward
// from here, so the player must be told.

#include <cstddef>

#include "switching/game_windows.h"

std::size_t CountWindowsWithHigherRights(const GameWindowList& windows);
