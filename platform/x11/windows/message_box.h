#pragma once

// A modal message box with one OK button, as MessageBoxA with MB_OK shows it.
//
// Threading model: blocks the calling thread until the box is closed; uses a connection of its
// own, so other threads go on using theirs meanwhile.

namespace platform::x11 {

// Also writes the caption and the text to standard error, where a user who started the program
// from a terminal, or a test, can read them. Returns 1 (IDOK) once the box is closed, 0 when no
// box could be shown.
int ShowMessageBox(const char* displayName, const char* text, const char* caption);

}  // namespace platform::x11
