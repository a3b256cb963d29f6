/*
 * Checks the index ChooseMonitor returns for a window rectangle: the monitor it overlaps most or,
 * with no overlap, whatever the flag asks for.
 */
#include "platform/x11/windows/monitors.h"

#include <gtest/gtest.h>

namespace platform::x11 {
namespace {

constexpr std::uint32_t kDefaultToNull = 0;
constexpr std::uint32_t kDefaultToPrimary = 1;
constexpr std::uint32_t kDefaultToNearest = 2;

// Two side-by-side monitors, the right-hand one primary.
const std::vector<MonitorArea> kMonitors = {{{0, 0, 1920, 1080}, false}, {{1920, 0, 3200, 1024}, true}};

struct Case {
    const char* what;
    Rect window;
    std::uint32_t flags;
    // Index into kMonitors, or kNoMonitor.
    std::size_t expected;
};

TEST(ChooseMonitor, PicksLargestOverlapElseWhatTheFlagsAsk) {
    // Overlap outranks the flag: "mostly left" shares 920 columns with the left monitor and 80
    // with the primary, so it gets 0. "Below the right" lies 76 pixels under the right monitor,
    // but 80 across and 20 down from the left.
    const Case cases[] = {
        {"inside the left", {100, 100, 500, 400}, kDefaultToNull, 0},
        {"mostly right", {1800, 100, 2400, 400}, kDefaultToNull, 1},
        {"mostly left", {1000, 100, 2000, 400}, kDefaultToPrimary, 0},
        {"covers the left exactly", {0, 0, 1920, 1080}, kDefaultToNull, 0},
        {"off screen, no default", {5000, 0, 5100, 100}, kDefaultToNull, kNoMonitor},
        {"off screen, primary", {-500, 0, -100, 100}, kDefaultToPrimary, 1},
        {"off screen, nearest", {-500, 0, -100, 100}, kDefaultToNearest, 0},
        {"below the right, nearest", {2000, 1100, 2100, 1200}, kDefaultToNearest, 1},
        {"empty rectangle", {0, 0, 0, 0}, kDefaultToPrimary, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChooseMonitor(kMonitors, c.window, c.flags), c.expected) << c.what;
    }
}

TEST(ChooseMonitor, FirstStandsInWhenNoneIsPrimary) {
    const std::vector<MonitorArea> monitors = {{{0, 0, 800, 600}, false}, {{800, 0, 1600, 600}, false}};
    // The second monitor is closer, so 0 comes from list order, not distance.
    EXPECT_EQ(ChooseMonitor(monitors, {2000, 0, 2100, 100}, kDefaultToPrimary), 0u);
    // An empty list has no first monitor to fall back on.
    EXPECT_EQ(ChooseMonitor({}, {0, 0, 10, 10}, kDefaultToPrimary), kNoMonitor);
}

}  // namespace
}  // namespace platform::x11
