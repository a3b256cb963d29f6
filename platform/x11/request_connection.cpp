#include "platform/x11/request_connection.h"

namespace platform::x11 {

void RequestConnection::ReadQueuedEvents() noexcept {
    while (XEventsQueued(display_, QueuedAlready) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        if (event.type == MappingNotify) {
            // Keeps this connection's copy of the key mapping current: SendInput looks keys up in it.
            XRefreshKeyboardMapping(&event.xmapping);
        }
    }
}

}  // namespace platform::x11
