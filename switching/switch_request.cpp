#include "switching/switch_request.h"

#include <algorithm>
#include <memory>

#include "keys/nth_window_keys.h"
#include "switching/cycle_state.h"
#include "switching/game_windows.h"
#include "switching/switch_methods.h"
#include "switching/window_arrangement.h"
#include "switching/window_cycles.h"

using platform::Os;
using platform::Point;
using platform::Rect;
using platform::WindowHandle;

namespace {

constexpr int kForegroundTries = 3;
constexpr std::uint32_t kForegroundRetryMs = 10;
constexpr int kPlaceTries = 10;
constexpr std::uint32_t kPlaceRetryMs = 10;

CursorPoint ToCursorPoint(Point point) {
    return {static_cast<std::int16_t>(point.x), static_cast<std::int16_t>(point.y)};
}

// Truncates toward zero. For real window sizes the product fits 32 bits; 64 bits keep a bogus
// rectangle from overflowing.
std::int32_t Scale(std::int32_t coordinate, std::int32_t to, std::int32_t from) {
    return static_cast<std::int32_t>(std::int64_t{coordinate} * to / from);
}

// Waits until `delayMs` have passed since the tick `requestedAt`. The thread's first call to the
// display is made before the wait, its answer unused: some systems charge a thread for its first
// such call (under Wine it opens the thread's own display connection and input method, ~20 ms),
// and that belongs in the delay, not after it. What the switch needs is read after the wait.
void WaitOutDelay(std::uint32_t requestedAt, std::uint32_t delayMs) {
    Point warmUp;
    Os().GetCursorPos(warmUp);
    const std::uint32_t elapsed = Os().GetTickCount() - requestedAt;  // wraps correctly
    if (elapsed < delayMs) {
        Os().Sleep(delayMs - elapsed);
    }
}

struct ClientSize {
    std::int32_t width = 0;
    std::int32_t height = 0;
};

bool ReadClientSize(WindowHandle window, ClientSize& size) {
    Rect rect;
    if (!Os().GetClientRect(window, rect)) {
        return false;
    }
    size = {rect.right - rect.left, rect.bottom - rect.top};
    return true;
}

// MapCursorToWindow with the client area in front as it was read before.
std::optional<CursorPoint> MapCursor(WindowHandle front, ClientSize frontSize, WindowHandle target,
                                     CursorPoint point) {
    if (front == 0) {
        return point;
    }
    // The point is relative to the client area, so it scales by the client areas: frames and title
    // bars differ between a full-screen window and a framed one, and with the window's size.
    ClientSize targetSize;
    if (frontSize.width == 0 || frontSize.height == 0 || !ReadClientSize(target, targetSize)) {
        return std::nullopt;
    }
    Point scaled{Scale(point.x, targetSize.width, frontSize.width),
                 Scale(point.y, targetSize.height, frontSize.height)};
    if (!Os().ClientToScreen(target, scaled)) {
        return std::nullopt;
    }
    return ToCursorPoint(scaled);
}

// A move is carried out by the window's own thread, or by the window manager: the cursor waits a
// moment for it, so that it is mapped into the window where it now is.
void WaitForPlace(WindowHandle window, const Rect& place) {
    for (int attempt = 0; attempt < kPlaceTries; ++attempt) {
        Rect rect;
        if (!Os().GetWindowRect(window, rect) || rect == place) {
            return;
        }
        Os().Sleep(kPlaceRetryMs);
    }
}

// Brought to the front, a minimised window would stay minimised with every method but
// SwitchToThisWindow's: it is restored first, as it was (maximised or not), so that a swap or the
// cursor meets it where it comes back to. Whether it was minimised.
bool RestoreIfMinimised(WindowHandle target) {
    if (!Os().IsIconic(target)) {
        return false;
    }
    Os().ShowWindow(target, os::ShowCommandRestore);
    return true;
}

void SwitchThroughCycle(const GameWindowList& cycle, CycleDirection direction) {
    if (const WindowHandle target =
            StepThroughCycle(cycle, Os().GetForegroundWindow(), direction, SkippedWindows())) {
        RequestSwitching(target, kSwitchDelayMs);
    }
}

void SwitchThroughAll(CycleDirection direction) {
    const GameWindowList windows = NumberedGameWindows(SharedSwitchConfig()->windowOrder);
    // Free numbers (0) are no windows.
    if (std::count_if(windows.begin(), windows.end(), [](WindowHandle window) { return window != 0; }) >= 2) {
        SwitchThroughCycle(windows, direction);
    }
}

}  // namespace

void SwitchToNextWindow() {
    SwitchThroughAll(CycleDirection::Next);
}

void SwitchToPreviousWindow() {
    SwitchThroughAll(CycleDirection::Back);
}

void SwitchInGroup(const CycleGroup& group, bool back) {
    const GameWindowList windows = NumberedGameWindows(SharedSwitchConfig()->windowOrder);
    SwitchThroughCycle(GroupWindows(windows, group.numbers),
                       back ? CycleDirection::Back : CycleDirection::Next);
}

void SwitchToLastWindow() {
    NoteFrontGameWindow(Os().GetForegroundWindow());
    const WindowHandle last = PreviousFrontGameWindow();
    const GameWindowList windows = NumberedGameWindows(SharedSwitchConfig()->windowOrder);
    if (last != 0 && std::find(windows.begin(), windows.end(), last) != windows.end()) {
        RequestSwitching(last, kSwitchDelayMs);
    }
}

void SwitchToNthWindow(std::uint32_t virtualKey) {
    const int index = NthWindowIndex(virtualKey);
    if (index < 0) {
        return;
    }
    const GameWindowList windows = NumberedGameWindows(SharedSwitchConfig()->windowOrder);
    // A free number brings nothing.
    if (static_cast<std::size_t>(index) < windows.size() && windows[static_cast<std::size_t>(index)] != 0) {
        RequestSwitching(windows[static_cast<std::size_t>(index)], kSwitchDelayMs);
    }
}

void RequestSwitching(WindowHandle target, std::uint32_t delayMs) noexcept {
    try {
        NoteFrontGameWindow(target);
        const std::uint32_t requestedAt = Os().GetTickCount();
        const SwitchMethod method = SharedSwitchConfig()->switchMethod;
        Os().AllowSetForegroundWindow(Os().GetCurrentProcessId());
        // A request whose thread cannot be started is dropped: there is nobody to tell.
        Os().StartThread(
            [target, requestedAt, delayMs, method] { PerformSwitch(target, requestedAt, delayMs, method); });
    } catch (...) {
    }
}

void PerformSwitch(WindowHandle target, std::uint32_t requestedAt, std::uint32_t delayMs,
                   SwitchMethod method) noexcept {
    try {
        WaitOutDelay(requestedAt, delayMs);
        const std::shared_ptr<const SwitchConfig> config = SharedSwitchConfig();
        Rect mainPlace;
        const auto swapIntoMainPlace = [&] {
            return config->swapOnSwitch && HasMainPlace(config->layout) &&
                   SwapIntoMainPlace(target, mainPlace);
        };
        // Without "Move cursor" the switch reads nothing of where the cursor is or what it maps to.
        if (!config->moveMouse) {
            RestoreIfMinimised(target);
            swapIntoMainPlace();
            ActivateWindow(target, method);
            return;
        }
        Point cursor;
        Os().GetCursorPos(cursor);
        const WindowHandle front = QueryForegroundWindow();
        ClientSize frontSize;
        if (front != 0) {
            Os().ScreenToClient(front, cursor);
            // Before a swap resizes it: the point is a point of the window as it is now.
            ReadClientSize(front, frontSize);
        }
        const CursorPoint point = ToCursorPoint(cursor);
        const bool targetMinimised = RestoreIfMinimised(target);
        const bool swapped = swapIntoMainPlace();
        // A minimised window has no place on the screen to map to (Windows parks it at -32000,
        // -32000), nor has a window on its way to the main place: either is mapped once the switch
        // has brought it there.
        const bool mapAfterwards = targetMinimised || swapped;
        std::optional<CursorPoint> destination;
        if (!mapAfterwards) {
            destination = MapCursor(front, frontSize, target, point);
        }

        ActivateWindow(target, method);

        // Read again after the switch on purpose: unticking the box meanwhile still counts.
        if (!GetSwitchConfig().moveMouse || (!mapAfterwards && !destination)) {
            return;
        }
        // A target that closed meanwhile leaves nothing for the cursor to go to.
        if (!Os().IsWindow(target) || IsFullScreenWindow(target)) {
            return;
        }
        if (swapped) {
            WaitForPlace(target, mainPlace);
        }
        if (mapAfterwards && !Os().IsIconic(target)) {
            destination = MapCursor(front, frontSize, target, point);
        }
        if (!destination) {
            return;
        }
        Os().SetCursorPos(destination->x, destination->y);
    } catch (...) {
    }
}

WindowHandle QueryForegroundWindow() {
    for (int attempt = 0; attempt < kForegroundTries; ++attempt) {
        if (const WindowHandle front = Os().GetForegroundWindow()) {
            return front;
        }
        Os().Sleep(kForegroundRetryMs);
    }
    return 0;
}

std::optional<CursorPoint> MapCursorToWindow(WindowHandle front, WindowHandle target, CursorPoint point) {
    ClientSize frontSize;
    if (front != 0) {
        ReadClientSize(front, frontSize);
    }
    return MapCursor(front, frontSize, target, point);
}

bool IsFullScreenWindow(WindowHandle window) {
    platform::MonitorInfo info;
    Os().GetMonitorInfoA(Os().MonitorFromWindow(window, os::MonitorDefaultToPrimary), info);
    Rect rect;
    Os().GetWindowRect(window, rect);
    return rect == info.monitor;
}
