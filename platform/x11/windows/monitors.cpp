/*
 * Lists the monitors of the X screen as rectangles in root coordinates and picks the one a window
 * belongs to. The choice goes by the largest shared area first and turns to the caller's flags
 * only when no monitor shares any. Both the area and the distance search run through the same
 * scoring loop.
 */
#include "platform/x11/windows/monitors.h"

#include <X11/extensions/Xrandr.h>

#include <algorithm>

namespace platform::x11 {
namespace {

constexpr std::uint32_t kDefaultToPrimary = 1;
constexpr std::uint32_t kDefaultToNearest = 2;

// Edges that merely touch give 0. Both sides must be positive before multiplying, or two negative
// ones would pass for an area. A monitor spanning x 0 to 1920 and a window spanning 1800 to 2000
// share a width of 120.
std::int64_t OverlapArea(const Rect& a, const Rect& b) {
    const std::int64_t width = std::min(a.right, b.right) - std::max(a.left, b.left);
    const std::int64_t height = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    return width > 0 && height > 0 ? width * height : 0;
}

// An axis on which the rectangles overlap or touch adds 0. The 64-bit type keeps the squares from
// overflowing an int.
std::int64_t SquaredGap(const Rect& a, const Rect& b) {
    const std::int64_t dx = std::max({0, a.left - b.right, b.left - a.right});
    const std::int64_t dy = std::max({0, a.top - b.bottom, b.top - a.bottom});
    return dx * dx + dy * dy;
}

// The index of the monitor with the greatest score; kNoMonitor when no score is above `floor`.
template <typename Score>
std::size_t Best(const std::vector<MonitorArea>& monitors, std::int64_t floor, Score score) {
    std::size_t best = kNoMonitor;
    std::int64_t bestScore = floor;
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        const std::int64_t value = score(monitors[i]);
        // The strict comparison lets the earlier monitor win a tie and leaves out a score equal to
        // the floor.
        if (value > bestScore) {
            best = i;
            bestScore = value;
        }
    }
    return best;
}

}  // namespace

std::vector<MonitorArea> ReadMonitors(Display* display) {
    std::vector<MonitorArea> result;
    int count = 0;
    // True asks for active monitors only.
    XRRMonitorInfo* monitors = XRRGetMonitors(display, DefaultRootWindow(display), True, &count);
    for (int i = 0; i < count; ++i) {
        const XRRMonitorInfo& monitor = monitors[i];
        result.push_back({{monitor.x, monitor.y, monitor.x + monitor.width, monitor.y + monitor.height},
                          monitor.primary != 0});
    }
    if (monitors != nullptr) {
        XRRFreeMonitors(monitors);
    }
    if (result.empty()) {
        const int screen = DefaultScreen(display);
        result.push_back({{0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen)}, true});
    }
    return result;
}

std::size_t ChooseMonitor(const std::vector<MonitorArea>& monitors, const Rect& window, std::uint32_t flags) {
    const std::size_t overlapping =
        Best(monitors, 0, [&](const MonitorArea& m) { return OverlapArea(m.bounds, window); });
    if (overlapping != kNoMonitor) {
        return overlapping;
    }
    if (flags == kDefaultToNearest) {
        // Negated, the smallest gap scores highest: gaps of 100 and 2020 pixels give -10000 and
        // -4080400, so the first wins. The floor lies below each of these scores, so only an empty
        // list yields kNoMonitor.
        return Best(monitors, INT64_MIN, [&](const MonitorArea& m) { return -SquaredGap(m.bounds, window); });
    }
    if (flags == kDefaultToPrimary) {
        // RandR may name no primary monitor; the first one stands in for it then.
        const auto primary =
            std::find_if(monitors.begin(), monitors.end(), [](const MonitorArea& m) { return m.primary; });
        return primary != monitors.end() ? static_cast<std::size_t>(primary - monitors.begin())
                                         : (monitors.empty() ? kNoMonitor : 0);
    }
    return kNoMonitor;
}

}  // namespace platform::x11
