// The floor for the switch latency on X11: the same algorithm as the program, written straight on
// Xlib with nothing else. On a SPACE release (or a wheel notch) while a window of class
// "GxWindowClass" is in front, it lists _NET_CLIENT_LIST, reads each client's class, takes the one
// after the window in front in handle order, and starts a thread that sleeps 50 ms and asks the
// window manager to activate it.
//
// Usage: tarnwhistle_bare_switcher [--wheel]
// Prints "ready", then "hold <ms>" for each event that asked for a switch: the time from reading
// the event to the thread being started, during which the next event waits.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XInput2.h>
#include <X11/keysym.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

volatile std::sig_atomic_t g_stop = 0;

void Stop(int) {
    g_stop = 1;
}

std::vector<unsigned long> ReadWindows(Display* display, Window window, Atom property, long count) {
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> result;
    if (XGetWindowProperty(display, window, property, 0, count, False, XA_WINDOW, &type, &format, &items,
                           &after, &data) == Success &&
        data != nullptr) {
        const auto* values = reinterpret_cast<const unsigned long*>(data);
        result.assign(values, values + items);
    }
    if (data != nullptr) {
        XFree(data);
    }
    return result;
}

std::string ClassOf(Display* display, Window window) {
    XClassHint hint{};
    if (XGetClassHint(display, window, &hint) == 0) {
        return {};
    }
    std::string name = hint.res_class != nullptr ? hint.res_class : "";
    XFree(hint.res_name);
    XFree(hint.res_class);
    return name;
}

void Activate(Display* display, Atom activeWindow, Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = activeWindow;
    event.xclient.format = 32;
    event.xclient.data.l[0] = 2;
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);
    XFlush(display);
}

}  // namespace

int main(int argc, char** argv) {
    const bool wheel = argc > 1 && std::strcmp(argv[1], "--wheel") == 0;
    XInitThreads();
    Display* events = XOpenDisplay(nullptr);
    Display* requests = XOpenDisplay(nullptr);
    int opcode = 0;
    int firstEvent = 0;
    int firstError = 0;
    if (events == nullptr || requests == nullptr ||
        !XQueryExtension(events, "XInputExtension", &opcode, &firstEvent, &firstError)) {
        std::fprintf(stderr, "tarnwhistle_bare_switcher: no X display with XInput2\n");
        return 1;
    }
    const Window root = DefaultRootWindow(events);
    const Atom activeWindow = XInternAtom(requests, "_NET_ACTIVE_WINDOW", False);
    const Atom clientList = XInternAtom(requests, "_NET_CLIENT_LIST", False);
    const int space = XKeysymToKeycode(events, XK_space);
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    // XISetMask narrows an int into the mask's bytes: only with a constant event is that provably safe.
    if (wheel) {
        XISetMask(bits, XI_RawButtonPress);
    } else {
        XISetMask(bits, XI_RawKeyRelease);
    }
    XIEventMask mask{XIAllMasterDevices, sizeof bits, bits};
    XISelectEvents(events, root, &mask, 1);
    XFlush(events);

    struct sigaction stop {};
    stop.sa_handler = Stop;
    sigaction(SIGTERM, &stop, nullptr);
    sigaction(SIGINT, &stop, nullptr);
    std::printf("ready\n");
    std::fflush(stdout);

    pollfd connection{ConnectionNumber(events), POLLIN, 0};
    while (g_stop == 0) {
        while (XPending(events) > 0) {
            XEvent event;
            XNextEvent(events, &event);
            if (event.type != GenericEvent || event.xcookie.extension != opcode ||
                !XGetEventData(events, &event.xcookie)) {
                continue;
            }
            const auto* raw = static_cast<const XIRawEvent*>(event.xcookie.data);
            const bool trigger = wheel ? raw->detail == 4 || raw->detail == 5 : raw->detail == space;
            XFreeEventData(events, &event.xcookie);
            if (!trigger) {
                continue;
            }
            const auto read = std::chrono::steady_clock::now();
            const std::vector<unsigned long> front = ReadWindows(requests, root, activeWindow, 1);
            if (front.empty() || ClassOf(requests, front[0]) != "GxWindowClass") {
                continue;
            }
            std::vector<unsigned long> games;
            for (unsigned long client : ReadWindows(requests, root, clientList, 4096)) {
                const std::string name = ClassOf(requests, client);
                if (name == "GxWindowClass" || name == "GxWindowClassD3d" || name == "triuiScreen") {
                    games.push_back(client);
                }
            }
            if (games.size() < 2) {
                continue;
            }
            std::sort(games.begin(), games.end());
            const auto found = std::find(games.begin(), games.end(), front[0]);
            const Window next =
                found == games.end() || found + 1 == games.end() ? games.front() : *(found + 1);
            std::thread([requests, activeWindow, next] {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                Activate(requests, activeWindow, next);
            }).detach();
            const double held =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - read).count();
            std::printf("hold %.4f\n", held);
            std::fflush(stdout);
        }
        poll(&connection, 1, 100);
    }
    return 0;
}
