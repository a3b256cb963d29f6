#include "switching/window_cycles.h"

#include <algorithm>

using platform::WindowHandle;

namespace {

bool Contains(const GameWindowList& windows, WindowHandle window) {
    return std::find(windows.begin(), windows.end(), window) != windows.end();
}

}  // namespace

WindowHandle StepThroughCycle(const GameWindowList& cycle, WindowHandle front, CycleDirection direction,
                              const GameWindowList& skipped) {
    const std::size_t count = cycle.size();
    if (count == 0) {
        return 0;
    }
    const bool next = direction == CycleDirection::Next;
    const auto found = front == 0 ? cycle.end() : std::find(cycle.begin(), cycle.end(), front);
    // Every window in turn from the one beside the window in front, which itself never comes; from
    // outside the cycle, every window from its first (or last). A free number (0) is no window.
    std::size_t first = next ? 0 : count - 1;
    std::size_t candidates = count;
    if (found != cycle.end()) {
        const auto at = static_cast<std::size_t>(found - cycle.begin());
        first = next ? (at + 1) % count : (at + count - 1) % count;
        candidates = count - 1;
    }
    for (std::size_t i = 0; i < candidates; ++i) {
        const WindowHandle window = cycle[next ? (first + i) % count : (first + count - i) % count];
        if (window != 0 && !Contains(skipped, window)) {  // 0: a free number
            return window;
        }
    }
    return 0;
}

GameWindowList GroupWindows(const GameWindowList& numbered, const std::vector<std::int32_t>& numbers) {
    GameWindowList windows;
    for (const std::int32_t number : numbers) {
        if (number >= 1 && static_cast<std::size_t>(number) <= numbered.size() &&
            numbered[static_cast<std::size_t>(number - 1)] != 0) {
            windows.push_back(numbered[static_cast<std::size_t>(number - 1)]);
        }
    }
    return windows;
}
