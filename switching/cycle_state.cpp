#include "switching/cycle_state.h"

#include <algorithm>

#include "switching/window_arrangement.h"

using platform::Os;
using platform::WindowHandle;

namespace {

// GUI thread only, as the header says.
struct CycleState {
    WindowHandle front = 0;     // the game window noted last
    WindowHandle previous = 0;  // the one in front before it
    GameWindowList skipped;
    bool arrangementAsked = false;
};

CycleState& State() {
    static CycleState state;
    return state;
}

bool Contains(const GameWindowList& windows, WindowHandle window) {
    return std::find(windows.begin(), windows.end(), window) != windows.end();
}

}  // namespace

void NoteFrontGameWindow(WindowHandle window) {
    CycleState& state = State();
    if (window != 0 && window != state.front) {
        // After the window in front went, the one before it is still the one before.
        state.previous = state.front != 0 ? state.front : state.previous;
        state.front = window;
    }
}

WindowHandle PreviousFrontGameWindow() {
    return State().previous;
}

void ToggleSkipped(WindowHandle window) {
    GameWindowList& skipped = State().skipped;
    const auto found = std::find(skipped.begin(), skipped.end(), window);
    if (found != skipped.end()) {
        skipped.erase(found);
    } else if (window != 0) {
        skipped.push_back(window);
    }
}

bool IsSkippedWindow(WindowHandle window) {
    return Contains(State().skipped, window);
}

const GameWindowList& SkippedWindows() {
    return State().skipped;
}

void AskForArrangement() {
    State().arrangementAsked = true;
}

void FollowCycles(const GameWindowList& windows) {
    CycleState& state = State();
    // A handle that went may come back for another window, which is no window of the player's.
    state.skipped.erase(std::remove_if(state.skipped.begin(), state.skipped.end(),
                                       [&windows](WindowHandle w) { return !Contains(windows, w); }),
                        state.skipped.end());
    for (WindowHandle* kept : {&state.front, &state.previous}) {
        if (!Contains(windows, *kept)) {
            *kept = 0;
        }
    }
    const WindowHandle front = Os().GetForegroundWindow();
    if (Contains(windows, front)) {
        NoteFrontGameWindow(front);
    }
    if (state.arrangementAsked) {
        state.arrangementAsked = false;
        RequestArrangement();
    }
}

void ResetCycles() {
    State() = CycleState{};
}
