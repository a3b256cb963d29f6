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

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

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

int Close(Display* display, Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "_NET_CLOSE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = CurrentTime;
    event.xclient.data.l[1] = 2;  // source indication: a pager or taskbar
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);
    XSync(display, False);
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
    } else if (argc == 3 && std::strcmp(argv[1], "tap") == 0) {
        status = Tap(display, argv[2]);
    } else if (argc == 2 && std::strcmp(argv[1], "watch-requests") == 0) {
        WatchRequests(display);
    } else {
        std::fprintf(stderr,
                     "usage: tarnwhistle_x11_probe keys-down | close WINDOW | tap KEYSYM | watch-requests\n");
    }
    XCloseDisplay(display);
    return status;
}
