/*
 * Tallies the listed windows for which the platform reports higher integrity, keeping no answer
 * between calls.
 */
#include "switching/higher_rights.h"

#include <algorithm>

#include "platform/platform.h"

std::size_t CountWindowsWithHigherRights(const GameWindowList& windows) {
    // Counted per window, not per process; an empty list gives 0.
    return static_cast<std::size_t>(std::count_if(
        windows.begin(), windows.end(),
        [](platform::WindowHandle window) { return platform::Os().RunsWithHigherIntegrity(window); }));
}
