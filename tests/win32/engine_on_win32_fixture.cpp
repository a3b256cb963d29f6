#include "engine_on_win32_fixture.h"

#include "input/hooks.h"
#include "test_window.h"

using namespace std::chrono_literals;

namespace {

HWND Native(platform::WindowHandle window) {
    return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(window));
}

}  // namespace

EngineOnWin32Test::EngineOnWin32Test() {
    platform::InstallPlatform(&os());
    os().Reset();
    SetSwitchConfig(SwitchConfig{});
}

EngineOnWin32Test::~EngineOnWin32Test() {
    RemoveHooks();
    // A switch thread still in flight would move the foreground under the next test.
    EXPECT_TRUE(WaitForSwitchThreads());
    SetSwitchConfig(SwitchConfig{});
}

RecordingPlatform& EngineOnWin32Test::os() {
    static RecordingPlatform& instance = *new RecordingPlatform();
    return instance;
}

RECT EngineOnWin32Test::Slot(int index) {
    const LONG left = 20 + (index % 3) * 420;
    const LONG top = 40 + (index / 3) * 340;
    return RECT{left, top, left + 400, top + 300};
}

void EngineOnWin32Test::PublishKeyList(const std::vector<std::int32_t>& codes, SwitchMethod method,
                                       bool moveMouse) {
    SwitchConfig config;
    for (std::int32_t code : codes) {
        config.switchKeys.push_back(KeyBinding{code, {}, false});
    }
    config.switchMethod = method;
    config.moveMouse = moveMouse;
    SetSwitchConfig(config);
}

// Under a window manager the focus of a newly mapped window arrives in the manager's own time, and
// Wine then moves the foreground to it, possibly after the test has chosen another window.
void EngineOnWin32Test::WaitForDesktopToSettle() {
    constexpr auto kQuiet = 200ms;
    platform::WindowHandle front = os().GetForegroundWindow();
    auto quietSince = std::chrono::steady_clock::now();
    PumpMessagesUntil(
        [&] {
            const platform::WindowHandle now = os().GetForegroundWindow();
            if (now != front) {
                front = now;
                quietSince = std::chrono::steady_clock::now();
            }
            return std::chrono::steady_clock::now() - quietSince >= kQuiet;
        },
        2s);
}

testing::AssertionResult EngineOnWin32Test::BringToFront(platform::WindowHandle window) {
    WaitForDesktopToSettle();
    SetForegroundWindow(Native(window));
    return WaitForForeground(window, 2s);
}

testing::AssertionResult EngineOnWin32Test::WaitForForeground(platform::WindowHandle window,
                                                              std::chrono::milliseconds timeout) {
    // The windows belong to this thread, so their activation is carried out by its message loop.
    if (PumpMessagesUntil([window] { return os().GetForegroundWindow() == window; }, timeout)) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "window " << window << " not in front after " << timeout.count()
                                       << " ms; in front: " << os().GetForegroundWindow();
}

testing::AssertionResult EngineOnWin32Test::WaitForSwitchThreads() {
    if (PumpMessagesUntil([] { return os().switchThreadsFinished() == os().switchThreadsStarted(); }, 5s)) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure()
           << os().switchThreadsStarted() - os().switchThreadsFinished() << " switch thread(s) still running";
}

// Under Wine the pointer events that creating and raising windows caused are still on their way for
// a moment after SetCursorPos:
// - A crossing event that carries the pointer's earlier position (the middle of a window where an
//   earlier test put it, or the middle of the screen on a fresh virtual desktop), handled by the
//   thread that owns its window (the virtual desktop's among them), puts Wine's cursor back there
//   until the warp's own events arrive. A switch that reads the cursor in that moment measures from
//   the old place.
// - Each crossing event comes with the X server's key map, and Wine sets its modifier keys back to
//   it. The X server never saw the presses that SendInput made, so a Shift injected just before
//   is released again, and a chord typed in that moment has lost its modifier.
// 300 ms at the same place include a reading of the X pointer itself, which Wine makes when its
// own idea of the cursor has not changed for 100 ms.
testing::AssertionResult EngineOnWin32Test::SettleCursorAt(POINT point) {
    using Clock = std::chrono::steady_clock;
    SetCursorPos(point.x, point.y);
    Clock::time_point stillSince = Clock::now();
    POINT now{};
    const bool settled = PumpMessagesUntil(
        [&] {
            GetCursorPos(&now);
            if (now.x != point.x || now.y != point.y) {
                SetCursorPos(point.x, point.y);
                stillSince = Clock::now();
            }
            return Clock::now() - stillSince >= 300ms;
        },
        3s);
    if (settled) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure()
           << "cursor at " << now.x << "," << now.y << " instead of " << point.x << "," << point.y;
}

testing::AssertionResult EngineOnWin32Test::PutCursorInto(platform::WindowHandle window) {
    RECT client;
    GetClientRect(Native(window), &client);
    POINT middle{client.right / 2, client.bottom / 2};
    ClientToScreen(Native(window), &middle);
    return SettleCursorAt(middle);
}
