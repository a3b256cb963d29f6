// What happens on the desktop while a test switches, as a window manager and the X server see it:
// the raw key events (the test's own injected keys) with the window that had the input focus,
// every request to activate a window or to change the workspace (the client messages sent to the
// root), and every change of the active window and of the workspace. Each line starts with the host's raw monotonic clock in µs, the
// clock that the Windows stand-in clients stamp their activations with, so that one timeline
// can be read from all the logs of a run. Each line read from standard input (the test's own
// steps) is stamped the same way, as "mark <line>".
//
// Usage: tarnwhistle_desktop_watch   prints "ready", then one line per event until it is ended

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

double RawMicroseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC_RAW, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

long ReadCardinal(Display* display, Window window, Atom property, Atom type) {
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    long value = -1;
    if (XGetWindowProperty(display, window, property, 0, 1, False, type, &actualType, &format, &count,
                           &remaining, &data) == Success &&
        data != nullptr && count == 1 && format == 32) {
        value = *reinterpret_cast<long*>(data);
    }
    if (data != nullptr) {
        XFree(data);
    }
    return value;
}

bool SelectRawKeys(Display* display, int& opcode) {
    int event = 0;
    int error = 0;
    if (!XQueryExtension(display, "XInputExtension", &opcode, &event, &error)) {
        return false;
    }
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(bits, XI_RawKeyPress);
    XISetMask(bits, XI_RawKeyRelease);
    XIEventMask mask{XIAllMasterDevices, sizeof bits, bits};
    return XISelectEvents(display, DefaultRootWindow(display), &mask, 1) == Success;
}

}  // namespace

int main() {
    Display* display = XOpenDisplay(nullptr);
    int xinput = 0;
    if (display == nullptr || !SelectRawKeys(display, xinput)) {
        std::fprintf(stderr, "tarnwhistle_desktop_watch: no X display with XInput2\n");
        return 1;
    }
    const Window root = DefaultRootWindow(display);
    const Atom activeWindow = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    const Atom currentDesktop = XInternAtom(display, "_NET_CURRENT_DESKTOP", False);
    // Client messages to the root reach every client that selects substructure events there.
    XSelectInput(display, root, PropertyChangeMask | SubstructureNotifyMask);
    std::printf("ready\n");
    std::fflush(stdout);
    std::string marks;
    pollfd inputs[2] = {{ConnectionNumber(display), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
    for (;;) {
        if (XPending(display) == 0) {
            poll(inputs, 2, -1);
        }
        if ((inputs[1].revents & POLLIN) != 0) {
            char buffer[512];
            const ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
            marks.append(buffer, got > 0 ? static_cast<std::size_t>(got) : 0);
            for (std::size_t end; (end = marks.find('\n')) != std::string::npos; marks.erase(0, end + 1)) {
                std::printf("%.1f mark %s\n", RawMicroseconds(), marks.substr(0, end).c_str());
            }
            std::fflush(stdout);
        }
        // At the end of the marks only the events are watched.
        inputs[1].fd = (inputs[1].revents & (POLLHUP | POLLERR)) != 0 ? -1 : inputs[1].fd;
        inputs[1].revents = 0;
        if (XPending(display) == 0) {
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        const double now = RawMicroseconds();
        if (event.type == PropertyNotify && event.xproperty.atom == activeWindow) {
            std::printf("%.1f active 0x%lx\n", now, ReadCardinal(display, root, activeWindow, XA_WINDOW));
        } else if (event.type == PropertyNotify && event.xproperty.atom == currentDesktop) {
            std::printf("%.1f desktop %ld\n", now, ReadCardinal(display, root, currentDesktop, XA_CARDINAL));
        } else if (event.type == ClientMessage && event.xclient.message_type == activeWindow) {
            std::printf("%.1f request-active 0x%lx source %ld time %lu\n", now, event.xclient.window,
                        event.xclient.data.l[0], static_cast<unsigned long>(event.xclient.data.l[1]));
        } else if (event.type == ClientMessage && event.xclient.message_type == currentDesktop) {
            std::printf("%.1f request-desktop %ld\n", now, event.xclient.data.l[0]);
        } else if (event.type == GenericEvent && event.xcookie.extension == xinput &&
                   XGetEventData(display, &event.xcookie)) {
            const auto* raw = static_cast<const XIRawEvent*>(event.xcookie.data);
            // Where the key went: the window holding the input focus as the event is read.
            Window focus = None;
            int revert = 0;
            XGetInputFocus(display, &focus, &revert);
            std::printf("%.1f key %s %d time %lu focus 0x%lx\n", now,
                        event.xcookie.evtype == XI_RawKeyPress ? "press" : "release", raw->detail,
                        static_cast<unsigned long>(raw->time), focus);
            XFreeEventData(display, &event.xcookie);
        }
        std::fflush(stdout);
    }
}
