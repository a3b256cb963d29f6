#include "switching/game_windows.h"

#include <algorithm>
#include <cstring>

#include "platform/os_codes.h"

using platform::Os;
using platform::WindowHandle;

namespace {

// Room for as many clients as players run side by side, so that listing them allocates once.
constexpr std::size_t kTypicalGameWindows = 16;

// Compares the whole class name, terminating zero included: a name that only begins with
// `expected`, or differs in case, is another class.
bool HasClassName(WindowHandle window, const char* expected) {
    char name[os::ClassNameBufferSize] = {};
    Os().GetClassNameA(window, name, os::ClassNameBufferSize);
    return std::strcmp(name, expected) == 0;
}

bool CollectIfGameWindow(WindowHandle window, std::intptr_t context) noexcept {
    try {
        if (IsGameWindow(window)) {
            reinterpret_cast<GameWindowList*>(context)->push_back(window);
        }
    } catch (...) {
        // Out of memory: this window is left out; the enumeration goes on.
    }
    return true;
}

}  // namespace

bool IsGxWindow(WindowHandle window) {
    return HasClassName(window, "GxWindowClass") || HasClassName(window, "GxWindowClassD3d");
}

bool IsTriuiWindow(WindowHandle window) {
    return HasClassName(window, "triuiScreen");
}

bool IsGameWindow(WindowHandle window) {
    return IsGxWindow(window) || IsTriuiWindow(window);
}

GameWindowList CollectGameWindows() {
    GameWindowList windows;
    windows.reserve(kTypicalGameWindows);
    Os().EnumWindows(CollectIfGameWindow, reinterpret_cast<std::intptr_t>(&windows));
    std::sort(windows.begin(), windows.end());
    return windows;
}

WindowHandle NextGameWindow(const GameWindowList& windows) {
    const WindowHandle front = Os().GetForegroundWindow();
    const auto found = std::find(windows.begin(), windows.end(), front);
    if (found == windows.end() || found + 1 == windows.end()) {
        return windows.front();
    }
    return *(found + 1);
}
