// Looks at the program's layouts and badges from another process, with the calls any program
// can make: the stand-in clients' windows ("Game 1" ... "Game 3") and the program's badges
// (top-level windows titled with a client's number).
//   win32_layout_probe check main-and-row|grid|stacked   every client inside the work area, none
//                                                         overlapping (stacked: each on all of it)
//   win32_layout_probe badges      badge k at the client corner of the k-th client by handle,
//                                  click-through, never activated, just above its client
//   win32_layout_probe swap        SPACE typed into client 1 brings client 2 to the main place
//   win32_layout_probe stacked-badges   (Stacked) through six SPACE switches the number shown at the
//                                  client corner of the client in front is its own; then a
//                                  window of this probe over that corner covers the number
// Prints what it found; exit status 0 when everything held, 1 otherwise.

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<HWND> Clients() {
    std::vector<HWND> clients;
    for (int number = 1; number <= 3; ++number) {
        const std::string title = "Game " + std::to_string(number);
        if (HWND window = FindWindowA(nullptr, title.c_str())) {
            clients.push_back(window);
        }
    }
    std::sort(clients.begin(), clients.end());  // the program's "System order"
    return clients;
}

RECT RectOf(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

void Print(const char* what, HWND window, const RECT& r) {
    std::printf("%s %p: %ld,%ld %ld,%ld\n", what, static_cast<void*>(window), r.left, r.top, r.right, r.bottom);
}

bool Overlap(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

int CheckLayout(const char* layout, const std::vector<HWND>& clients) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoA(MonitorFromWindow(clients.front(), MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT work = monitor.rcWork;
    Print("work area", nullptr, work);
    int problems = 0;
    for (std::size_t i = 0; i < clients.size(); ++i) {
        const RECT rect = RectOf(clients[i]);
        Print("client", clients[i], rect);
        RECT inside{};
        IntersectRect(&inside, &rect, &work);
        if (!EqualRect(&inside, &rect)) {
            std::printf("  outside the work area\n");
            ++problems;
        }
        if (std::strcmp(layout, "stacked") == 0) {
            problems += EqualRect(&rect, &work) ? 0 : (std::printf("  not on the whole work area\n"), 1);
            continue;
        }
        for (std::size_t j = i + 1; j < clients.size(); ++j) {
            if (Overlap(rect, RectOf(clients[j]))) {
                std::printf("  overlaps client %zu\n", j + 1);
                ++problems;
            }
        }
    }
    if (std::strcmp(layout, "main-and-row") == 0 && clients.size() == 3) {
        const RECT main = RectOf(clients[0]);
        const RECT first = RectOf(clients[1]);
        const RECT second = RectOf(clients[2]);
        if (!(main.top == work.top && main.bottom <= first.top && first.right <= second.left)) {
            std::printf("  not number 1 at the top with 2 and 3 in a row below it\n");
            ++problems;
        }
    }
    return problems;
}

// The shown top-level windows from the top down, with their titles and owners.
void PrintZOrder() {
    std::printf("shown windows from the top:\n");
    for (HWND window = GetTopWindow(nullptr); window != nullptr; window = GetWindow(window, GW_HWNDNEXT)) {
        if (IsWindowVisible(window)) {
            char title[64] = {};
            GetWindowTextA(window, title, sizeof title);
            std::printf("  %p \"%s\" owner %p\n", static_cast<void*>(window), title,
                        static_cast<void*>(GetWindow(window, GW_OWNER)));
        }
    }
}

int CheckBadges(const std::vector<HWND>& clients) {
    int problems = 0;
    for (std::size_t i = 0; i < clients.size(); ++i) {
        const std::string number = std::to_string(i + 1);
        HWND badge = FindWindowA(nullptr, number.c_str());
        if (badge == nullptr) {
            std::printf("no badge %s\n", number.c_str());
            ++problems;
            continue;
        }
        POINT corner{0, 0};
        ClientToScreen(clients[i], &corner);
        const RECT rect = RectOf(badge);
        const LONG_PTR style = GetWindowLongPtrA(badge, GWL_EXSTYLE);
        // The shown window just above the client: hidden windows hold places in the z-order too.
        HWND above = GetWindow(clients[i], GW_HWNDPREV);
        while (above != nullptr && !IsWindowVisible(above)) {
            above = GetWindow(above, GW_HWNDPREV);
        }
        std::printf("badge %s %p at %ld,%ld (client corner %ld,%ld), ex-style 0x%llx, window above the client %p\n",
                    number.c_str(), static_cast<void*>(badge), rect.left, rect.top, corner.x, corner.y,
                    static_cast<unsigned long long>(style), static_cast<void*>(above));
        const LONG_PTR wanted = WS_EX_TRANSPARENT | WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW;
        if (rect.left != corner.x || rect.top != corner.y || (style & wanted) != wanted || above != badge ||
            (style & WS_EX_TOPMOST) != 0 || GetForegroundWindow() == badge || !IsWindowVisible(badge)) {
            std::printf("  not a visible click-through, no-activate window just above its client's corner\n");
            ++problems;
        }
    }
    if (problems > 0) {
        PrintZOrder();
    }
    return problems;
}

void TypeSpace() {
    INPUT keys[2]{};
    for (INPUT& key : keys) {
        key.type = INPUT_KEYBOARD;
        key.ki.wVk = VK_SPACE;
    }
    keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, keys, sizeof(INPUT));
}

int CheckSwap(const std::vector<HWND>& clients) {
    const RECT main = RectOf(clients[0]);
    const RECT row = RectOf(clients[1]);
    SetForegroundWindow(clients[0]);
    Sleep(500);
    TypeSpace();
    for (int wait = 0; wait < 30; ++wait) {
        Sleep(100);
        const RECT newMain = RectOf(clients[1]);
        const RECT newRow = RectOf(clients[0]);
        if (EqualRect(&newMain, &main) && EqualRect(&newRow, &row)) {
            std::printf("client 2 took the main place and client 1 its place, after %d ms\n", (wait + 1) * 100);
            return 0;
        }
    }
    Print("client 1", clients[0], RectOf(clients[0]));
    Print("client 2", clients[1], RectOf(clients[1]));
    std::printf("  the switch to client 2 did not swap the two\n");
    return 1;
}

// The title of the window that the screen shows at the point: the topmost shown window there.
std::string DrawnAt(POINT point) {
    for (HWND window = GetTopWindow(nullptr); window != nullptr; window = GetWindow(window, GW_HWNDNEXT)) {
        RECT rect = RectOf(window);
        if (IsWindowVisible(window) && PtInRect(&rect, point)) {
            char title[64] = {};
            GetWindowTextA(window, title, sizeof title);
            return title;
        }
    }
    return "";
}

POINT BadgePoint(HWND client) {
    POINT corner{3, 3};
    ClientToScreen(client, &corner);
    return corner;
}

// Waits up to three seconds for `title` to be shown at the point, serving this probe's own window.
bool Shows(POINT point, const std::string& title) {
    for (int wait = 0; wait < 30; ++wait) {
        if (DrawnAt(point) == title) {
            return true;
        }
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageA(&message);
        }
        Sleep(100);
    }
    return false;
}

LRESULT CALLBACK CoverProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

int CheckStackedBadges(const std::vector<HWND>& clients) {
    int problems = 0;
    SetForegroundWindow(clients[0]);
    Sleep(500);
    for (int step = 0; step < 6; ++step) {
        const std::size_t to = (step + 1) % 3;
        TypeSpace();
        const std::string number = std::to_string(to + 1);
        const bool shown = Shows(BadgePoint(clients[to]), number);
        std::printf("switch %d: client %zu in front %s, shown at its corner \"%s\"\n", step + 1, to + 1,
                    GetForegroundWindow() == clients[to] ? "yes" : "no", DrawnAt(BadgePoint(clients[to])).c_str());
        problems += shown ? 0 : 1;
    }
    WNDCLASSA type{};
    type.lpfnWndProc = CoverProcedure;
    type.hInstance = GetModuleHandleA(nullptr);
    type.lpszClassName = "Browser";
    RegisterClassA(&type);
    const POINT point = BadgePoint(clients[0]);
    HWND cover = CreateWindowExA(0, "Browser", "Browser", WS_OVERLAPPEDWINDOW | WS_VISIBLE, point.x - 20,
                                 point.y - 20, 300, 200, nullptr, nullptr, type.hInstance, nullptr);
    SetForegroundWindow(cover);
    const bool covered = Shows(point, "Browser");
    std::printf("a window over client 1: shown at its corner \"%s\"\n", DrawnAt(point).c_str());
    problems += covered ? 0 : 1;
    if (problems > 0) {
        PrintZOrder();
    }
    DestroyWindow(cover);
    return problems;
}

}  // namespace

int main(int argc, char* argv[]) {
    const std::vector<HWND> clients = Clients();
    if (argc < 2 || clients.size() != 3) {
        std::fprintf(stderr, "usage: win32_layout_probe check LAYOUT | badges | swap | stacked-badges (with Game 1..3 open)\n");
        return 2;
    }
    const std::string mode = argv[1];
    int problems = 0;
    if (mode == "check" && argc == 3) {
        problems = CheckLayout(argv[2], clients);
    } else if (mode == "badges") {
        problems = CheckBadges(clients);
    } else if (mode == "swap") {
        problems = CheckSwap(clients);
    } else if (mode == "stacked-badges") {
        problems = CheckStackedBadges(clients);
    } else {
        return 2;
    }
    std::fflush(stdout);
    return problems == 0 ? 0 : 1;
}
