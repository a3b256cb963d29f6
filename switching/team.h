#pragma once

// The player's team across a restart of the program: the number of each game window ("Screen
// order") and the window of the main place, kept at the end and given back at the next start to
// the same clients, known again by their processes (id and start time), never by a title, which
// the player's clients share. What no longer runs is dropped.
//
// Threading model: GUI thread only: at the start, at the first status tick, and at the end.

#include <cstdint>
#include <vector>

#include "switching/game_windows.h"

struct TeamMember {
    platform::ProcessId process = 0;
    std::uint64_t started = 0;  // the process's start time (Platform::GetProcessTimes)
    std::uint32_t number = 0;   // its window's number; 0 when none is kept (System order)
    bool main = false;          // its window held the main place
    // With the main place's window: the client area's width over height that the layout keeps, as
    // read before any window was fitted to it (a window's size now is rounded to whole pixels).
    double aspect = 0;
};
using Team = std::vector<TeamMember>;

// The team now, to keep for the next start: empty when there is nothing to keep.
Team CurrentTeam();
// Before the first status tick: the team kept at the last end.
void RememberTeam(Team team);

// When the windows are first numbered: the windows of the remembered processes at their numbers,
// 0 for the numbers of the others. Forgets the numbers.
GameWindowList TakeRememberedNumbers(const GameWindowList& windows);
struct RememberedMainPlace {
    platform::WindowHandle window = 0;  // 0 when none of the windows held it
    double aspect = 0;                  // the layout's aspect then; 0 when none was kept
};
// When the layout is first applied: the window that held the main place. Forgets it.
RememberedMainPlace TakeRememberedMainPlace(const GameWindowList& windows);
