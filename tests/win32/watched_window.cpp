/*
 * Creates visible windows that count the injected input messages arriving at them. The constructor
 * registers the class on first use and passes the object itself to CreateWindowExA, from where
 * Procedure stores it with the window. Later messages find the object that way and add to the
 * counts that Received reads. The counts grow while the creating thread dispatches messages, so a
 * test has to pump before it asks.
 */
#include "watched_window.h"

#include <set>
#include <stdexcept>
#include <string>

#include "injected_input.h"

namespace {

void RegisterClassOnce(const char* className, HINSTANCE module, WNDPROC procedure) {
    static std::set<std::pair<std::string, HINSTANCE>> registered;
    // Class name and module together form the key, so one name may be registered once in each of
    // two modules.
    if (!registered.emplace(className, module).second) {
        return;
    }
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = module;
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.lpszClassName = className;
    if (RegisterClassA(&windowClass) == 0) {
        // The entry was made before the attempt; taking it out again lets a later window retry
        // instead of assuming the class exists.
        registered.erase({className, module});
        throw std::runtime_error(std::string("RegisterClassA failed for ") + className);
    }
}

bool IsInputMessage(UINT message) {
    return (message >= WM_KEYFIRST && message <= WM_KEYLAST) ||
           (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST);
}

}  // namespace

WatchedWindow::WatchedWindow(const char* className, RECT frame, DWORD style, HINSTANCE module) {
    RegisterClassOnce(className, module, Procedure);
    window_ = CreateWindowExA(0, className, "Tarnwhistle integration test", style | WS_VISIBLE, frame.left,
                              frame.top, frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                              module, this);
    if (window_ == nullptr) {
        throw std::runtime_error("CreateWindowExA failed");
    }
}

WatchedWindow::~WatchedWindow() {
    Destroy();
}

platform::WindowHandle WatchedWindow::handle() const {
    return reinterpret_cast<std::uintptr_t>(window_);
}

void WatchedWindow::Destroy() {
    if (window_ != nullptr) {
        DestroyWindow(window_);
        window_ = nullptr;
    }
}

int WatchedWindow::Received(UINT message) const {
    const auto found = received_.find(message);
    return found == received_.end() ? 0 : found->second;
}

LRESULT CALLBACK WatchedWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* creation = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        // Messages can arrive before WM_NCCREATE, and until this pointer is stored they find a
        // null object and go uncounted.
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
    }
    auto* self = reinterpret_cast<WatchedWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (self != nullptr && IsInputMessage(message) &&
        static_cast<ULONG_PTR>(GetMessageExtraInfo()) == kInjectedMarker) {
        ++self->received_[message];
    }
    // A bare Alt tap (the "Fast 3" method sends one) would otherwise enter the modal system-menu
    // loop and stop this thread from pumping.
    if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_KEYMENU) {
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
