// Carrying the cursor to the window just activated, on real windows and the real monitor.

#include "engine_on_win32_fixture.h"
#include "switching/switch_request.h"
#include "test_window.h"
#include "watched_window.h"

using namespace std::chrono_literals;

namespace {

HWND Native(const WatchedWindow& window) {
    return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(window.handle()));
}

RECT OuterRect(const WatchedWindow& window) {
    RECT rect{};
    GetWindowRect(Native(window), &rect);
    return rect;
}

RECT PrimaryMonitor() {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    GetMonitorInfoA(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &info);
    return info.rcMonitor;
}

// In Wine's virtual desktop a cursor move made by another thread shows here only once this thread
// has pumped its messages; a short pump also gives a wrong move the chance to show.
POINT CursorPositionAfterPumping() {
    PumpMessagesUntil([] { return false; }, 300ms);
    POINT point{};
    GetCursorPos(&point);
    return point;
}

bool operator==(const POINT& a, const POINT& b) {
    return a.x == b.x && a.y == b.y;
}

}  // namespace

class CursorOnWin32Test : public EngineOnWin32Test {
protected:
    CursorOnWin32Test() { PublishKeyList({}, SwitchMethod::Fast1, true); }

    // Puts the cursor at a client point of `front` and switches to `target` the way a
    // trigger does; returns where the cursor started.
    POINT SwitchWithCursorAt(POINT clientPoint, const WatchedWindow& target) {
        EXPECT_TRUE(BringToFront(front.handle()));
        POINT start = clientPoint;
        ClientToScreen(Native(front), &start);
        SetCursorPos(start.x, start.y);
        RequestSwitching(target.handle(), kSwitchDelayMs);
        EXPECT_TRUE(WaitForForeground(target.handle(), 2s));
        EXPECT_TRUE(WaitForSwitchThreads());
        return start;
    }

    WatchedWindow front{"GxWindowClass", RECT{20, 40, 420, 340}};
};

TEST_F(CursorOnWin32Test, GoesToTheSameRelativeClientPointOfAWindowedTarget) {
    // Twice the outer size of `front`, so the client point doubles.
    WatchedWindow target("GxWindowClass", RECT{460, 100, 1260, 700});
    const RECT frontRect = OuterRect(front);
    const RECT targetRect = OuterRect(target);
    ASSERT_EQ(targetRect.right - targetRect.left, 2 * (frontRect.right - frontRect.left));
    ASSERT_EQ(targetRect.bottom - targetRect.top, 2 * (frontRect.bottom - frontRect.top));

    SwitchWithCursorAt(POINT{120, 70}, target);

    POINT expected{240, 140};
    ClientToScreen(Native(target), &expected);
    const POINT cursor = CursorPositionAfterPumping();
    EXPECT_TRUE(cursor == expected) << "cursor at " << cursor.x << "," << cursor.y << ", expected "
                                    << expected.x << "," << expected.y;
}

TEST_F(CursorOnWin32Test, StaysPutForATargetThatCoversItsMonitorExactly) {
    const RECT monitor = PrimaryMonitor();
    WatchedWindow target("GxWindowClass", monitor, WS_POPUP);
    const RECT targetRect = OuterRect(target);
    ASSERT_TRUE(EqualRect(&targetRect, &monitor));

    const POINT start = SwitchWithCursorAt(POINT{120, 70}, target);

    const POINT cursor = CursorPositionAfterPumping();
    EXPECT_TRUE(cursor == start) << "cursor at " << cursor.x << "," << cursor.y << ", expected " << start.x
                                 << "," << start.y;
}
