// Small questions and requests to an X server that the desktop tools do not offer.
//
// Usage: tarnwhistle_x11_probe keys-down       prints the keycodes of the keys that are down, one
//                                              per line (nothing when all are up)
//        tarnwhistle_x11_probe close WINDOW    asks the window manager to close the window, as a
//                                              taskbar's close button does (_NET_CLOSE_WINDOW)
//        tarnwhistle_x11_probe tap KEYSYM      one press and one release of the key, through XTest
//                                              as another input tool would send them (xdotool
//                                              releases a modifier key twice)
//        tarnwhistle_x11_probe watch-requests      prints "watching" once it sees the requests
//                                              that clients send to the window manager, then
//                                              "request NAME VALUE TIME WINDOW" for each (the
//                                              message's type, its first two values: for an
//                                              activation the source and the time stamp, and
//                                              the window it is about) until it is ended
//        tarnwhistle_x11_probe drawn-at X Y [compositing]
//                                              prints the name (WM_NAME) of the window that the
//                                              screen shows at the point of the root: the topmost
//                                              viewable one there in X's stacking order, or with
//                                              `compositing` as a compositing window manager draws
//                                              them (mutter, kwin): every unmanaged
//                                              (override-redirect) window above every managed one
//        tarnwhistle_x11_probe badge-lag WINDOW BADGE MOVES
//                                              moves the window MOVES times, 40 pixels to and fro
//                                              at 100,100 in 400x300, as a pager asks the window
//                                              manager, and prints the
//                                              median and the largest time from the window's arrival
//                                              (as its client corner on the root first reads so)
//                                              to its badge's arrival at that corner, in ms
//        tarnwhistle_x11_probe monitors        prints "monitor N LEFT TOP RIGHT BOTTOM work LEFT
//                                              TOP RIGHT BOTTOM" for each monitor, as the
//                                              program's seam counts them and their work areas
//        tarnwhistle_x11_probe maximise WINDOW asks the window manager to maximise the window both
//                                              ways, as a taskbar's maximise does (_NET_WM_STATE)

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/x11/x11_platform.h"

namespace {

int PrintKeysDown(Display* display) {
    char keys[32] = {};
    XQueryKeymap(display, keys);
    for (int keycode = 0; keycode < 256; ++keycode) {
        if ((keys[keycode / 8] & (1 << (keycode % 8))) != 0) {
            std::printf("%d\n", keycode);
        }
    }
    return 0;
}

// A request about `window` to the window manager, as a pager or taskbar sends it.
void RequestOfWindowManager(Display* display, Window window, const char* type, long first, long second = 0,
                            long third = 0, long fourth = 0) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, type, False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = first;
    event.xclient.data.l[1] = second;
    event.xclient.data.l[2] = third;
    event.xclient.data.l[3] = fourth;
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);
    XSync(display, False);
}

constexpr long kFromPager = 2;  // the source indication of a pager's or taskbar's request

int Close(Display* display, Window window) {
    RequestOfWindowManager(display, window, "_NET_CLOSE_WINDOW", CurrentTime, kFromPager);
    return 0;
}

int Maximise(Display* display, Window window) {
    constexpr long kAdd = 1;
    RequestOfWindowManager(display, window, "_NET_WM_STATE", kAdd,
                           static_cast<long>(XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_VERT", False)),
                           static_cast<long>(XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_HORZ", False)),
                           kFromPager);
    return 0;
}

int Tap(Display* display, const char* keysymName) {
    const KeyCode keycode = XKeysymToKeycode(display, XStringToKeysym(keysymName));
    if (keycode == 0) {
        std::fprintf(stderr, "tarnwhistle_x11_probe: no key %s\n", keysymName);
        return 2;
    }
    XTestFakeKeyEvent(display, keycode, True, CurrentTime);
    XTestFakeKeyEvent(display, keycode, False, CurrentTime);
    XSync(display, False);
    return 0;
}

[[noreturn]] void WatchRequests(Display* display) {
    // Requests to the window manager are sent to the root with both substructure masks; any
    // client that selects the notify mask receives a copy.
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);
    std::printf("watching\n");
    std::fflush(stdout);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == ClientMessage) {
            char* name = XGetAtomName(display, event.xclient.message_type);
            // A time stamp is an unsigned 32-bit value, which Xlib sign-extends into a long.
            std::printf("request %s %ld %lu 0x%lx\n", name != nullptr ? name : "?", event.xclient.data.l[0],
                        static_cast<unsigned long>(event.xclient.data.l[1]) & 0xFFFFFFFFUL, event.xclient.window);
            std::fflush(stdout);
            XFree(name);
        }
    }
}

bool Contains(Display* display, Window window, int x, int y, XWindowAttributes& attributes) {
    // An input-only window shows nothing (mutter's guard window is one, over the whole screen).
    return XGetWindowAttributes(display, window, &attributes) != 0 && attributes.map_state == IsViewable &&
           attributes.c_class == InputOutput &&
           x >= attributes.x && y >= attributes.y && x < attributes.x + attributes.width + 2 * attributes.border_width &&
           y < attributes.y + attributes.height + 2 * attributes.border_width;
}

// The name of the window or of the first named window inside it (a frame holds its client).
std::string NameWithin(Display* display, Window window) {
    char* name = nullptr;
    if (XFetchName(display, window, &name) != 0 && name != nullptr) {
        std::string found = name;
        XFree(name);
        return found;
    }
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    std::string found;
    if (XQueryTree(display, window, &root, &parent, &children, &count) != 0) {
        for (unsigned i = count; i-- > 0 && found.empty();) {
            found = NameWithin(display, children[i]);
        }
        XFree(children);
    }
    return found;
}

int DrawnAt(Display* display, int x, int y, bool compositing) {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0) {
        return 1;
    }
    std::string drawn;
    // Children come bottom first. With compositing, the unmanaged ones are looked at first.
    for (int pass = compositing ? 0 : 1; pass < 2 && drawn.empty(); ++pass) {
        for (unsigned i = count; i-- > 0 && drawn.empty();) {
            XWindowAttributes attributes;
            if (Contains(display, children[i], x, y, attributes) &&
                (pass == 1 || attributes.override_redirect != 0)) {
                drawn = NameWithin(display, children[i]);
            }
        }
    }
    XFree(children);
    std::printf("%s\n", drawn.c_str());
    return 0;
}

bool CornerOf(Display* display, Window window, int& x, int& y) {
    Window child = 0;
    return XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child) != 0;
}

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Polls each millisecond, for up to two seconds, until `arrived` holds; false if it never did.
template <typename Condition>
bool PollUntil(Condition arrived) {
    const auto start = std::chrono::steady_clock::now();
    while (!arrived()) {
        if (MillisecondsSince(start) > 2000) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

int BadgeLag(Display* display, Window window, Window badge, int moves) {
    const Atom moveResize = XInternAtom(display, "_NET_MOVERESIZE_WINDOW", False);
    std::vector<double> lags;
    for (int move = 0; move < moves; ++move) {
        int x = 0;
        int y = 0;
        CornerOf(display, window, x, y);
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = moveResize;
        event.xclient.format = 32;
        // All four given, from a pager, north-west gravity: a window as large as the screen is
        // made smaller first, as a window manager may keep such a window from moving.
        event.xclient.data.l[0] = (1 << 8) | (1 << 9) | (1 << 10) | (1 << 11) | (2 << 12) | 1;
        event.xclient.data.l[1] = move % 2 == 0 ? 140 : 100;
        event.xclient.data.l[2] = 100;
        event.xclient.data.l[3] = 400;
        event.xclient.data.l[4] = 300;
        XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
                   &event);
        XFlush(display);
        int newX = x;
        int newY = y;
        if (!PollUntil([&] { return CornerOf(display, window, newX, newY) && (newX != x || newY != y); })) {
            std::printf("the window did not move\n");
            return 1;
        }
        const auto arrived = std::chrono::steady_clock::now();
        int badgeX = 0;
        int badgeY = 0;
        if (!PollUntil([&] { return CornerOf(display, badge, badgeX, badgeY) && badgeX == newX && badgeY == newY; })) {
            std::printf("the badge did not follow to %d,%d (at %d,%d)\n", newX, newY, badgeX, badgeY);
            return 1;
        }
        lags.push_back(MillisecondsSince(arrived));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::sort(lags.begin(), lags.end());
    std::printf("badge lag over %d moves: median %.1f ms, largest %.1f ms\n", moves, lags[lags.size() / 2],
                lags.back());
    return 0;
}

// The monitors as the program sees them, through its own seam: what its layouts are given.
int PrintMonitors() {
    platform::x11::X11Platform* seam = platform::x11::X11Platform::Open(nullptr);
    if (seam == nullptr) {
        return 1;
    }
    std::vector<platform::MonitorHandle> monitors;
    seam->EnumDisplayMonitors(
        [](platform::MonitorHandle monitor, std::intptr_t list) noexcept {
            reinterpret_cast<std::vector<platform::MonitorHandle>*>(list)->push_back(monitor);
            return true;
        },
        reinterpret_cast<std::intptr_t>(&monitors));
    for (const platform::MonitorHandle monitor : monitors) {
        platform::MonitorInfo info;
        if (!seam->GetMonitorInfoA(monitor, info)) {
            return 1;
        }
        std::printf("monitor %llu %d %d %d %d work %d %d %d %d\n", static_cast<unsigned long long>(monitor),
                    info.monitor.left, info.monitor.top, info.monitor.right, info.monitor.bottom, info.work.left,
                    info.work.top, info.work.right, info.work.bottom);
    }
    return 0;  // the seam is left open, as the program leaves it: its threads may still use it
}

}  // namespace

int main(int argc, char** argv) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "tarnwhistle_x11_probe: cannot open the X display\n");
        return 1;
    }
    int status = 2;
    if (argc == 2 && std::strcmp(argv[1], "keys-down") == 0) {
        status = PrintKeysDown(display);
    } else if (argc == 3 && std::strcmp(argv[1], "close") == 0) {
        status = Close(display, static_cast<Window>(std::strtoul(argv[2], nullptr, 0)));
    } else if (argc == 3 && std::strcmp(argv[1], "maximise") == 0) {
        status = Maximise(display, static_cast<Window>(std::strtoul(argv[2], nullptr, 0)));
    } else if (argc == 3 && std::strcmp(argv[1], "tap") == 0) {
        status = Tap(display, argv[2]);
    } else if (argc == 2 && std::strcmp(argv[1], "watch-requests") == 0) {
        WatchRequests(display);
    } else if (argc == 5 && std::strcmp(argv[1], "badge-lag") == 0 && std::atoi(argv[4]) > 0) {
        status = BadgeLag(display, static_cast<Window>(std::strtoul(argv[2], nullptr, 0)),
                          static_cast<Window>(std::strtoul(argv[3], nullptr, 0)), std::atoi(argv[4]));
    } else if ((argc == 4 || argc == 5) && std::strcmp(argv[1], "drawn-at") == 0) {
        status = DrawnAt(display, std::atoi(argv[2]), std::atoi(argv[3]),
                         argc == 5 && std::strcmp(argv[4], "compositing") == 0);
    } else if (argc == 2 && std::strcmp(argv[1], "monitors") == 0) {
        status = PrintMonitors();
    } else {
        std::fprintf(stderr,
                     "usage: tarnwhistle_x11_probe keys-down | close WINDOW | maximise WINDOW | tap KEYSYM | "
                     "watch-requests | drawn-at X Y [compositing] | badge-lag WINDOW BADGE MOVES | monitors\n");
    }
    XCloseDisplay(display);
    return status;
}
