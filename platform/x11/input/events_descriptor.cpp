#include "platform/x11/input/events_descriptor.h"

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

namespace platform::x11 {

namespace {

bool Watch(int epoll, int fd) {
    epoll_event watched{};
    watched.events = EPOLLIN;
    watched.data.fd = fd;
    return epoll_ctl(epoll, EPOLL_CTL_ADD, fd, &watched) == 0;
}

}  // namespace

EventsDescriptor::EventsDescriptor(int connection) noexcept : connection_(connection) {
    epoll_ = epoll_create1(EPOLL_CLOEXEC);
    signal_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (epoll_ < 0 || signal_ < 0 || !Watch(epoll_, connection_) || !Watch(epoll_, signal_)) {
        if (epoll_ >= 0) {
            close(epoll_);
        }
        if (signal_ >= 0) {
            close(signal_);
        }
        epoll_ = -1;
        signal_ = -1;
    }
}

EventsDescriptor::~EventsDescriptor() {
    if (epoll_ >= 0) {
        close(epoll_);
        close(signal_);
    }
}

void EventsDescriptor::Raise() noexcept {
    if (signal_ >= 0) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = write(signal_, &one, sizeof one);
    }
}

void EventsDescriptor::Lower() noexcept {
    if (signal_ >= 0) {
        std::uint64_t count = 0;
        [[maybe_unused]] const ssize_t read = ::read(signal_, &count, sizeof count);
    }
}

}  // namespace platform::x11
