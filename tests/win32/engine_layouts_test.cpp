// Layouts on real windows of stand-in clients, each in a process of its own as players run their
// clients: the moves are posted to the clients' threads and measured with GetWindowRect.

#include <gmock/gmock.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine_on_win32_fixture.h"
#include "platform/os_codes.h"
#include "stand_in_client.h"
#include "switching/game_windows.h"
#include "switching/switch_request.h"
#include "switching/window_arrangement.h"

namespace {

bool Overlap(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}
bool Inside(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}
bool Same(const RECT& a, const RECT& b) {
    return EqualRect(&a, &b) != FALSE;
}

class LayoutsOnWin32Test : public EngineOnWin32Test {
protected:
    LayoutsOnWin32Test() {
        for (StandInClient* client : {&first, &second, &third}) {
            EXPECT_TRUE(client->WaitUntilReady());
        }
    }
    ~LayoutsOnWin32Test() override { FollowArrangement({}, Layout::Leave, WindowOrder::ByHandle); }

    // Status ticks, with the clients' threads given time to carry out what was posted to them.
    static void Ticks(Layout layout, int count = 4) {
        for (int tick = 0; tick < count; ++tick) {
            FollowArrangement(CollectGameWindows(), layout, WindowOrder::ByHandle);
            PumpFor(std::chrono::milliseconds(150));
        }
    }
    static void PumpFor(std::chrono::milliseconds time) {
        const auto end = std::chrono::steady_clock::now() + time;
        while (std::chrono::steady_clock::now() < end) {
            MSG message;
            while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
                DispatchMessageA(&message);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    static RECT RectOf(platform::WindowHandle window) {
        RECT rect{};
        GetWindowRect(reinterpret_cast<HWND>(window), &rect);
        return rect;
    }
    static MONITORINFO Monitor() {
        MONITORINFO info{};
        info.cbSize = sizeof info;
        GetMonitorInfoA(MonitorFromWindow(nullptr, MONITOR_DEFAULTTOPRIMARY), &info);
        return info;
    }
    // Stacked on a screen without a task bar: each window takes the whole screen, and Wine makes
    // such a window a full-screen one of the X desktop, which the window manager may place a
    // pixel off (openbox: at y -1). Windows itself puts it where it was sent.
    static bool OnTheWholeWorkArea(const RECT& rect) {
        const MONITORINFO monitor = Monitor();
        if (Same(rect, monitor.rcWork)) {
            return true;
        }
        RECT shifted = rect;
        OffsetRect(&shifted, 0, monitor.rcWork.top - rect.top);
        return Same(monitor.rcWork, monitor.rcMonitor) && Same(shifted, monitor.rcWork) &&
               std::abs(rect.top - monitor.rcWork.top) <= 1;
    }

    StandInClient first{"Wow.exe", "1 1"};
    StandInClient second{"Wow.exe", "1 2"};
    StandInClient third{"WowClassic.exe", "1 3"};
};

TEST_F(LayoutsOnWin32Test, EachLayoutPlacesTheClientsInsideTheWorkAreaWithoutOverlap) {
    const GameWindowList windows = CollectGameWindows();
    ASSERT_EQ(windows.size(), 3u);
    const RECT work = Monitor().rcWork;
    for (const Layout layout : {Layout::MainAndRow, Layout::Grid, Layout::Stacked}) {
        SCOPED_TRACE(static_cast<int>(layout));
        Ticks(layout);
        for (std::size_t i = 0; i < windows.size(); ++i) {
            const RECT rect = RectOf(windows[i]);
            if (layout == Layout::Stacked) {
                EXPECT_TRUE(OnTheWholeWorkArea(rect)) << rect.left << "," << rect.top << " " << rect.right << ","
                                                      << rect.bottom;
                continue;
            }
            EXPECT_TRUE(Inside(rect, work)) << rect.left << "," << rect.top << " " << rect.right << "," << rect.bottom;
            for (std::size_t j = i + 1; j < windows.size(); ++j) {
                EXPECT_FALSE(Overlap(rect, RectOf(windows[j]))) << i << ", " << j;
            }
        }
        FollowArrangement(windows, Layout::Leave, WindowOrder::ByHandle);
    }
}

TEST_F(LayoutsOnWin32Test, TheSwitchedToClientTakesTheMainPlaceAndKeepsItsNumber) {
    const GameWindowList windows = CollectGameWindows();
    ASSERT_EQ(windows.size(), 3u);
    SwitchConfig config = GetSwitchConfig();
    config.layout = Layout::MainAndRow;
    config.swapOnSwitch = true;
    SetSwitchConfig(config);
    Ticks(Layout::MainAndRow);
    const RECT mainPlace = RectOf(windows[0]);
    const RECT firstRowPlace = RectOf(windows[1]);
    const RECT secondRowPlace = RectOf(windows[2]);
    PerformSwitch(windows[2], os().GetTickCount(), 0, SwitchMethod::Fast1);
    PumpFor(std::chrono::milliseconds(300));
    EXPECT_TRUE(Same(RectOf(windows[2]), mainPlace));
    // The row holds the others in their number order.
    EXPECT_TRUE(Same(RectOf(windows[0]), firstRowPlace));
    EXPECT_TRUE(Same(RectOf(windows[1]), secondRowPlace));
    EXPECT_EQ(NumberedGameWindows(WindowOrder::ByHandle), windows);
    SetSwitchConfig(SwitchConfig{});
}

}  // namespace
