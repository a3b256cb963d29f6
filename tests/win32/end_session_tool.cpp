// Ends the Windows session for one program, as Windows does at a logout: asks its window whether
// the session may end (WM_QUERYENDSESSION), then tells it that it ends (WM_ENDSESSION). Windows
// would then end the process; this tool leaves that to the test.
//   win32_end_session "window title"
// Exit status 0 when the window agreed, 1 when it refused, 2 when there is no such window.

#include <windows.h>

#include <cstdio>

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: win32_end_session \"window title\"\n");
        return 2;
    }
    HWND window = FindWindowA(nullptr, argv[1]);
    if (window == nullptr) {
        std::fprintf(stderr, "no window titled \"%s\"\n", argv[1]);
        return 2;
    }
    constexpr UINT kTimeoutMs = 5000;  // what Windows gives a program before it asks the user
    DWORD_PTR agreed = 0;
    if (SendMessageTimeoutA(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_NORMAL, kTimeoutMs, &agreed) ==
        0) {
        std::fprintf(stderr, "WM_QUERYENDSESSION was not answered: %lu\n", GetLastError());
        return 1;
    }
    DWORD_PTR ignored = 0;
    SendMessageTimeoutA(window, WM_ENDSESSION, agreed != 0 ? TRUE : FALSE, ENDSESSION_LOGOFF, SMTO_NORMAL,
                        kTimeoutMs, &ignored);
    return agreed != 0 ? 0 : 1;
}
