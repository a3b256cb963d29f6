// The game window list on real top-level windows.

#include <algorithm>

#include "engine_on_win32_fixture.h"
#include "switching/game_windows.h"
#include "watched_window.h"

using GameWindowListOnWin32Test = EngineOnWin32Test;

TEST_F(GameWindowListOnWin32Test, HoldsExactlyTheGameWindowsInAscendingHandleOrder) {
    // Created so that neither creation nor Z order is the handle order of the game windows alone.
    WatchedWindow d3d("GxWindowClassD3d", Slot(0));
    WatchedWindow foreign("TarnwhistleForeignWindow", Slot(1));
    WatchedWindow gx("GxWindowClass", Slot(2));
    // Another module, so that the system keeps it apart from "GxWindowClass".
    WatchedWindow lowerCase("gxwindowclass", Slot(3), WS_OVERLAPPEDWINDOW, GetModuleHandleA("kernel32.dll"));
    WatchedWindow longer("GxWindowClassD3d11", Slot(4));
    WatchedWindow triui("triuiScreen", Slot(5));
    WatchedWindow secondGx("GxWindowClass", Slot(6));

    GameWindowList expected{d3d.handle(), gx.handle(), triui.handle(), secondGx.handle()};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(CollectGameWindows(), expected);

    char name[32] = {};
    ASSERT_GT(GetClassNameA(reinterpret_cast<HWND>(lowerCase.handle()), name, sizeof name), 0);
    EXPECT_STREQ(name, "gxwindowclass");
}
