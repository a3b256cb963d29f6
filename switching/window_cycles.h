#pragma once

// Which window a cycle brings: the next or the one before in a list of game windows in the
// player's numbering (all of them, or a group's), passing over the windows taken out of the cycles.

#include <cstdint>
#include <vector>

#include "switching/game_windows.h"

enum class CycleDirection { Next, Back };

// The window after (or before) `front` in `cycle`, wrapping, passing over `skipped` ones and free
// numbers (0); when
// `front` is not in `cycle`, its first (or last) window that is not skipped. 0 when no window but
// `front` is left to bring.
platform::WindowHandle StepThroughCycle(const GameWindowList& cycle, platform::WindowHandle front,
                                        CycleDirection direction, const GameWindowList& skipped);

// The windows that a group's numbers (from 1) name in `numbered`, in their order; a number that
// has no window is passed over.
GameWindowList GroupWindows(const GameWindowList& numbered, const std::vector<std::int32_t>& numbers);
