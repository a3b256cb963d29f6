// Opens N top-level windows whose WM_CLASS class part is chosen on the command line, and reports
// on standard output every key and button event each window receives, one line per event:
//
//   window <index> 0x<id>          once per window, when all are mapped; then "ready"
//   0x<id> key press <keycode> <time>  and "key release", "button press <n>", "button release
//                                      <n>"; the time is the event's server time
//
// Stand-in game windows: with three of class "GxWindowClass" the switching can be tried, and
// tested, without the game. Closing any window ends the program.
//
// Usage: tarnwhistle_test_windows [--count N] [--class NAME] [--size WxH] [--origin X,Y]
//                                 [--fullscreen yes] [--take-focus yes]
// With --fullscreen the windows ask the window manager to cover the monitor they are on, as a game
// in full-screen windowed mode does. With --take-focus they take the input focus themselves when
// the window manager offers it (WM_TAKE_FOCUS), as Wine's windows do; after a SIGUSR1 the next
// offer goes unanswered, as Wine under load now and then leaves one ("0x<id> focus offer missed").

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Options {
    int count = 1;
    std::string className = "GxWindowClass";
    unsigned width = 320;
    unsigned height = 240;
    int originX = 20;
    int originY = 40;
    bool fullscreen = false;
    bool takeFocus = false;
};

volatile std::sig_atomic_t g_missNextFocusOffer = 0;

void MissNextFocusOffer(int) {
    g_missNextFocusOffer = 1;
}

struct TestWindow {
    Window id = 0;
    int index = 0;
    int keyEvents = 0;
    int buttonEvents = 0;
};

constexpr int kGap = 30;  // between windows, room for the frames
const unsigned long kColours[] = {0x3465a4, 0x4e9a06, 0xc4a000, 0x75507b, 0xcc0000, 0x06989a};

[[noreturn]] void Usage() {
    std::fprintf(stderr,
                 "usage: tarnwhistle_test_windows [--count N] [--class NAME] [--size WxH] [--origin X,Y] "
                 "[--fullscreen yes] [--take-focus yes]\n");
    std::exit(2);
}

Options ParseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (i + 1 >= argc) {
            Usage();
        }
        const char* value = argv[++i];
        if (option == "--count") {
            options.count = std::atoi(value);
        } else if (option == "--class") {
            options.className = value;
        } else if (option == "--size") {
            if (std::sscanf(value, "%ux%u", &options.width, &options.height) != 2) {
                Usage();
            }
        } else if (option == "--origin") {
            if (std::sscanf(value, "%d,%d", &options.originX, &options.originY) != 2) {
                Usage();
            }
        } else if (option == "--fullscreen") {
            options.fullscreen = std::strcmp(value, "yes") == 0;
        } else if (option == "--take-focus") {
            options.takeFocus = std::strcmp(value, "yes") == 0;
        } else {
            Usage();
        }
    }
    if (options.count < 1 || options.width == 0 || options.height == 0) {
        Usage();
    }
    return options;
}

struct Protocols {
    Atom protocols;
    Atom deleteWindow;
    Atom takeFocus;
};

Window CreateWindow(Display* display, const Options& options, int index, const Protocols& protocols) {
    const int screen = DefaultScreen(display);
    const int x = options.originX + index * (static_cast<int>(options.width) + kGap);
    const Window window = XCreateSimpleWindow(
        display, RootWindow(display, screen), x, options.originY, options.width, options.height, 0,
        BlackPixel(display, screen), kColours[static_cast<std::size_t>(index) % std::size(kColours)]);
    const std::string title = options.className + " " + std::to_string(index + 1);
    XStoreName(display, window, title.c_str());
    std::string instance = "tarnwhistle-test-window";
    XClassHint classHint{instance.data(), const_cast<char*>(options.className.c_str())};
    XSetClassHint(display, window, &classHint);
    // The user's position: a window manager places the windows where the tests expect them.
    XSizeHints size{};
    size.flags = USPosition | USSize;
    size.x = x;
    size.y = options.originY;
    size.width = static_cast<int>(options.width);
    size.height = static_cast<int>(options.height);
    XSetWMNormalHints(display, window, &size);
    XWMHints hints{};
    hints.flags = InputHint;
    hints.input = options.takeFocus ? False : True;  // without the hint, the window manager gives the focus
    XSetWMHints(display, window, &hints);
    long pid = getpid();
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<unsigned char*>(&pid), 1);
    if (options.fullscreen) {
        Atom fullscreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
        XChangeProperty(display, window, XInternAtom(display, "_NET_WM_STATE", False), XA_ATOM, 32,
                        PropModeReplace, reinterpret_cast<unsigned char*>(&fullscreen), 1);
    }
    Atom supported[] = {protocols.deleteWindow, protocols.takeFocus};
    XSetWMProtocols(display, window, supported, options.takeFocus ? 2 : 1);
    XSelectInput(display, window,
                 ExposureMask | KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask |
                     StructureNotifyMask);
    XMapWindow(display, window);
    return window;
}

void Draw(Display* display, const TestWindow& window, const Options& options) {
    const std::string text = options.className + " #" + std::to_string(window.index + 1) + "  keys " +
                             std::to_string(window.keyEvents) + "  buttons " +
                             std::to_string(window.buttonEvents);
    XClearWindow(display, window.id);
    const GC gc = DefaultGC(display, DefaultScreen(display));
    XSetForeground(display, gc, WhitePixel(display, DefaultScreen(display)));
    XDrawString(display, window.id, gc, 10, 20, text.c_str(), static_cast<int>(text.size()));
}

TestWindow* Find(std::vector<TestWindow>& windows, Window id) {
    for (TestWindow& window : windows) {
        if (window.id == id) {
            return &window;
        }
    }
    return nullptr;
}

bool IsMapped(Display* display, Window window) {
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) != 0 && attributes.map_state != IsUnmapped;
}

// A window manager that is still starting may drop a map request; it is asked again until every
// window is up.
void WaitUntilMapped(Display* display, std::vector<TestWindow>& windows, const Options& options) {
    constexpr int kRetryMs = 500;
    for (;;) {
        bool allMapped = true;
        for (const TestWindow& window : windows) {
            allMapped = IsMapped(display, window.id) && allMapped;
        }
        if (allMapped) {
            return;
        }
        pollfd connection{ConnectionNumber(display), POLLIN, 0};
        if (XPending(display) == 0 && poll(&connection, 1, kRetryMs) == 0) {
            for (const TestWindow& window : windows) {
                XMapWindow(display, window.id);
            }
        }
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (TestWindow* window = event.type == Expose ? Find(windows, event.xexpose.window) : nullptr) {
                Draw(display, *window, options);
            }
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = ParseOptions(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "cannot open display\n");
        return 1;
    }
    const Protocols protocols{XInternAtom(display, "WM_PROTOCOLS", False),
                              XInternAtom(display, "WM_DELETE_WINDOW", False),
                              XInternAtom(display, "WM_TAKE_FOCUS", False)};
    if (options.takeFocus) {
        std::signal(SIGUSR1, MissNextFocusOffer);
    }
    std::vector<TestWindow> windows;
    for (int i = 0; i < options.count; ++i) {
        windows.push_back({CreateWindow(display, options, i, protocols), i, 0, 0});
    }
    WaitUntilMapped(display, windows, options);
    for (const TestWindow& window : windows) {
        std::printf("window %d 0x%lx\n", window.index + 1, window.id);
    }
    std::printf("ready\n");

    for (bool running = true; running;) {
        XEvent event;
        XNextEvent(display, &event);
        TestWindow* window = Find(windows, event.xany.window);
        if (window == nullptr) {
            continue;
        }
        switch (event.type) {
            case KeyPress:
            case KeyRelease:
                ++window->keyEvents;
                std::printf("0x%lx key %s %u %lu\n", window->id, event.type == KeyPress ? "press" : "release",
                            event.xkey.keycode, event.xkey.time);
                Draw(display, *window, options);
                break;
            case ButtonPress:
            case ButtonRelease:
                ++window->buttonEvents;
                std::printf("0x%lx button %s %u\n", window->id,
                            event.type == ButtonPress ? "press" : "release", event.xbutton.button);
                Draw(display, *window, options);
                break;
            case Expose:
                Draw(display, *window, options);
                break;
            case ClientMessage: {
                if (event.xclient.message_type != protocols.protocols) {
                    break;
                }
                const auto protocol = static_cast<Atom>(event.xclient.data.l[0]);
                if (protocol == protocols.takeFocus && g_missNextFocusOffer != 0) {
                    g_missNextFocusOffer = 0;
                    std::printf("0x%lx focus offer missed\n", window->id);
                } else if (protocol == protocols.takeFocus) {
                    XSetInputFocus(display, window->id, RevertToParent, static_cast<Time>(event.xclient.data.l[1]));
                }
                running = protocol != protocols.deleteWindow;
                break;
            }
            default:
                break;
        }
    }
    XCloseDisplay(display);
    return 0;
}
