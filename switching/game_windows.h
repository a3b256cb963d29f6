#pragma once

// Which top-level windows are game windows, in which order, and which one comes next.

#include <vector>

#include "keys/switch_config.h"
#include "platform/platform.h"

// Game windows in the chosen order; built afresh on every use, never kept.
using GameWindowList = std::vector<platform::WindowHandle>;

// A window of the game client's own classes: "GxWindowClass" and "GxWindowClassD3d" of older
// clients, "waApplication Window" of today's. Such a window is a game window whatever its process,
// so a client whose process cannot be read (started with other rights) is still found.
bool IsGxWindow(platform::WindowHandle window);
// "triuiScreen": EVE Online's client windows, switched to but arming no trigger, unless the
// player lists their program.
bool IsTriuiWindow(platform::WindowHandle window);
// A window of the client classes, a main window of a game program (game_programs.h), or a
// "triuiScreen" window.
bool IsGameWindow(platform::WindowHandle window);
// Whether the window in front arms the triggers: one of the client classes, or a main window of a
// game program; a null window does not. The answer for the window in front is kept while the same
// window of the same process stays in front, until the next status tick, so that an input event
// costs a foreground query and a process id read.
bool ArmsTriggers(platform::WindowHandle front);

// By handle the list costs one enumeration and one class read per window; by place it costs one
// read of the window's place more per game window, and the windows are read like lines of text by
// their centres: rows of windows whose vertical centres lie within each other's height, from the
// top, each from the left. A minimised window takes the place it comes back to, which differs
// from a maximised one's by the frame's invisible border at most; a window whose place cannot be
// read (it closed meanwhile) goes last.
GameWindowList CollectGameWindows(WindowOrder order = WindowOrder::ByHandle);
// The same into `windows`, whose storage is reused: by handle, a caller that collects again and
// again (the status tick) allocates nothing while the number of game windows stays the same; by
// place, the sort makes a list of the places each time.
void CollectGameWindows(GameWindowList& windows, WindowOrder order);
// The windows in that reading order, each window's place read once.
void SortByPlace(GameWindowList& windows);
