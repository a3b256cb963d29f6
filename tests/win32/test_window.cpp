/*
 * Registers the game's window class and wraps one window of it, created in the constructor and
 * released by Destroy, which the destructor calls again without harm because the handle is nulled.
 */
#include "test_window.h"

#include <stdexcept>

namespace {

void RegisterGameWindowClassOnce() {
    // The static runs the registration once per process, since a second RegisterClassA of the same
    // name would fail. A failed first attempt stays 0, so later calls throw too.
    static const ATOM registered = [] {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = kGameWindowClass;
        return RegisterClassA(&windowClass);
    }();
    if (registered == 0) {
        throw std::runtime_error("RegisterClassA failed");
    }
}

}  // namespace

TestWindow::TestWindow(int x, int y, int width, int height) {
    RegisterGameWindowClassOnce();
    window_ = CreateWindowExA(0, kGameWindowClass, "Tarnwhistle test window", WS_OVERLAPPEDWINDOW, x, y,
                              width, height, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (window_ == nullptr) {
        throw std::runtime_error("CreateWindowExA failed");
    }
}

TestWindow::~TestWindow() {
    Destroy();
}

platform::WindowHandle TestWindow::handle() const {
    return reinterpret_cast<std::uintptr_t>(window_);
}

void TestWindow::Destroy() {
    if (window_ != nullptr) {
        DestroyWindow(window_);
        window_ = nullptr;
    }
}
