// Moves the pointer as a fast gaming mouse does: one pixel to and fro, RATE times a second for
// SECONDS, through XTest, each move sent at its own moment (an absolute schedule, so that a late
// move does not push the others back). Prints "moves N" when done.
//
// Usage: tarnwhistle_motion_source RATE SECONDS

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <time.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: tarnwhistle_motion_source RATE SECONDS\n");
        return 2;
    }
    const long rate = std::atol(argv[1]);
    const long moves = rate * std::atol(argv[2]);
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr || rate <= 0) {
        std::fprintf(stderr, "tarnwhistle_motion_source: no X display, or no rate\n");
        return 1;
    }
    const long periodNs = 1'000'000'000L / rate;
    timespec next{};
    clock_gettime(CLOCK_MONOTONIC, &next);
    for (long move = 0; move < moves; ++move) {
        next.tv_nsec += periodNs;
        while (next.tv_nsec >= 1'000'000'000L) {
            next.tv_nsec -= 1'000'000'000L;
            ++next.tv_sec;
        }
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
        XTestFakeRelativeMotionEvent(display, move % 2 == 0 ? 1 : -1, 0, CurrentTime);
        XFlush(display);
    }
    XSync(display, False);
    std::printf("moves %ld\n", moves);
    return 0;
}
