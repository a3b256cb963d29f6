#pragma once

// The process that made a window and the program it runs, for telling game clients by their
// program where the window's class does not say it (the engine's game_programs.h, and EVE's
// client in game_client_class.h).
//
// The process id is the one the X server knows for the window's connection (the X-Resource
// extension's client ids, from the kernel's view of the socket's peer); without that extension,
// or for a connection from another machine, the _NET_WM_PID that the client set itself. The name
// and the program are read from /proc/<pid>. A program in a sandbox with its own process namespace
// (Flatpak) sees its own processes there, not the host's: the id names no process there, or an
// unrelated one of the sandbox, whose name is then answered.
//
// Threading model: none of its own; the caller keeps the connection to one thread at a time.
// Each id is a round trip and each name a file read: the callers read them once per window.

#include <X11/Xlib.h>

#include <cstdint>
#include <string>

#include "platform/x11/windows/ewmh.h"

namespace platform::x11 {

// 0 when neither the server nor the window tells.
std::uint32_t ReadWindowProcessId(Display* display, const Atoms& atoms, Window window);

// The process's name as the kernel keeps it (at most 15 bytes); empty when it cannot be read.
std::string ReadProcessName(std::uint32_t processId);

// The program that the process runs, as its command line names it first (/proc/<pid>/cmdline):
// Wine and Proton put the Windows program's path there ("C:\Games\WoW\_retail_\Wow.exe"), whole,
// where the process's name is cut to 15 bytes. The process's name when the command line is empty
// or cannot be read; empty when neither can.
std::string ReadProcessProgram(std::uint32_t processId);

// The 22nd field of /proc/<pid>/stat: when the process started, in clock ticks since boot; false
// when it cannot be read.
bool ReadProcessStartTime(std::uint32_t processId, std::uint64_t& startTime);

}  // namespace platform::x11
