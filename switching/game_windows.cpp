#include "switching/game_windows.h"

#include <algorithm>
#include <limits>
#include <string_view>
#include <tuple>

#include "platform/game_window_classes.h"
#include "platform/os_codes.h"
#include "switching/game_programs.h"

using platform::Os;
using platform::WindowHandle;

namespace {

// Room for as many clients as players run side by side, so that listing them allocates once.
constexpr std::size_t kTypicalGameWindows = 16;

// The window's class name, read once per question: on some desktops each read is a round trip
// to another process, and the hook procedures ask for every event. A name that cannot be read
// stays empty and matches no game class. The buffer is not cleared first: only the name read, up
// to its end, is ever looked at.
struct ClassName {
    explicit ClassName(WindowHandle window) {
        const int length = Os().GetClassNameA(window, text, os::ClassNameBufferSize);
        text[length > 0 && length < os::ClassNameBufferSize ? length : 0] = '\0';
    }

    // The whole name, terminating zero included: a name that only begins with `expected`, or
    // differs in case, is another class.
    bool Is(std::string_view expected) const { return std::string_view(text) == expected; }
    bool IsGx() const {
        return Is(game_class::GxWindow) || Is(game_class::GxWindowD3d) || Is(game_class::WaApplication);
    }
    bool IsTriui() const { return Is(game_class::TriuiScreen); }

    char text[os::ClassNameBufferSize];
};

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

// Reading order of the windows' centres: windows whose vertical centres each lie within the
// other's height form one row, rows from the top, each row from the left, then by handle. Centres,
// not edges: a maximised window's rectangle spills past its monitor by the frame's invisible
// border while its minimised place is the bare work area, and hand-placed windows a pixel or two
// apart would otherwise be read right to left.
void SortByPlace(GameWindowList& windows) {
    struct Placed {
        platform::Rect rect;
        WindowHandle window;
        // Doubled, to stay in whole numbers.
        std::int64_t CentreX2() const { return std::int64_t{rect.left} + rect.right; }
        std::int64_t CentreY2() const { return std::int64_t{rect.top} + rect.bottom; }
        bool CentreWithinHeightOf(const Placed& other) const {
            return CentreY2() >= 2 * std::int64_t{other.rect.top} && CentreY2() <= 2 * std::int64_t{other.rect.bottom};
        }
    };
    constexpr std::int32_t kNowhere = std::numeric_limits<std::int32_t>::max();
    std::vector<Placed> placed;
    placed.reserve(windows.size());
    for (const WindowHandle window : windows) {
        platform::Rect rect;
        if (!Os().GetWindowPlace(window, rect)) {
            rect = platform::Rect{kNowhere, kNowhere, kNowhere, kNowhere};
        }
        placed.push_back({rect, window});
    }
    std::sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
        return std::make_tuple(a.CentreY2(), a.CentreX2(), a.window) <
               std::make_tuple(b.CentreY2(), b.CentreX2(), b.window);
    });
    // Each row starts at its highest window; the others join it while they overlap it both ways.
    auto rowStart = placed.begin();
    while (rowStart != placed.end()) {
        const Placed& first = *rowStart;
        const auto rowEnd = std::find_if(rowStart + 1, placed.end(), [&first](const Placed& p) {
            return !(p.CentreWithinHeightOf(first) && first.CentreWithinHeightOf(p));
        });
        std::sort(rowStart, rowEnd, [](const Placed& a, const Placed& b) {
            return std::make_tuple(a.CentreX2(), a.window) < std::make_tuple(b.CentreX2(), b.window);
        });
        rowStart = rowEnd;
    }
    std::transform(placed.begin(), placed.end(), windows.begin(), [](const Placed& p) { return p.window; });
}

bool IsGxWindow(WindowHandle window) {
    return ClassName(window).IsGx();
}

bool IsTriuiWindow(WindowHandle window) {
    return ClassName(window).IsTriui();
}

bool IsGameWindow(WindowHandle window) {
    const ClassName name(window);
    return name.IsGx() || IsGameProgramWindow(window) || name.IsTriui();
}

bool ArmsTriggers(WindowHandle front) {
    struct Kept {
        WindowHandle window = 0;
        platform::ProcessId process = 0;
        std::uint32_t generation = 0;
        bool arms = false;
    };
    static Kept kept;  // GUI thread only
    if (front == 0) {
        return false;
    }
    const platform::ProcessId process = Os().GetWindowProcessId(front);
    const std::uint32_t generation = GameProgramsGeneration();
    if (front != kept.window || process != kept.process || generation != kept.generation) {
        kept = Kept{front, process, generation, IsGxWindow(front) || IsGameProgramWindow(front)};
    }
    return kept.arms;
}

GameWindowList CollectGameWindows(WindowOrder order) {
    GameWindowList windows;
    windows.reserve(kTypicalGameWindows);
    CollectGameWindows(windows, order);
    return windows;
}

void CollectGameWindows(GameWindowList& windows, WindowOrder order) {
    windows.clear();
    Os().EnumWindows(CollectIfGameWindow, reinterpret_cast<std::intptr_t>(&windows));
    if (order == WindowOrder::ByPlace) {
        SortByPlace(windows);
    } else {
        std::sort(windows.begin(), windows.end());
    }
}
