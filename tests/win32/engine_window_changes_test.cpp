// The watch of other programs' windows on real windows of stand-in clients, each in a process of
// its own (the system tells nothing of this process's own windows), with the test thread, which
// serves the low-level hooks, not pumping: the system's window events must reach the watch
// without it.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <iostream>
#include <thread>

#include "engine_on_win32_fixture.h"
#include "platform/os_codes.h"
#include "stand_in_client.h"
#include "switching/window_changes.h"

using namespace std::chrono_literals;

namespace {

// Sleeps, without looking at this thread's messages, until `told` holds; false after 5 s.
template <typename Predicate>
bool WaitWithoutPumping(Predicate told) {
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!told()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

class WindowChangesOnWin32Test : public EngineOnWin32Test {
protected:
    ~WindowChangesOnWin32Test() override { WatchWindowChanges(false); }
};

TEST_F(WindowChangesOnWin32Test, TheWatchSeesAClientsMoveMinimiseAndRestoreOrSaysItCannot) {
    StandInClient client{"Wow.exe", "1 1"};
    ASSERT_TRUE(client.WaitUntilReady());
    const auto window = reinterpret_cast<HWND>(client.Reported("window 1"));
    ASSERT_NE(window, nullptr);
    if (!WatchWindowChanges(true)) {
        // Under Wine, which reports none of these events: the layout and the badges then ask.
        std::cout << "[ note     ] the system reports no window changes: the watch is off\n";
        return;
    }
    RECT rect{};
    GetWindowRect(window, &rect);

    std::uint32_t before = WindowChangeCount();
    SetWindowPos(window, nullptr, rect.left + 40, rect.top + 30, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_ASYNCWINDOWPOS);
    EXPECT_TRUE(WaitWithoutPumping([&] { return WindowChangeCount() != before; })) << "moved";
    for (const int command : {SW_MINIMIZE, SW_RESTORE}) {
        before = WindowChangeCount();
        ShowWindowAsync(window, command);
        EXPECT_TRUE(WaitWithoutPumping([&] { return WindowChangeCount() != before; }))
            << "show command " << command;
    }
}

std::atomic<platform::ThreadId> g_procedureThread{0};

void RecordProcedureThread(std::uint32_t, platform::WindowHandle, std::int32_t, std::int32_t) noexcept {
    g_procedureThread.store(GetCurrentThreadId());
}

// A window's creation: the one event that Wine reports too.
TEST_F(WindowChangesOnWin32Test, WinEventProceduresRunOnAThreadOtherThanTheCallersWithoutItPumping) {
    g_procedureThread.store(0);
    const platform::HookHandle hook =
        os().SetWinEventHook(EVENT_OBJECT_CREATE, EVENT_OBJECT_CREATE, RecordProcedureThread);
    ASSERT_NE(hook, 0u);
    // Started only now: its windows are created while the hook is set.
    StandInClient client{"Wow.exe", "1 1"};
    EXPECT_TRUE(WaitWithoutPumping([] { return g_procedureThread.load() != 0; }));
    EXPECT_TRUE(os().UnhookWinEvent(hook));
    EXPECT_FALSE(os().UnhookWinEvent(hook));

    EXPECT_NE(g_procedureThread.load(), 0u);
    EXPECT_NE(g_procedureThread.load(), GetCurrentThreadId());
    EXPECT_TRUE(client.WaitUntilReady());
}

}  // namespace
