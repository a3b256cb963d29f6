#pragma once

// The X connection that the seam's window, cursor and key calls share: one short exchange with
// the server at a time, under a mutex.
//
// The connection selects no events but the server clock's, which it reads itself
// (server_clock.h), yet the server sends some unasked: a MappingNotify for each change of the
// keyboard mapping (every setxkbmap, and every key that a tool such as xdotool maps for a moment
// to type a symbol) whenever Xlib does not speak XKB on the connection, as where XKB_DISABLE is
// set; with XKB, checked on Xvfb, none arrive. Xlib queues whatever arrives while it
// waits for a reply, and nothing else reads that queue, so each exchange ends by reading what is
// queued: a program that runs for days would otherwise hold every notice of those days.
//
// Threading model: With runs on any thread, the switch threads and the GUI thread at once; each
// exchange, and the reading after it, holds the mutex.

#include <X11/Xlib.h>

#include <mutex>

namespace platform::x11 {

class RequestConnection {
public:
    explicit RequestConnection(Display* display) : display_(display) {}
    RequestConnection(const RequestConnection&) = delete;
    RequestConnection& operator=(const RequestConnection&) = delete;

    // Runs `exchange(display)` alone on the connection and returns what it returns.
    template <typename Exchange>
    auto With(Exchange exchange) -> decltype(exchange(static_cast<Display*>(nullptr))) {
        std::lock_guard<std::mutex> lock(mutex_);
        const QueueReader reader{this};  // after the exchange, also when it returns a value
        return exchange(display_);
    }

    // For what needs no exchange, such as the display's name, and for set-up before any thread
    // shares the connection.
    Display* display() const noexcept { return display_; }

private:
    struct QueueReader {
        RequestConnection* connection;
        ~QueueReader() { connection->ReadQueuedEvents(); }
    };

    // Reads only what Xlib has queued already: never a round trip, never a wait.
    void ReadQueuedEvents() noexcept;

    Display* display_;
    std::mutex mutex_;
};

}  // namespace platform::x11
