// Looks at the program's layouts and badges from another process, with the calls any program
// can make, and acts on the clients as a player or a client would: the stand-in clients' windows
// ("Game 1" ... "Game 9") and the program's badges (top-level windows titled with a client's
// number). A client's number is the badge at its client corner; without badges, its place by
// handle (the program's "System order").
//   win32_layout_probe check main-and-row|grid|stacked [SECONDS]
//                                  every client inside the work area, none overlapping (stacked:
//                                  each on all of it; main and row: one at the top, the others in
//                                  a row below it in number order); within SECONDS when given
//   win32_layout_probe badges      badge k at the client corner of the k-th client by handle,
//                                  click-through, never activated, just above its client
//   win32_layout_probe swap        SPACE typed into client 1 brings client 2 to the main place
//   win32_layout_probe stacked-badges   (Stacked) through six SPACE switches the number shown at the
//                                  client corner of the client in front is its own; then a
//                                  window of this probe over that corner covers the number
//   win32_layout_probe team        each client's line: "game K number N at L,T,R,B title X,Y",
//                                  then " maximised" or " minimised" when it is
//   win32_layout_probe badges-in-place SECONDS   within SECONDS every shown client has a badge
//                                  at its corner and no badge is anywhere else; prints how long
//   win32_layout_probe switch-to-minimised   (Main and row, swap on) the next client after the
//                                  main one by number, minimised, then SPACE typed into the main
//                                  one: the switch restores it into the main place
//   win32_layout_probe maximise K  Game K maximised, as a player's click on its button does
//   win32_layout_probe key VK K    the key (virtual-key code) typed with Game K in front
//   win32_layout_probe swaps COUNT (Main and row, swap on) COUNT SPACE switches from the main
//                                  client: each brings the next by number into the main place,
//                                  the row in number order
//   win32_layout_probe close TITLE the window titled TITLE asked to close, as its close box does
// Prints what it found; exit status 0 when everything held, 1 otherwise.

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The stand-ins' game windows; the launcher's window is titled as one but counts for no one.
std::vector<HWND> Clients() {
    std::vector<HWND> clients;
    for (int number = 1; number <= 9; ++number) {
        const std::string title = "Game " + std::to_string(number);
        HWND window = FindWindowA(nullptr, title.c_str());
        char type[64] = {};
        if (window != nullptr && GetClassNameA(window, type, sizeof type) > 0 &&
            std::strcmp(type, "TarnwhistleLauncherFrame") != 0) {
            clients.push_back(window);
        }
    }
    std::sort(clients.begin(), clients.end());  // the program's "System order"
    return clients;
}

// The rectangle is in screen coordinates, frame included, and stays all zeros when GetWindowRect
// fails.
RECT RectOf(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

// Right and bottom edges are exclusive, so windows that only touch do not overlap: with a from 0
// to 100 and b from 100 to 200, b.left < a.right is 100 < 100, which is false.
bool Overlap(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// What a check found, printed once it holds or its time is up.
std::string g_report;

template <typename... Values>
void Say(const char* format, Values... values) {
    char line[256];
    std::snprintf(line, sizeof line, format, values...);
    g_report += line;
}

void Print(const char* what, HWND window, const RECT& r) {
    Say("%s %p: %ld,%ld %ld,%ld\n", what, static_cast<void*>(window), r.left, r.top, r.right, r.bottom);
}

RECT WorkArea(HWND window) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoA(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor);
    return monitor.rcWork;
}

POINT ClientCorner(HWND window) {
    POINT corner{0, 0};
    ClientToScreen(window, &corner);
    return corner;
}

// The program's badges: shown top-level windows titled with a number.
std::vector<HWND> Badges() {
    std::vector<HWND> badges;
    for (HWND window = GetTopWindow(nullptr); window != nullptr; window = GetWindow(window, GW_HWNDNEXT)) {
        char title[64] = {};
        GetWindowTextA(window, title, sizeof title);
        if (IsWindowVisible(window) && title[0] >= '1' && title[0] <= '9') {
            badges.push_back(window);
        }
    }
    return badges;
}

// The number of the badge at the client's corner; 0 when none is there (as for a minimised one).
int BadgeNumber(HWND client) {
    const POINT corner = ClientCorner(client);
    for (HWND badge : Badges()) {
        const RECT rect = RectOf(badge);
        if (rect.left == corner.x && rect.top == corner.y) {
            char title[64] = {};
            GetWindowTextA(badge, title, sizeof title);
            return std::atoi(title);
        }
    }
    return 0;
}

// Each client's number: its badge's, or without any badges its place by handle.
std::vector<int> Numbers(const std::vector<HWND>& clients) {
    std::vector<int> numbers;
    const bool badges = !Badges().empty();
    for (std::size_t i = 0; i < clients.size(); ++i) {
        numbers.push_back(badges ? BadgeNumber(clients[i]) : static_cast<int>(i + 1));
    }
    return numbers;
}

// The client at the top of the work area: with a main place, the one in it.
std::size_t MainClient(const std::vector<HWND>& clients) {
    std::size_t main = 0;
    for (std::size_t i = 1; i < clients.size(); ++i) {
        if (RectOf(clients[i]).top < RectOf(clients[main]).top) {
            main = i;
        }
    }
    return main;
}

// One client at the top of the work area, the others in a row below it, left to right in number
// order. While windows move, the badges may not be at their windows yet: a check during a switch
// takes the numbers read before it.
int CheckMainAndRow(const std::vector<HWND>& clients, const std::vector<int>& numbers, const RECT& work) {
    const std::size_t main = MainClient(clients);
    const RECT mainRect = RectOf(clients[main]);
    std::vector<std::pair<LONG, int>> row;  // left edge, number
    int problems = mainRect.top == work.top ? 0 : 1;
    for (std::size_t i = 0; i < clients.size(); ++i) {
        const RECT rect = RectOf(clients[i]);
        if (i != main) {
            row.emplace_back(rect.left, numbers[i]);
            problems += rect.top >= mainRect.bottom ? 0 : 1;
        }
    }
    std::sort(row.begin(), row.end());
    Say("main place: number %d; row:", numbers[main]);
    for (std::size_t i = 0; i < row.size(); ++i) {
        Say(" %d", row[i].second);
        problems += i == 0 || row[i - 1].second < row[i].second ? 0 : 1;
    }
    Say("\n");
    if (problems > 0) {
        Say("  not one at the top with the others in a row below it in number order\n");
    }
    return problems;
}

int CheckLayout(const char* layout, const std::vector<HWND>& clients) {
    const RECT work = WorkArea(clients.front());
    Print("work area", nullptr, work);
    int problems = 0;
    for (std::size_t i = 0; i < clients.size(); ++i) {
        const RECT rect = RectOf(clients[i]);
        Print("client", clients[i], rect);
        RECT inside{};
        IntersectRect(&inside, &rect, &work);
        if (!EqualRect(&inside, &rect)) {
            Say("  outside the work area\n");
            ++problems;
        }
        if (std::strcmp(layout, "stacked") == 0) {
            problems += EqualRect(&rect, &work) ? 0 : (Say("  not on the whole work area\n"), 1);
            continue;
        }
        for (std::size_t j = i + 1; j < clients.size(); ++j) {
            if (Overlap(rect, RectOf(clients[j]))) {
                Say("  overlaps client %zu\n", j + 1);
                ++problems;
            }
        }
    }
    if (std::strcmp(layout, "main-and-row") == 0) {
        problems += CheckMainAndRow(clients, Numbers(clients), work);
    }
    return problems;
}

// Runs `check` until it finds no problem or `seconds` have passed, and prints its last report.
template <typename Check>
int Within(double seconds, Check check) {
    const DWORD start = GetTickCount();
    int problems = 0;
    do {
        g_report.clear();
        problems = check();
        if (problems == 0) {
            break;
        }
        Sleep(50);
    } while (GetTickCount() - start < seconds * 1000);
    std::fputs(g_report.c_str(), stdout);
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

// Badge k belongs to the k-th client in handle order, so the clients must come sorted as Clients()
// returns them. A badge that breaks several rules at once still counts as one problem.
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
        // Turns the client area's origin into screen coordinates, the same ones that GetWindowRect
        // gives for the badge, so the two can be compared directly.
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
        // All three bits must be set; the masked comparison below lets the badge carry other
        // extended styles too, except topmost, which is refused separately.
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

// A key pressed and released into the window in front.
void Press(WORD key) {
    INPUT keys[2]{};
    for (INPUT& each : keys) {
        each.type = INPUT_KEYBOARD;
        each.ki.wVk = key;
    }
    keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, keys, sizeof(INPUT));
}

void TypeSpace() {
    Press(VK_SPACE);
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
    Say("  the switch to client 2 did not swap the two\n");
    std::fputs(g_report.c_str(), stdout);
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

HWND Game(const char* number) {
    return FindWindowA(nullptr, (std::string("Game ") + number).c_str());
}

void PrintTeam(const std::vector<HWND>& clients) {
    const std::vector<int> numbers = Numbers(clients);
    for (std::size_t i = 0; i < clients.size(); ++i) {
        char title[64] = {};
        GetWindowTextA(clients[i], title, sizeof title);
        const RECT rect = RectOf(clients[i]);
        const POINT corner = ClientCorner(clients[i]);
        std::printf("game %s number %d at %ld,%ld,%ld,%ld title %ld,%ld%s\n", title + 5, numbers[i], rect.left,
                    rect.top, rect.right, rect.bottom, (rect.left + rect.right) / 2, (rect.top + corner.y) / 2,
                    IsZoomed(clients[i]) ? " maximised" : IsIconic(clients[i]) ? " minimised" : "");
    }
}

// Every shown client shows a badge at its corner, and every badge is at a shown client's corner.
int BadgesInPlace(const std::vector<HWND>& clients) {
    int problems = 0;
    std::size_t shown = 0;
    for (HWND client : clients) {
        if (!IsIconic(client)) {
            ++shown;
            const std::string drawn = DrawnAt(BadgePoint(client));
            if (BadgeNumber(client) == 0 || drawn.empty() || drawn[0] < '1' || drawn[0] > '9') {
                Print("no badge shown at the corner of", client, RectOf(client));
                Say("  shown there: \"%s\"\n", drawn.c_str());
                ++problems;
            }
        }
    }
    const std::vector<HWND> badges = Badges();
    if (badges.size() != shown) {
        for (HWND badge : badges) {
            Print("badge", badge, RectOf(badge));
        }
        Say("  %zu badges for %zu shown clients\n", badges.size(), shown);
        ++problems;
    }
    return problems;
}

// The client numbered after the one in the main place, round to 1.
std::size_t NextByNumber(const std::vector<HWND>& clients, const std::vector<int>& numbers, std::size_t from) {
    const int next = numbers[from] % static_cast<int>(clients.size()) + 1;
    const auto at = std::find(numbers.begin(), numbers.end(), next);
    return at == numbers.end() ? from : static_cast<std::size_t>(at - numbers.begin());
}

// SPACE typed into the client in the main place brings `target` into it, the row in number order.
int SwitchesIntoMainPlace(const std::vector<HWND>& clients, const std::vector<int>& numbers, HWND target,
                          const RECT& mainPlace) {
    TypeSpace();
    return Within(3, [&] {
        Print("wanted in the main place", target, mainPlace);
        Print("it is at", target, RectOf(target));
        int problems = CheckMainAndRow(clients, numbers, WorkArea(target));
        const RECT rect = RectOf(target);
        problems += IsIconic(target) ? (Say("  still minimised\n"), 1) : 0;
        problems += EqualRect(&rect, &mainPlace) ? 0 : (Say("  not in the main place\n"), 1);
        problems += GetForegroundWindow() == target ? 0 : (Say("  not in front\n"), 1);
        return problems;
    });
}

int CheckSwitchToMinimised(const std::vector<HWND>& clients) {
    const std::vector<int> numbers = Numbers(clients);
    const std::size_t main = MainClient(clients);
    const std::size_t target = NextByNumber(clients, numbers, main);
    const RECT mainPlace = RectOf(clients[main]);
    ShowWindow(clients[target], SW_MINIMIZE);
    Sleep(500);  // a few of the program's ticks see it minimised
    SetForegroundWindow(clients[main]);
    Sleep(300);
    std::printf("number %d minimised, SPACE typed into number %d in the main place\n", numbers[target], numbers[main]);
    return SwitchesIntoMainPlace(clients, numbers, clients[target], mainPlace);
}

int CheckSwaps(const std::vector<HWND>& clients, int count) {
    const std::vector<int> numbers = Numbers(clients);
    std::size_t main = MainClient(clients);
    const RECT mainPlace = RectOf(clients[main]);
    SetForegroundWindow(clients[main]);
    Sleep(300);
    int problems = 0;
    for (int swap = 1; swap <= count; ++swap) {
        main = NextByNumber(clients, numbers, main);
        std::printf("swap %d: to number %d\n", swap, numbers[main]);
        problems += SwitchesIntoMainPlace(clients, numbers, clients[main], mainPlace);
    }
    return problems;
}

void TypeKey(HWND window, WORD key) {
    SetForegroundWindow(window);
    Sleep(300);
    Press(key);
}

}  // namespace

int main(int argc, char* argv[]) {
    const std::vector<HWND> clients = Clients();
    if (argc < 2 || clients.empty()) {
        std::fprintf(stderr,
                     "usage: win32_layout_probe check LAYOUT [SECONDS] | badges | swap | stacked-badges | team | "
                     "badges-in-place SECONDS | switch-to-minimised | maximise K | key VK K | swaps COUNT | "
                     "close TITLE (with Game clients open)\n");
        return 2;
    }
    const std::string mode = argv[1];
    int problems = 0;
    if (mode == "check" && argc >= 3) {
        const char* layout = argv[2];
        problems = Within(argc > 3 ? std::atof(argv[3]) : 0, [&] { return CheckLayout(layout, clients); });
    } else if (mode == "badges" && clients.size() == 3) {
        problems = CheckBadges(clients);
    } else if (mode == "swap" && clients.size() == 3) {
        problems = CheckSwap(clients);
    } else if (mode == "stacked-badges" && clients.size() == 3) {
        problems = CheckStackedBadges(clients);
    } else if (mode == "team") {
        PrintTeam(clients);
    } else if (mode == "badges-in-place" && argc == 3) {
        const DWORD start = GetTickCount();
        problems = Within(std::atof(argv[2]), [&] { return BadgesInPlace(clients); });
        std::printf("badges in place after %lu ms\n", GetTickCount() - start);
    } else if (mode == "switch-to-minimised") {
        problems = CheckSwitchToMinimised(clients);
    } else if (mode == "maximise" && argc == 3) {
        ShowWindow(Game(argv[2]), SW_MAXIMIZE);
        problems = IsZoomed(Game(argv[2])) ? 0 : 1;
    } else if (mode == "key" && argc == 4) {
        TypeKey(Game(argv[3]), static_cast<WORD>(std::strtoul(argv[2], nullptr, 0)));
    } else if (mode == "swaps" && argc == 3) {
        problems = CheckSwaps(clients, std::atoi(argv[2]));
    } else if (mode == "close" && argc == 3) {
        problems = PostMessageA(FindWindowA(nullptr, argv[2]), WM_CLOSE, 0, 0) ? 0 : 1;
    } else {
        return 2;
    }
    std::fflush(stdout);
    return problems == 0 ? 0 : 1;
}
