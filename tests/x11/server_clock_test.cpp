// The X server's time as the activation requests carry it, on a private Xvfb server.

// Before the X headers, whose None macro would clash with GoogleTest's own.
#include <gtest/gtest.h>

#include <X11/Xatom.h>

#include <chrono>
#include <thread>

#include "platform/x11/server_clock.h"
#include "tests/x11/private_server.h"

namespace platform::x11 {
namespace {

// The time of an event that another client caused just now: a property change of its own window.
Time TimeOfAnotherClientsEvent(Display* other) {
    XSetWindowAttributes attributes{};
    attributes.event_mask = PropertyChangeMask;
    const Window window = XCreateWindow(other, DefaultRootWindow(other), 0, 0, 1, 1, 0, 0, InputOnly,
                                        CopyFromParent, CWEventMask, &attributes);
    const unsigned char value = 1;
    XChangeProperty(other, window, XA_WM_NAME, XA_STRING, 8, PropModeReplace, &value, 1);
    XEvent notice;
    XWindowEvent(other, window, PropertyChangeMask, &notice);
    return notice.xproperty.time;
}

// A stamp taken after another client's input is never older than that input, whatever this
// program has read of it, and the clock follows the server's own.
TEST(ServerClock, IsNeverBehindWhatTheServerDidBeforeAndLeavesNothingQueued) {
    PrivateServer server;
    ASSERT_NE(server.display(), nullptr) << "Xvfb did not start";
    Display* shared = XOpenDisplay(server.name().c_str());
    ASSERT_NE(shared, nullptr);
    const ServerClock clock(shared);

    const Time before = TimeOfAnotherClientsEvent(server.display());
    const Time now = clock.Now(shared);
    EXPECT_GE(now, before);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_GE(clock.Now(shared) - now, 40u) << "server time in milliseconds";
    EXPECT_EQ(XEventsQueued(shared, QueuedAlready), 0) << "the clock reads its own notices";
    XCloseDisplay(shared);
}

}  // namespace
}  // namespace platform::x11
