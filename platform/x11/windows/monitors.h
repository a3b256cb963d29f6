#pragma once

// The monitors of the X screen (XRandR) and which one a window is on, decided the way
// MonitorFromWindow decides it.
//
// Threading model: none of its own; the caller keeps the connection to one thread at a time.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/platform.h"

// Xlib's own declaration, repeated so that this header stays free of Xlib's macros.
typedef struct _XDisplay Display;

namespace platform::x11 {

struct MonitorArea {
    Rect bounds;
    bool primary = false;
};

// The RandR monitors, or the whole screen as one primary monitor when RandR reports none.
std::vector<MonitorArea> ReadMonitors(Display* display);

inline constexpr std::size_t kNoMonitor = static_cast<std::size_t>(-1);

// The monitor that shares the largest area with `window`; when none does, what `flags` asks for
// (MONITOR_DEFAULTTONULL 0, MONITOR_DEFAULTTOPRIMARY 1, MONITOR_DEFAULTTONEAREST 2).
std::size_t ChooseMonitor(const std::vector<MonitorArea>& monitors, const Rect& window, std::uint32_t flags);

}  // namespace platform::x11
