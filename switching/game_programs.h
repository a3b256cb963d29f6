#pragma once

// Game windows told by their program: a main window of a process that runs one of the programs
// that the player lists (file names such as "Wow.exe") is a game window, whatever its class.
//
// A main window is one that the taskbar would show: shown (minimised or not), and either not owned
// by another window and no tool window, or marked as an application window. A game's hidden helper
// windows and its dialogs are not main windows.
//
// Reading the program of a process costs a process open on Windows and a file read on Linux, and
// the hook procedures ask about the window in front for every input event. So the program is kept
// per window and process id, read on the first sight of a window; a handle that comes back for
// another process is read again. A main window keeps its answer; a listed program's window of
// another shape is asked for its shape again once per generation, so that a client's window that
// becomes a main window counts at the next status tick. A changed list takes effect when it is
// followed (at the next status tick), and forgets every kept answer.
//
// Threading model: GUI thread only: the hook procedures, the status tick and the switch requests.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

// Whether the file name of `path` (what follows its last '\' or '/') is one of `programs`,
// ignoring the case of ASCII letters.
bool IsListedProgram(std::string_view path, const std::vector<std::string>& programs) noexcept;

// Takes the list in force, when it changed; also ages the answers, as AgeGameProgramAnswers does.
void FollowGamePrograms(const std::vector<std::string>& programs);

// Ends the time for which the window in front keeps its answer (GameProgramsGeneration): called
// at every status tick, so that a window that was shown, or took the main shape, is asked again.
void AgeGameProgramAnswers() noexcept;

// Moves on at every FollowGamePrograms and AgeGameProgramAnswers: an answer about the window in
// front kept under one value is asked again under the next.
std::uint32_t GameProgramsGeneration() noexcept;

// Whether `window` is a main window of a process that runs a listed program.
bool IsGameProgramWindow(platform::WindowHandle window);
