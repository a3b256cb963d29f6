#pragma once

// Real top-level windows of any class that count the test's injected input reaching them: the
// proof that the hooks observe without taking anything away from the window in front.

#include <windows.h>

#include <map>

#include "platform/platform.h"

class WatchedWindow {
public:
    // A visible window of `style` whose outer rectangle is `frame`. Class names are unique per module
    // regardless of case, so a name that differs from another only in case needs a module of its own.
    WatchedWindow(const char* className, RECT frame, DWORD style = WS_OVERLAPPEDWINDOW,
                  HINSTANCE module = GetModuleHandleA(nullptr));
    ~WatchedWindow();
    WatchedWindow(const WatchedWindow&) = delete;
    WatchedWindow& operator=(const WatchedWindow&) = delete;

    platform::WindowHandle handle() const;
    void Destroy();

    // How many messages of this kind, carrying the injection marker, the window has received.
    int Received(UINT message) const;

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND window_ = nullptr;
    std::map<UINT, int> received_;
};
