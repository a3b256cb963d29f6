#include "switching/window_badges.h"

#include "engine_fixture.h"

using platform::WindowHandle;
using testing::ElementsAre;

namespace {

class WindowBadgesTest : public EngineTest {};

TEST_F(WindowBadgesTest, ASpotIsTheClientCornerOfAWindowOnTheScreen) {
    fake::Window& framed = desktop.AddWindow(0x10, "GxWindowClass", {100, 50, 916, 689});
    framed.clientOrigin = {108, 81};
    desktop.AddWindow(0x20, "GxWindowClass").minimised = true;
    desktop.AddWindow(0x30, "GxWindowClass").cloaked = true;
    desktop.AddWindow(0x40, "GxWindowClass").visible = false;
    std::vector<BadgeSpot> spots;
    for (const WindowHandle window : {0x10, 0x20, 0x30, 0x40, 0x50}) {
        spots.push_back(ReadBadgeSpot(window));
    }
    EXPECT_TRUE(spots[0].shown);
    EXPECT_EQ(spots[0].corner.x, 108);
    EXPECT_EQ(spots[0].corner.y, 81);
    for (std::size_t i = 1; i < spots.size(); ++i) {
        EXPECT_FALSE(spots[i].shown) << i;
    }
}

// The badge sits directly above its game window: under whatever covers the game.
TEST_F(WindowBadgesTest, TheBadgeIsStackedJustAboveItsWindowWithoutActivation) {
    desktop.AddWindow(0x10, "GxWindowClass");
    desktop.AddWindow(0xB1, "Badge");
    desktop.AddWindow(0x99, "ForeignWindowClass");
    desktop.SetForeground(0x10);  // the game comes in front, over its badge
    desktop.SetForeground(0x99);  // and another program over it
    PlaceBadge(0xB1, 0x10, {8, 31}, true, true);
    EXPECT_THAT(desktop.ZOrder(), ElementsAre(0x99, 0xB1, 0x10));
    EXPECT_EQ(desktop.Foreground(), 0x99u);
    EXPECT_EQ(desktop.WindowRect(0xB1).left, 8);

    desktop.SetForeground(0x10);
    PlaceBadge(0xB1, 0x10, {8, 31}, false, true);  // the game on top: the badge above it, not moved
    EXPECT_THAT(desktop.ZOrder(), ElementsAre(0xB1, 0x10, 0x99));
    desktop.ClearCalls();
    PlaceBadge(0xB1, 0x10, {9, 31}, true, true);  // already above it: only moved
    PlaceBadge(0xB1, 0x10, {9, 31}, false, true);  // where it belongs: not touched
    EXPECT_THAT(desktop.CallsTo({"SetWindowPos"}), ElementsAre("SetWindowPos(177, 0, 9, 31, 0, 0, 21)"));
}

}  // namespace
