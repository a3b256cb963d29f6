#include "platform/thread_launcher.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

namespace platform {
namespace {

struct LaunchQueue {
    std::mutex mutex;
    std::condition_variable queued;
    std::deque<std::function<void()>> bodies;
    bool launcherRunning = false;
};

void StartDetached(std::function<void()> body) noexcept {
    try {
        std::thread(std::move(body)).detach();
    } catch (...) {
        // Out of threads or memory: this request is dropped, as a failed start drops it.
    }
}

[[noreturn]] void ServeLaunches(LaunchQueue& queue) noexcept {
    std::unique_lock<std::mutex> lock(queue.mutex);
    for (;;) {
        queue.queued.wait(lock, [&] { return !queue.bodies.empty(); });
        std::function<void()> body = std::move(queue.bodies.front());
        queue.bodies.pop_front();
        lock.unlock();
        StartDetached(std::move(body));
        lock.lock();
    }
}

// Leaked on purpose: the launcher thread waits on it until the process ends.
LaunchQueue& Queue() {
    static LaunchQueue* const queue = new LaunchQueue;
    return *queue;
}

// With the queue's mutex held. False when no launcher thread can be started.
bool EnsureLauncher(LaunchQueue& queue) noexcept {
    if (!queue.launcherRunning) {
        try {
            std::thread([&queue] { ServeLaunches(queue); }).detach();
            queue.launcherRunning = true;
        } catch (...) {
            return false;
        }
    }
    return true;
}

}  // namespace

void StartThreadLauncher() noexcept {
    LaunchQueue& queue = Queue();
    std::lock_guard<std::mutex> lock(queue.mutex);
    EnsureLauncher(queue);
}

bool LaunchDetached(std::function<void()> body) noexcept {
    LaunchQueue& queue = Queue();
    {
        std::unique_lock<std::mutex> lock(queue.mutex);
        if (EnsureLauncher(queue)) {
            try {
                queue.bodies.push_back(std::move(body));
            } catch (...) {
                return false;
            }
            lock.unlock();
            queue.queued.notify_one();
            return true;
        }
    }
    // No launcher: start the thread here, paying its cost on the caller's time.
    try {
        std::thread(std::move(body)).detach();
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace platform
