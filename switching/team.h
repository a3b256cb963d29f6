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
};
using Team = std::vector<TeamMember>;

// The team now, to keep for the next start: empty when there is nothing to keep.
Team CurrentTeam();
// Before the first status tick: the team kept at the last end.
void RememberTeam(Team team);

// When the windows are first numbered: the windows of the remembered processes at their numbers,
// 0 for the numbers of the others. Forgets the numbers.
GameWindowList TakeRememberedNumbers(const GameWindowList& windows);
// When the layout is first applied: the window that held the main place, 0 when none of the
// windows did. Forgets it.
platform::WindowHandle TakeRememberedMainPlace(const GameWindowList& windows);
