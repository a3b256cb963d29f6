// Checks that the places which the X11 seam keeps for numbering the game windows by place (what
// GetWindowPlace answers on the event thread, from the client list) agree with a fresh read of the
// server after game windows move, change size, are minimised and restored, and after one more
// appears and goes, as a player's window manager does these things; and that numbering by place
// gives the same order from the kept places as from fresh reads.
//
// Usage: tarnwhistle_x11_places_check
//   on a desktop with an EWMH window manager and three or more windows of class GxWindowClass;
//   prints each step and "places: passed", or what disagreed; exit status 0 or 1.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <chrono>
#include <memory>
#include <cstdio>
#include <string>
#include <thread>

#include "platform/os_codes.h"
#include "platform/x11/x11_platform.h"
#include "switching/game_windows.h"

namespace {

using platform::Os;
using platform::Rect;

// Never destroyed, as in the program: the seam lives until the process ends.
platform::x11::X11Platform* g_x11 = nullptr;

std::string Describe(const Rect& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right - r.left) + "x" +
           std::to_string(r.bottom - r.top);
}

// Every game window's kept place equals a fresh read, and both orders by place are the same.
bool Agree(std::string& disagreement) {
    const GameWindowList windows = CollectGameWindows(WindowOrder::ByHandle);
    for (const platform::WindowHandle window : windows) {
        Rect kept;
        Rect fresh;
        const bool keptRead = Os().GetWindowPlace(window, kept);  // this is the event thread
        const bool freshRead = Os().GetWindowRect(window, fresh);
        if (keptRead != freshRead || (keptRead && kept != fresh)) {
            disagreement = "window " + std::to_string(window) + " kept at " + Describe(kept) + ", on the server at " +
                           Describe(fresh);
            return false;
        }
    }
    GameWindowList freshOrder;
    std::thread([&] { freshOrder = CollectGameWindows(WindowOrder::ByPlace); }).join();
    if (CollectGameWindows(WindowOrder::ByPlace) != freshOrder) {
        disagreement = "the order by the kept places differs from the order by fresh reads";
        return false;
    }
    return true;
}

// Up to 20 ms: the events are read when the descriptor says they wait, as the program reads them.
void ReadEventsAWhile() {
    pollfd descriptor{g_x11->ConnectionFd(), POLLIN, 0};
    if (poll(&descriptor, 1, 20) > 0) {
        g_x11->ProcessPendingEvents();
    }
}

std::chrono::steady_clock::time_point ThreeSecondsOn() {
    return std::chrono::steady_clock::now() + std::chrono::seconds(3);
}

// The window manager takes a moment: the kept places must agree within three seconds, the
// events read meanwhile.
bool Settled(const char* step) {
    std::string disagreement;
    for (const auto deadline = ThreeSecondsOn(); std::chrono::steady_clock::now() < deadline;) {
        ReadEventsAWhile();
        if (Agree(disagreement)) {
            std::printf("%s: %zu game windows, kept places agree\n", step, CollectGameWindows().size());
            return true;
        }
    }
    std::printf("FAIL after %s: %s\n", step, disagreement.c_str());
    return false;
}

// Waits, reading events, until the server shows the change that `changed` looks for.
template <typename Changed>
bool WaitFor(Changed changed) {
    for (const auto deadline = ThreeSecondsOn(); std::chrono::steady_clock::now() < deadline;) {
        ReadEventsAWhile();
        if (changed()) {
            return true;
        }
    }
    return false;
}

template <typename Changed>
bool Waited(const char* step, Changed changed) {
    if (WaitFor(changed)) {
        return true;
    }
    std::printf("FAIL: the desktop did not carry out \"%s\"\n", step);
    return false;
}

Rect FreshRect(platform::WindowHandle window) {
    Rect rect;
    Os().GetWindowRect(window, rect);
    return rect;
}

// Another client moves or resizes the window (as a player dragging it would), and the window
// manager carries it out.
bool ChangeAndSettle(Display* tools, platform::WindowHandle window, const char* step, int dx, int dy, int dw,
                     int dh) {
    const Rect before = FreshRect(window);
    Window root = 0;
    int x = 0;
    int y = 0;
    unsigned width = 0;
    unsigned height = 0;
    unsigned border = 0;
    unsigned depth = 0;
    XGetGeometry(tools, window, &root, &x, &y, &width, &height, &border, &depth);
    XMoveResizeWindow(tools, window, before.left + dx, before.top + dy, static_cast<unsigned>(width + dw),
                      static_cast<unsigned>(height + dh));
    XFlush(tools);
    return Waited(step, [&] { return FreshRect(window) != before; }) && Settled(step);
}

Window OpenGameWindow(Display* tools) {
    const Window window =
        XCreateSimpleWindow(tools, DefaultRootWindow(tools), 700, 500, 240, 160, 0, 0, 0xFFFFFF);
    XClassHint hint;
    char name[] = "places";
    char className[] = "GxWindowClass";
    hint.res_name = name;
    hint.res_class = className;
    XSetClassHint(tools, window, &hint);
    XMapWindow(tools, window);
    XFlush(tools);
    return window;
}

}  // namespace

int main() {
    g_x11 = platform::x11::X11Platform::Open(nullptr);
    // The other client, which moves the windows as a player's tools would; closed on every return.
    const std::unique_ptr<Display, int (*)(Display*)> connection(XOpenDisplay(nullptr), XCloseDisplay);
    Display* tools = connection.get();
    if (g_x11 == nullptr || tools == nullptr) {
        std::fprintf(stderr, "tarnwhistle_x11_places_check: cannot open the X display\n");
        return 1;
    }
    platform::InstallPlatform(g_x11);
    if (!Settled("start")) {
        return 1;
    }
    const GameWindowList game = CollectGameWindows();
    if (game.size() < 3) {
        std::printf("FAIL: %zu game windows, 3 needed\n", game.size());
        return 1;
    }
    bool passed = ChangeAndSettle(tools, game[0], "moved", 40, 30, 0, 0) &&
                  ChangeAndSettle(tools, game[1], "resized", 0, 0, 50, 20) &&
                  ChangeAndSettle(tools, game[2], "moved and resized", -15, 25, -30, 40);
    // Through the seam, as a layout moves a window (_NET_MOVERESIZE_WINDOW to the window manager).
    if (passed) {
        const Rect before = FreshRect(game[1]);
        Os().SetWindowPos(game[1], 0, before.left + 60, before.top + 10, 280, 180, os::SwpNoZOrder);
        passed = Waited("placed through the seam", [&] { return FreshRect(game[1]) != before; }) &&
                 Settled("placed through the seam");
    }
    if (passed) {
        XIconifyWindow(tools, game[0], DefaultScreen(tools));
        XFlush(tools);
        passed = Waited("minimised", [&] { return Os().IsIconic(game[0]); }) && Settled("minimised");
    }
    if (passed) {
        Os().ShowWindow(game[0], os::ShowCommandShow);  // as a switch brings a minimised client back
        passed = Waited("restored", [&] { return !Os().IsIconic(game[0]); }) && Settled("restored");
    }
    if (passed) {
        const Window added = OpenGameWindow(tools);
        passed = Waited("appeared", [&] { return CollectGameWindows().size() == game.size() + 1; }) &&
                 Settled("appeared");
        XDestroyWindow(tools, added);
        XFlush(tools);
        passed = passed && Waited("gone", [&] { return CollectGameWindows().size() == game.size(); }) &&
                 Settled("gone");
    }
    std::printf(passed ? "places: passed\n" : "places: failed\n");
    return passed ? 0 : 1;
}
