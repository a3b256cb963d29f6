#include "platform/win32/win_event_thread.h"

#include <future>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace win32 {
namespace {

constexpr UINT kSetHook = WM_APP;
constexpr UINT kUnhook = WM_APP + 1;

struct HookRequest {
    DWORD eventMin;
    DWORD eventMax;
    platform::WinEventProcedure procedure;
};

struct SetHook {
    HWINEVENTHOOK hook;
    platform::WinEventProcedure procedure;
};

// Event thread only: set, searched and removed there, as the hooks' procedures run there too.
std::vector<SetHook> g_setHooks;

void CALLBACK ForwardWinEvent(HWINEVENTHOOK hook, DWORD event, HWND window, LONG object, LONG child, DWORD,
                              DWORD) {
    for (const SetHook& set : g_setHooks) {
        if (set.hook == hook) {
            set.procedure(event, reinterpret_cast<std::uintptr_t>(window), object, child);
            return;
        }
    }
}

LRESULT CALLBACK EventWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case kSetHook: {
            const auto& request = *reinterpret_cast<const HookRequest*>(lParam);
            const HWINEVENTHOOK hook =
                ::SetWinEventHook(request.eventMin, request.eventMax, nullptr, ForwardWinEvent, 0, 0,
                                  WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS);
            if (hook != nullptr) {
                g_setHooks.push_back({hook, request.procedure});
            }
            return reinterpret_cast<LRESULT>(hook);
        }
        case kUnhook: {
            const auto hook = reinterpret_cast<HWINEVENTHOOK>(lParam);
            for (auto it = g_setHooks.begin(); it != g_setHooks.end(); ++it) {
                if (it->hook == hook) {
                    g_setHooks.erase(it);
                    return ::UnhookWinEvent(hook);
                }
            }
            return FALSE;
        }
        default:
            return ::DefWindowProcA(window, message, wParam, lParam);
    }
}

// A message-only window of the event thread: the requests are sent to it, so the sender waits
// for the answer while the system still hands the sender's own sent messages and hook calls to it.
HWND MakeEventWindow() {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = EventWindowProc;
    windowClass.hInstance = ::GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "TarnwhistleWinEvents";
    ::RegisterClassA(&windowClass);
    return ::CreateWindowExA(0, windowClass.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                             windowClass.hInstance, nullptr);
}

void ServeEvents(std::promise<HWND> started) {
    const HWND window = MakeEventWindow();
    started.set_value(window);
    if (window == nullptr) {
        return;
    }
    MSG message;
    while (::GetMessageA(&message, nullptr, 0, 0) > 0) {
        ::DispatchMessageA(&message);
    }
}

HWND StartEventThread() {
    std::promise<HWND> started;
    std::future<HWND> window = started.get_future();
    try {
        std::thread(ServeEvents, std::move(started)).detach();
    } catch (const std::system_error&) {
        return nullptr;
    }
    return window.get();
}

HWND EventWindow() {
    static const HWND window = StartEventThread();
    return window;
}

}  // namespace

HWINEVENTHOOK SetWinEventHookOnEventThread(DWORD eventMin, DWORD eventMax,
                                           platform::WinEventProcedure procedure) {
    const HWND window = EventWindow();
    if (window == nullptr || procedure == nullptr) {
        return nullptr;
    }
    HookRequest request{eventMin, eventMax, procedure};
    return reinterpret_cast<HWINEVENTHOOK>(
        ::SendMessageA(window, kSetHook, 0, reinterpret_cast<LPARAM>(&request)));
}

bool UnhookWinEventOnEventThread(HWINEVENTHOOK hook) {
    const HWND window = EventWindow();
    return window != nullptr && ::SendMessageA(window, kUnhook, 0, reinterpret_cast<LPARAM>(hook)) != FALSE;
}

}  // namespace win32
