// Carrying the cursor to the window just activated, on real windows and the real monitor.

#include <cstdlib>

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

SIZE ClientSize(const WatchedWindow& window) {
    RECT rect{};
    GetClientRect(Native(window), &rect);
    return SIZE{rect.right, rect.bottom};
}

// The outer rectangle at `left`, `top` of a window framed like `model` whose client area is
// `client`.
RECT FramedLike(const WatchedWindow& model, LONG left, LONG top, SIZE client) {
    const RECT outer = OuterRect(model);
    const SIZE inner = ClientSize(model);
    return RECT{left, top, left + client.cx + (outer.right - outer.left - inner.cx),
                top + client.cy + (outer.bottom - outer.top - inner.cy)};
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

    // Puts the cursor at a client point of `from` (by default `front`) and switches to `target`
    // the way a trigger does; returns where the cursor started.
    POINT SwitchWithCursorAt(POINT clientPoint, const WatchedWindow& target) {
        return SwitchWithCursorAt(front, clientPoint, target);
    }
    POINT SwitchWithCursorAt(const WatchedWindow& from, POINT clientPoint, const WatchedWindow& target) {
        EXPECT_TRUE(BringToFront(from.handle()));
        POINT start = clientPoint;
        ClientToScreen(Native(from), &start);
        EXPECT_TRUE(SettleCursorAt(start));
        RequestSwitching(target.handle(), kSwitchDelayMs);
        EXPECT_TRUE(WaitForForeground(target.handle(), 2s));
        EXPECT_TRUE(WaitForSwitchThreads());
        return start;
    }

    WatchedWindow front{"GxWindowClass", RECT{20, 40, 420, 340}};
};

TEST_F(CursorOnWin32Test, GoesToTheSameRelativeClientPointOfAWindowedTarget) {
    // Twice the client area of `front`, so the client point doubles.
    const SIZE frontClient = ClientSize(front);
    WatchedWindow target("GxWindowClass",
                         FramedLike(front, 460, 100, SIZE{2 * frontClient.cx, 2 * frontClient.cy}));
    ASSERT_EQ(ClientSize(target).cx, 2 * frontClient.cx);
    ASSERT_EQ(ClientSize(target).cy, 2 * frontClient.cy);

    SwitchWithCursorAt(POINT{120, 70}, target);

    POINT expected{240, 140};
    ClientToScreen(Native(target), &expected);
    const POINT cursor = CursorPositionAfterPumping();
    EXPECT_TRUE(cursor == expected) << "cursor at " << cursor.x << "," << cursor.y << ", expected "
                                    << expected.x << "," << expected.y;
}

// Scaled by the outer rectangles, the point drifted by the target's frame and title bar: a
// full-screen window's client area is all of it, a framed window's is not.
TEST_F(CursorOnWin32Test, CursorDriftsFromAFullScreenWindowToAFramedOne) {
    WatchedWindow fullScreen("GxWindowClass", PrimaryMonitor(), WS_POPUP);
    WatchedWindow target("GxWindowClass", FramedLike(front, 300, 200, SIZE{640, 512}));
    const SIZE from = ClientSize(fullScreen);
    const SIZE to = ClientSize(target);
    const POINT clientPoint{from.cx / 2, from.cy * 3 / 4};

    SwitchWithCursorAt(fullScreen, clientPoint, target);

    POINT expected{clientPoint.x * to.cx / from.cx, clientPoint.y * to.cy / from.cy};
    ClientToScreen(Native(target), &expected);
    const POINT cursor = CursorPositionAfterPumping();
    EXPECT_LE(std::abs(cursor.x - expected.x), 1) << "cursor at " << cursor.x << "," << cursor.y;
    EXPECT_LE(std::abs(cursor.y - expected.y), 1) << "expected " << expected.x << "," << expected.y;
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
