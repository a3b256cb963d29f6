// The connection that the window, cursor and key calls share, on a private Xvfb server.

// Before the X headers, whose None macro would clash with GoogleTest's own.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <cstdlib>

#include "platform/x11/request_connection.h"
#include "tests/x11/private_server.h"

namespace platform::x11 {
namespace {

// Every change of the key mapping sends a MappingNotify to each client that Xlib does not connect
// with XKB (it does not where XKB_DISABLE is set). Nothing but the exchanges reads this connection,
// and the notices of a session in which a tool such as xdotool mapped keys for a moment (twice for
// each key it types that the layout lacks) piled up on it without end.
TEST(RequestConnection, KeyMapNoticesDoNotPileUp) {
    PrivateServer server;
    ASSERT_NE(server.display(), nullptr) << "Xvfb did not start";
    setenv("XKB_DISABLE", "1", 1);  // read by XOpenDisplay only
    Display* shared = XOpenDisplay(server.name().c_str());
    unsetenv("XKB_DISABLE");
    ASSERT_NE(shared, nullptr);
    RequestConnection connection(shared);

    int first = 0;
    int last = 0;
    XDisplayKeycodes(server.display(), &first, &last);
    for (int i = 0; i < 100; ++i) {
        KeySym keysym = i % 2 == 0 ? XK_slash : NoSymbol;
        XChangeKeyboardMapping(server.display(), last, 1, &keysym, 1);
    }
    XSync(server.display(), False);
    // The reply to this round trip comes after every notice that the changes sent.
    connection.With([](Display* d) { XSync(d, False); });
    EXPECT_EQ(XEventsQueued(shared, QueuedAlready), 0);

    XCloseDisplay(shared);
}

}  // namespace
}  // namespace platform::x11
