// Measures how long a switch takes as a player would feel it: from a SPACE release injected with
// XTest to the window manager's announcement of the new active window (_NET_ACTIVE_WINDOW). One
// connection for both, so no process start or round trip of a helper tool is counted.
//
// Usage: tarnwhistle_latency_probe SWITCHES [--wheel] [--activations FILE]
// With --wheel each switch is asked for by one wheel notch (button 4) instead of the release.
// With --activations the end of a switch is the next "active N MICROSECONDS" line that a window
// writes to FILE, stamped with the raw monotonic clock (Wine's performance counter), instead of
// the window manager's announcement: under Wine, Windows' foreground is what the game sees.
// Prints "switch <ms>" for each switch, then "median <ms> p95 <ms> of <n>", or "missed <k>" on a
// line of its own for triggers that switched nothing within two seconds.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Waits for the next change of the root's _NET_ACTIVE_WINDOW; false after `timeout`.
bool WaitForActiveWindowChange(Display* display, Atom activeWindow, Clock::duration timeout) {
    const Clock::time_point deadline = Clock::now() + timeout;
    pollfd descriptor{ConnectionNumber(display), POLLIN, 0};
    while (Clock::now() < deadline) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == PropertyNotify && event.xproperty.atom == activeWindow) {
                return true;
            }
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        poll(&descriptor, 1, static_cast<int>(std::max<long long>(1, left.count())));
    }
    return false;
}

double RawMicroseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC_RAW, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

// The times of the "active" lines of the file, in order.
std::vector<double> ReadActivations(const char* path) {
    std::vector<double> times;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) {
        std::istringstream words(line);
        std::string word;
        int window = 0;
        double time = 0;
        if (words >> word >> window >> time && word == "active") {
            times.push_back(time);
        }
    }
    return times;
}

// Waits for an activation after the first `seen`; its time, or a negative value after `timeout`.
double WaitForActivation(const char* path, std::size_t seen, Clock::duration timeout) {
    const Clock::time_point deadline = Clock::now() + timeout;
    while (Clock::now() < deadline) {
        const std::vector<double> times = ReadActivations(path);
        if (times.size() > seen) {
            return times[seen];
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return -1;
}

void DropPendingEvents(Display* display) {
    XSync(display, False);
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const int switches = argc > 1 ? std::atoi(argv[1]) : 20;
    bool wheel = false;
    const char* activations = nullptr;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--wheel") == 0) {
            wheel = true;
        } else if (std::strcmp(argv[i], "--activations") == 0 && i + 1 < argc) {
            activations = argv[++i];
        }
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr || switches <= 0) {
        std::fprintf(stderr, "usage: %s SWITCHES, with $DISPLAY set\n", argv[0]);
        return 2;
    }
    const Atom activeWindow = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    XSelectInput(display, DefaultRootWindow(display), PropertyChangeMask);
    const KeyCode space = XKeysymToKeycode(display, XK_space);

    std::vector<double> latencies;
    int missed = 0;
    for (int i = 0; i < switches; ++i) {
        if (!wheel) {
            XTestFakeKeyEvent(display, space, True, CurrentTime);
        }
        DropPendingEvents(display);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        DropPendingEvents(display);
        const std::size_t seen = activations != nullptr ? ReadActivations(activations).size() : 0;
        const Clock::time_point released = Clock::now();
        const double releasedRaw = RawMicroseconds();
        if (wheel) {
            XTestFakeButtonEvent(display, 4, True, CurrentTime);
            XTestFakeButtonEvent(display, 4, False, CurrentTime);
        } else {
            XTestFakeKeyEvent(display, space, False, CurrentTime);
        }
        XFlush(display);
        if (activations != nullptr) {
            const double activated = WaitForActivation(activations, seen, std::chrono::seconds(2));
            if (activated < 0) {
                ++missed;
                continue;
            }
            latencies.push_back((activated - releasedRaw) / 1e3);
        } else {
            if (!WaitForActiveWindowChange(display, activeWindow, std::chrono::seconds(2))) {
                ++missed;
                continue;
            }
            latencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - released).count());
        }
        std::printf("switch %.2f\n", latencies.back());
        std::this_thread::sleep_for(std::chrono::milliseconds(150));  // let the switch thread finish
    }
    XCloseDisplay(display);
    if (latencies.empty()) {
        std::printf("missed %d\n", missed);
        return 1;
    }
    std::sort(latencies.begin(), latencies.end());
    const std::size_t n = latencies.size();
    const double median = n % 2 == 1 ? latencies[n / 2] : (latencies[n / 2 - 1] + latencies[n / 2]) / 2;
    const double p95 = latencies[static_cast<std::size_t>(std::ceil(0.95 * static_cast<double>(n))) - 1];
    std::printf("median %.1f p95 %.1f of %zu\n", median, p95, n);
    if (missed > 0) {
        std::printf("missed %d\n", missed);
    }
    return missed > 0 ? 1 : 0;
}
