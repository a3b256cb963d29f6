#pragma once

#include <functional>

// Runs the program's steps and turns an exception that escapes them into the exit status:
// 1 with "Error: <description>" for the standard library's family, 2 with "Generic fail." for any
// other; 0 when they end normally. The texts go to standard output.
int RunWithExitGuard(const std::function<void()>& steps);
