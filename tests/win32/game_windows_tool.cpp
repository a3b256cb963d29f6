// Stand-in game clients for the program's end-to-end tests under Wine or on Windows: opens
// top-level windows of the game's class, titled "Game 1", "Game 2", ..., and reports on standard
// output which of them Windows activates and which key messages each has received. Under Wine,
// X11 sees the windows under the executable's name: run it as Wow.exe and the like to stand in
// for the game's clients as a Linux player runs them.
//   win32_game_windows [--class NAME] [--helpers] [--resize-after SECONDS] [count [first]]
//       (default 3 windows of class "GxWindowClass", numbered from 1)
//
// --class names the windows' class: today's client registers "waApplication Window". --helpers
// also opens the windows that a game's process has besides its main windows, none of which the
// taskbar shows: a hidden helper window, a dialog owned by the first window and a tool window.
// --resize-after does what a real client does once it has loaded, long after its window opened:
// SECONDS after the start it sizes each of its windows to the resolution of its own settings,
// 1280x720, where they are, and reports "resized N" for each.
//
// Output lines: "window N HANDLE" for each window (the handle in hex, which orders the game's
// windows), "helper HANDLE", "dialog HANDLE" and "tool HANDLE" with --helpers, then "ready"; later "active N MICROSECONDS" when window N becomes the active one (the
// time by the performance counter), and
// "keys N TOTAL VK" after each key message that window N has received: the count so far and the
// message's virtual-key code in hex.

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr char kHelperWindowClass[] = "TarnwhistleStandInHelper";

std::vector<int> g_keyMessages;  // per window, indexed by its number - first
int g_firstNumber = 1;
int g_openWindows = 0;
constexpr UINT_PTR kResizeTimer = 1;

template <typename... Numbers>
void Report(const char* format, Numbers... numbers) {
    std::printf(format, numbers...);
    std::fflush(stdout);  // the test reads the file while this program runs
}

// The performance counter: under Wine the host's raw monotonic clock, which a Linux tool can read
// too, so it can time how long after its input a window was activated.
double MicrosecondsNow() {
    LARGE_INTEGER count;
    LARGE_INTEGER frequency;
    QueryPerformanceCounter(&count);
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(count.QuadPart) * 1e6 / static_cast<double>(frequency.QuadPart);
}

int WindowNumber(HWND window) {
    return static_cast<int>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

LRESULT CALLBACK GameWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE: {
            const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
            SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
            return 0;
        }
        case WM_ACTIVATE:
            if (LOWORD(wParam) != WA_INACTIVE) {
                Report("active %d %.1f\n", WindowNumber(window), MicrosecondsNow());
            }
            return 0;
        case WM_KEYDOWN:
        case WM_KEYUP:
        case WM_SYSKEYDOWN:
        case WM_SYSKEYUP: {
            const int number = WindowNumber(window);
            Report("keys %d %d 0x%02x\n", number, ++g_keyMessages[number - g_firstNumber],
                   static_cast<unsigned>(wParam));
            return 0;
        }
        case WM_TIMER:
            if (wParam == kResizeTimer) {
                KillTimer(window, kResizeTimer);
                SetWindowPos(window, nullptr, 0, 0, 1280, 720, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
                Report("resized %d\n", WindowNumber(window));
            }
            return 0;
        case WM_SYSCOMMAND:
            // A game has no window menu: a bare Alt tap must not start the menu loop, which would
            // swallow the next keys.
            if ((wParam & 0xFFF0) == SC_KEYMENU) {
                return 0;
            }
            break;
        case WM_DESTROY:
            if (--g_openWindows == 0) {
                PostQuitMessage(0);
            }
            return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

bool Register(const char* className, WNDPROC procedure) {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = className;
    if (RegisterClassA(&windowClass) == 0) {
        std::fprintf(stderr, "RegisterClassA(%s) failed: %lu\n", className, GetLastError());
        return false;
    }
    return true;
}

// The windows besides the main ones, beside the first window; false when one cannot be made.
bool OpenHelperWindows(HWND first) {
    const struct {
        const char* name;
        DWORD exStyle;
        DWORD style;
        HWND owner;
    } helpers[] = {
        {"helper", 0, WS_OVERLAPPEDWINDOW, nullptr},
        {"dialog", 0, WS_OVERLAPPEDWINDOW | WS_VISIBLE, first},
        {"tool", WS_EX_TOOLWINDOW, WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr},
    };
    int row = 0;
    for (const auto& helper : helpers) {
        HWND window = CreateWindowExA(helper.exStyle, kHelperWindowClass, helper.name, helper.style, 760,
                                      40 + row++ * 120, 200, 100, helper.owner, nullptr, GetModuleHandleA(nullptr),
                                      nullptr);
        if (window == nullptr) {
            std::fprintf(stderr, "CreateWindowExA(%s) failed: %lu\n", helper.name, GetLastError());
            return false;
        }
        Report("%s 0x%llx\n", helper.name, static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(window)));
    }
    return true;
}

}  // namespace

int main(int argc, char* argv[]) {
    // Plain line feeds: the test reads the lines with Unix tools.
    _setmode(_fileno(stdout), _O_BINARY);
    const char* gameWindowClass = "GxWindowClass";
    bool helpers = false;
    int resizeAfterSeconds = 0;
    int argument = 1;
    for (; argument < argc && argv[argument][0] == '-'; ++argument) {
        if (std::strcmp(argv[argument], "--class") == 0 && argument + 1 < argc) {
            gameWindowClass = argv[++argument];
        } else if (std::strcmp(argv[argument], "--helpers") == 0) {
            helpers = true;
        } else if (std::strcmp(argv[argument], "--resize-after") == 0 && argument + 1 < argc) {
            resizeAfterSeconds = std::atoi(argv[++argument]);
        } else {
            break;
        }
    }
    const int count = argument < argc ? std::atoi(argv[argument]) : 3;
    g_firstNumber = argument + 1 < argc ? std::atoi(argv[argument + 1]) : 1;
    if (count < 1 || g_firstNumber < 1) {
        std::fprintf(stderr, "usage: win32_game_windows [--class NAME] [--helpers] [--resize-after SECONDS] [count >= 1 "
                             "[first >= 1]]\n");
        return 2;
    }
    if (!Register(gameWindowClass, GameWindowProc) || (helpers && !Register(kHelperWindowClass, DefWindowProcA))) {
        return 1;
    }

    g_keyMessages.assign(count, 0);
    HWND firstWindow = nullptr;
    for (int number = g_firstNumber; number < g_firstNumber + count; ++number) {
        char title[32];
        std::snprintf(title, sizeof title, "Game %d", number);
        // Small and one above the other at the right, four to a column (so that they fit on an
        // 800-line screen), so that a window manager that places windows itself still finds room
        // for them beside the program's window.
        const int column = (number - 1) / 4;
        const int row = (number - 1) % 4;
        HWND window = CreateWindowExA(
            0, gameWindowClass, title, WS_OVERLAPPEDWINDOW, 1000 - column * 260, 40 + row * 200, 240, 160, nullptr,
            nullptr, GetModuleHandleA(nullptr), reinterpret_cast<void*>(static_cast<INT_PTR>(number)));
        if (window == nullptr) {
            std::fprintf(stderr, "CreateWindowExA failed: %lu\n", GetLastError());
            return 1;
        }
        ++g_openWindows;
        if (firstWindow == nullptr) {
            firstWindow = window;
        }
        ShowWindow(window, SW_SHOWNORMAL);
        if (resizeAfterSeconds > 0) {
            SetTimer(window, kResizeTimer, static_cast<UINT>(resizeAfterSeconds) * 1000, nullptr);
        }
        Report("window %d 0x%llx\n", number,
               static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(window)));
    }
    if (helpers && !OpenHelperWindows(firstWindow)) {
        return 1;
    }
    Report("ready\n");

    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return 0;
}
