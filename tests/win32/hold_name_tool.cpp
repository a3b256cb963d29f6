// Holds the name of the program's single-instance mutex in a way that OpenMutex cannot open, as a
// copy of the program started with another account's rights does for this user (there OpenMutex
// fails with access denied; Wine grants every access, so an event of that name stands in: OpenMutex
// then fails with another error than "not found"). Prints "held" and holds it until killed.
//   win32_hold_name

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>

int main() {
    _setmode(_fileno(stdout), _O_BINARY);  // a plain line feed: the test reads the line with Unix tools
    HANDLE held = CreateEventW(nullptr, TRUE, FALSE, L"Local\\Morvantile.Tarnwhistle");
    if (held == nullptr) {
        std::fprintf(stderr, "CreateEventW failed: %lu\n", GetLastError());
        return 1;
    }
    std::printf("held\n");
    std::fflush(stdout);
    Sleep(INFINITE);
    return 0;
}
