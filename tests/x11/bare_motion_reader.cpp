// The floor for the cost of mouse motion: a bare program that reads the same raw XInput2 motion
// events of the whole desktop as the program, and does nothing with them.
//
// Usage: tarnwhistle_bare_motion_reader   prints "ready", then reads until it is ended

#include <poll.h>

#include <cstdio>

#include "raw_motion.h"

int main() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr || !SelectRawMotion(display)) {
        std::fprintf(stderr, "tarnwhistle_bare_motion_reader: no X display with XInput2\n");
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    for (;;) {
        poll(&connection, 1, -1);
        ReadPendingEvents(display);
    }
}
