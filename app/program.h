#pragma once

// The program from start to end: the platform of this build, the hooks, the window's event loop,
// and the hooks removed again. Returns the exit status (see RunWithExitGuard). On every path the
// hooks are removed and then the keys that the program itself pressed are released before it
// returns. A second start in the same session brings the running copy's window to the front and
// returns 0 without watching any input.
int RunProgram(int& argc, char** argv);
