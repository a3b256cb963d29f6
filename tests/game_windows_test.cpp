#include "switching/game_windows.h"

#include "engine_fixture.h"
#include "switching/higher_rights.h"

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

using GameWindowsTest = EngineTest;

TEST_F(GameWindowsTest, NoGameWindowGivesAnEmptyList) {
    desktop.AddWindow(0x99, "ForeignWindowClass");
    EXPECT_THAT(CollectGameWindows(), IsEmpty());
}

TEST_F(GameWindowsTest, ListIsInHandleOrderNotEnumerationOrder) {
    AddThreeGameWindowsAndOneForeign();
    EXPECT_THAT(CollectGameWindows(), ElementsAre(0x10, 0x20, 0x30));
}

TEST_F(GameWindowsTest, HandlesCompareAsUnsignedSixtyFourBitValues) {
    desktop.AddWindow(0xFFFF'FFFF'0000'0001, "GxWindowClass");
    desktop.AddWindow(0x7FFF'FFFF'FFFF'FFFF, "GxWindowClass");
    desktop.AddWindow(0x8000'0000'0000'0000, "GxWindowClass");
    EXPECT_THAT(CollectGameWindows(),
                ElementsAre(0x7FFF'FFFF'FFFF'FFFF, 0x8000'0000'0000'0000, 0xFFFF'FFFF'0000'0001));
}

TEST_F(GameWindowsTest, OnlyTheExactClassNamesAreGameWindows) {
    desktop.AddWindow(0x01, "GxWindowClass");
    desktop.AddWindow(0x02, "GxWindowClassD3d");
    desktop.AddWindow(0x03, "triuiScreen");
    desktop.AddWindow(0x04, "gxwindowclass");
    desktop.AddWindow(0x05, "GxWindowClassD3d9");
    desktop.AddWindow(0x06, "GxWindow");
    desktop.AddWindow(0x07, "TriuiScreen");
    desktop.AddWindow(0x08, "");
    EXPECT_THAT(CollectGameWindows(), ElementsAre(0x01, 0x02, 0x03));
    EXPECT_TRUE(IsGxWindow(0x02));
    EXPECT_FALSE(IsGxWindow(0x03));
    EXPECT_TRUE(IsTriuiWindow(0x03));
    EXPECT_FALSE(IsGameWindow(0x77));  // no such window: its class cannot be read
}

TEST_F(GameWindowsTest, TriuiWindowTakesItsPlaceByHandle) {
    desktop.AddWindow(0x30, "GxWindowClass");
    desktop.AddWindow(0x20, "triuiScreen");
    desktop.AddWindow(0x10, "GxWindowClassD3d");
    EXPECT_THAT(CollectGameWindows(), ElementsAre(0x10, 0x20, 0x30));
}

TEST_F(GameWindowsTest, ByPlaceIsReadingOrderWithTiesByLeftEdgeThenHandle) {
    // Handle order 0x10..0x60 is deliberately unlike the order on the screen.
    desktop.AddWindow(0x10, "GxWindowClass", {640, 400, 1280, 800});   // bottom right
    desktop.AddWindow(0x20, "GxWindowClass", {0, 400, 640, 800});      // bottom left
    desktop.AddWindow(0x30, "GxWindowClass", {640, 0, 1280, 400});     // top right
    desktop.AddWindow(0x40, "triuiScreen", {0, 0, 640, 400});          // top left
    desktop.AddWindow(0x60, "GxWindowClass", {-1920, 0, -1280, 400});  // a monitor to the left
    desktop.AddWindow(0x50, "GxWindowClass", {-1920, 0, -1280, 400});  // on the same spot
    desktop.AddWindow(0x05, "ForeignWindowClass", {-5000, -5000, 0, 0});
    EXPECT_THAT(CollectGameWindows(WindowOrder::ByPlace), ElementsAre(0x50, 0x60, 0x40, 0x30, 0x20, 0x10));
    EXPECT_EQ(desktop.CountCalls("GetWindowPlace"), 6u);  // one per game window, none for others
    EXPECT_THAT(CollectGameWindows(WindowOrder::ByHandle), ElementsAre(0x10, 0x20, 0x30, 0x40, 0x50, 0x60));
    EXPECT_EQ(desktop.CountCalls("GetWindowPlace"), 6u);
}

TEST_F(GameWindowsTest, ByPlaceAMinimisedWindowKeepsTheNumberOfThePlaceItComesBackTo) {
    fake::Window* const windows[] = {&desktop.AddWindow(0x10, "GxWindowClass", {640, 0, 1280, 400}),
                                     &desktop.AddWindow(0x20, "GxWindowClass", {0, 400, 640, 800}),
                                     &desktop.AddWindow(0x30, "GxWindowClass", {0, 0, 640, 400})};
    const GameWindowList inView = CollectGameWindows(WindowOrder::ByPlace);
    ASSERT_THAT(inView, ElementsAre(0x30, 0x10, 0x20));
    for (fake::Window* window : windows) {
        window->minimised = true;
        EXPECT_EQ(CollectGameWindows(WindowOrder::ByPlace), inView)
            << "window " << window->handle << " minimised";
        window->minimised = false;
    }
}

// Hand-placed windows are rarely on one line to the pixel: compared by their top edges, a row whose
// windows differ by a pixel or two was read right to left.
TEST_F(GameWindowsTest, ByPlaceARowAFewPixelsUnevenReadsLeftToRight) {
    desktop.AddWindow(0x10, "GxWindowClass", {1280, 1, 1920, 481});
    desktop.AddWindow(0x20, "GxWindowClass", {640, 0, 1280, 480});
    desktop.AddWindow(0x30, "GxWindowClass", {0, 2, 640, 482});
    desktop.AddWindow(0x40, "GxWindowClass", {0, 479, 640, 959});  // the next row, overlapping by 3
    EXPECT_THAT(CollectGameWindows(WindowOrder::ByPlace), ElementsAre(0x30, 0x20, 0x10, 0x40));
}

// A maximised window's rectangle spills past its monitor by the frame's invisible border (8 px at
// 100 %); minimised, its place is the bare work area. Compared by top edge, the window beside it,
// a few pixels higher on a monitor of its own, took number 1 while the first was minimised.
TEST_F(GameWindowsTest, ByPlaceMinimisingAMaximisedWindowRenumbersNothing) {
    fake::Window& maximised = desktop.AddWindow(0x10, "GxWindowClass", {-8, -8, 1928, 1048});
    desktop.AddWindow(0x20, "GxWindowClass", {1920, -4, 2560, 476});
    desktop.AddWindow(0x30, "GxWindowClass", {1920, 476, 2560, 956});
    const GameWindowList inView = CollectGameWindows(WindowOrder::ByPlace);
    maximised.minimised = true;
    maximised.rect = {0, 0, 1920, 1040};  // the place it comes back to, as Windows reports it
    EXPECT_EQ(CollectGameWindows(WindowOrder::ByPlace), inView);
}

// A full-screen client's top edge is the screen's: compared by top edge it was always number 1.
TEST_F(GameWindowsTest, ByPlaceAFullScreenClientTakesItsPlaceLikeAnyOther) {
    desktop.AddWindow(0x10, "GxWindowClass", {1920, 0, 3840, 1080});  // full screen, right monitor
    desktop.AddWindow(0x20, "GxWindowClass", {0, 100, 640, 500});      // left monitor, upper half
    desktop.AddWindow(0x30, "GxWindowClass", {0, 600, 640, 1000});     // left monitor, lower half
    EXPECT_THAT(CollectGameWindows(WindowOrder::ByPlace), ElementsAre(0x20, 0x10, 0x30));
}

TEST_F(GameWindowsTest, ByPlaceAWindowGoneBeforeItsRectangleIsReadComesLast) {
    desktop.AddWindow(0x10, "GxWindowClass", {0, 500, 800, 1100});
    desktop.AddWindow(0x20, "GxWindowClass", {0, 0, 800, 600});
    desktop.AddWindow(0x30, "GxWindowClass", {0, 0, 800, 600});
    desktop.RemoveWindowBefore(0x20, "GetWindowPlace");
    EXPECT_THAT(CollectGameWindows(WindowOrder::ByPlace), ElementsAre(0x30, 0x10, 0x20));
}

TEST_F(GameWindowsTest, ClassNameIsReadOnceIntoAZeroFilledBufferOfOneKilobyte) {
    desktop.AddWindow(0x10, std::string(2000, 'x'));
    EXPECT_FALSE(IsGameWindow(0x10));
    EXPECT_FALSE(IsGxWindow(0x10));
    EXPECT_THAT(desktop.CallsTo({"GetClassNameA"}), ElementsAre("GetClassNameA(16)", "GetClassNameA(16)"));
}

TEST_F(GameWindowsTest, WindowsWithHigherRightsAreCountedAndAWindowGoneMeanwhileIsNot) {
    AddThreeGameWindowsAndOneForeign();
    desktop.AddWindow(0x20, "GxWindowClass").higherIntegrity = true;
    desktop.AddWindow(0x30, "GxWindowClass").higherIntegrity = true;
    const GameWindowList windows = CollectGameWindows();
    EXPECT_EQ(CountWindowsWithHigherRights(windows), 2u);
    desktop.RemoveWindow(0x30);
    EXPECT_EQ(CountWindowsWithHigherRights(windows), 1u);
    EXPECT_EQ(CountWindowsWithHigherRights({}), 0u);
}

}  // namespace
