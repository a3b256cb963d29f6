#pragma once

// Integrity levels of processes (TokenIntegrityLevel): a window of a process above this one gets
// no input through this process's hooks and cannot be brought forward from here.

#include <windows.h>

namespace win32 {

// False when the level of either process cannot be read.
bool RunsWithHigherIntegrity(HWND window);

}  // namespace win32
