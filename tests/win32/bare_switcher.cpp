// The floor for the switch latency under Wine or on Windows: the same algorithm as the program,
// written straight on Win32 with nothing else. A low-level hook sees a SPACE release (or a wheel
// notch) while a window of class "GxWindowClass" is in front, lists the game windows, takes the
// one after the window in front in handle order, and starts a thread that sleeps 50 ms and brings
// it to the front with the chosen method.
//
// Usage: bare_switcher [--method 0|1|2|4] [--wheel]
// Prints "ready", then "hold <ms>" for each event that asked for a switch: how long the hook
// procedure held it.

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

int g_method = 0;
bool g_wheel = false;

struct Request {
    HWND target;
    int method;
};

bool IsClass(HWND window, const char* name) {
    char buffer[1024] = {};
    GetClassNameA(window, buffer, sizeof buffer);
    return std::strcmp(buffer, name) == 0;
}

BOOL CALLBACK CollectGame(HWND window, LPARAM list) {
    char buffer[1024] = {};
    GetClassNameA(window, buffer, sizeof buffer);
    if (std::strcmp(buffer, "GxWindowClass") == 0 || std::strcmp(buffer, "GxWindowClassD3d") == 0 ||
        std::strcmp(buffer, "triuiScreen") == 0) {
        reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
    }
    return TRUE;
}

void SendAlt(DWORD flags) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = VK_MENU;
    input.ki.dwFlags = flags;
    SendInput(1, &input, sizeof input);
}

DWORD WINAPI Switch(void* parameter) {
    const Request request = *static_cast<Request*>(parameter);
    delete static_cast<Request*>(parameter);
    Sleep(50);
    switch (request.method) {
        case 0:
            for (int tries = 0; tries < 1000 && !SetForegroundWindow(request.target); ++tries) {
            }
            break;
        case 1:
            SwitchToThisWindow(request.target, TRUE);
            break;
        case 2:
            if (GetKeyState(VK_MENU) < 0) {
                SetForegroundWindow(request.target);
            } else {
                SendAlt(0);
                SetForegroundWindow(request.target);
                SendAlt(KEYEVENTF_KEYUP);
            }
            break;
        default: {
            const DWORD own = GetCurrentThreadId();
            const DWORD front = GetWindowThreadProcessId(GetForegroundWindow(), nullptr);
            AttachThreadInput(own, front, TRUE);
            BringWindowToTop(request.target);
            ShowWindow(request.target, SW_SHOW);
            AttachThreadInput(own, front, FALSE);
        }
    }
    return 0;
}

void SwitchToNext() {
    const HWND front = GetForegroundWindow();
    if (front == nullptr || !(IsClass(front, "GxWindowClass") || IsClass(front, "GxWindowClassD3d"))) {
        return;
    }
    std::vector<HWND> games;
    EnumWindows(CollectGame, reinterpret_cast<LPARAM>(&games));
    if (games.size() < 2) {
        return;
    }
    std::sort(games.begin(), games.end());
    const auto found = std::find(games.begin(), games.end(), front);
    const HWND next = found == games.end() || found + 1 == games.end() ? games.front() : *(found + 1);
    AllowSetForegroundWindow(GetCurrentProcessId());
    const HANDLE thread = CreateThread(nullptr, 0, Switch, new Request{next, g_method}, 0, nullptr);
    if (thread != nullptr) {
        CloseHandle(thread);
    }
}

void PrintHold(std::chrono::steady_clock::time_point start) {
    const std::chrono::duration<double, std::milli> held = std::chrono::steady_clock::now() - start;
    std::printf("hold %.4f\n", held.count());
    std::fflush(stdout);
}

// Switches on a trigger, passes the event on, and only then reports how long it was held.
LRESULT ObserveAndPassOn(bool trigger, int code, WPARAM kind, LPARAM record) {
    const auto start = std::chrono::steady_clock::now();
    if (trigger) {
        SwitchToNext();
    }
    const LRESULT result = CallNextHookEx(nullptr, code, kind, record);
    if (trigger) {
        PrintHold(start);
    }
    return result;
}

LRESULT CALLBACK KeyboardHook(int code, WPARAM kind, LPARAM record) {
    const bool trigger = code >= 0 && !g_wheel && (kind == WM_KEYUP || kind == WM_SYSKEYUP) &&
                         reinterpret_cast<const KBDLLHOOKSTRUCT*>(record)->vkCode == VK_SPACE;
    return ObserveAndPassOn(trigger, code, kind, record);
}

LRESULT CALLBACK MouseHook(int code, WPARAM kind, LPARAM record) {
    return ObserveAndPassOn(code >= 0 && g_wheel && kind == WM_MOUSEWHEEL, code, kind, record);
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--method") == 0 && i + 1 < argc) {
            g_method = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--wheel") == 0) {
            g_wheel = true;
        }
    }
    SetWindowsHookExA(WH_KEYBOARD_LL, KeyboardHook, nullptr, 0);
    SetWindowsHookExA(WH_MOUSE_LL, MouseHook, nullptr, 0);
    std::printf("ready\n");
    std::fflush(stdout);
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        DispatchMessageA(&message);
    }
    return 0;
}
