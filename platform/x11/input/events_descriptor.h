#pragma once

// The descriptor that the event loop watches for the events connection. The X socket alone does not
// do: any call that sends on a connection also reads whatever the server has sent meanwhile (xcb
// polls for input while it writes), and any round trip reads up to its reply, so the events that
// were waiting end up in Xlib's queue and the socket no longer shows them. A loop watching the
// socket would then sleep with a key release queued until the server sends something more.
//
// So the loop watches an epoll descriptor instead, readable while the socket is or while a signal
// of this object's is raised: a call off the pump that may have moved events into the queue raises
// it, and the pump lowers it before it drains the queue.
//
// Threading model: used only by the thread that reads the events connection.

namespace platform::x11 {

class EventsDescriptor {
public:
    // Watches `connection`, the events connection's socket. Should the kernel refuse an epoll
    // descriptor or an eventfd, the socket itself is watched and Raise does nothing.
    explicit EventsDescriptor(int connection) noexcept;
    ~EventsDescriptor();
    EventsDescriptor(const EventsDescriptor&) = delete;
    EventsDescriptor& operator=(const EventsDescriptor&) = delete;

    int Fd() const noexcept { return epoll_ >= 0 ? epoll_ : connection_; }
    // Events may wait in Xlib's queue: the descriptor is readable until Lower.
    void Raise() noexcept;
    void Lower() noexcept;

private:
    int connection_;
    int epoll_ = -1;
    int signal_ = -1;
};

}  // namespace platform::x11
