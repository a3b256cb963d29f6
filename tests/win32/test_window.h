#pragma once

// Real top-level windows of the game client's class, for tests that need the system to know them.

#include <windows.h>

#include <chrono>

#include "platform/platform.h"

inline constexpr char kGameWindowClass[] = "GxWindowClass";

// A hidden top-level window of kGameWindowClass, owned by the creating thread and destroyed with
// this object unless the test destroyed it first.
class TestWindow {
public:
    TestWindow(int x, int y, int width, int height);
    ~TestWindow();
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;

    platform::WindowHandle handle() const;
    void Destroy();

private:
    HWND window_ = nullptr;
};

// Dispatches this thread's messages until `done` holds or `timeout` has passed; low-level hook
// procedures run only in here.
template <typename Predicate>
bool PumpMessagesUntil(Predicate done, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
    return true;
}
