#include "platform/thread_launcher.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

namespace {

// The launcher only takes thread creation off the caller's time: every body still gets a thread
// of its own, so that requests never wait for one another.
TEST(ThreadLauncher, EachBodyRunsOnANewThreadOfItsOwnAtOnce) {
    struct Seen {
        std::mutex mutex;
        std::condition_variable changed;
        std::set<std::thread::id> threads;
        int waiting = 0;
    };
    auto seen = std::make_shared<Seen>();  // shared: the threads may outlive a failed test
    constexpr int kBodies = 3;
    for (int i = 0; i < kBodies; ++i) {
        ASSERT_TRUE(platform::LaunchDetached([seen] {
            std::unique_lock<std::mutex> lock(seen->mutex);
            seen->threads.insert(std::this_thread::get_id());
            ++seen->waiting;
            seen->changed.notify_all();
            // Held until all have started: one body that blocks must not hold back the next.
            seen->changed.wait_for(lock, std::chrono::seconds(5), [&] { return seen->waiting == kBodies; });
        }));
    }
    std::unique_lock<std::mutex> lock(seen->mutex);
    ASSERT_TRUE(
        seen->changed.wait_for(lock, std::chrono::seconds(5), [&] { return seen->waiting == kBodies; }));
    EXPECT_EQ(seen->threads.size(), static_cast<std::size_t>(kBodies));
    EXPECT_EQ(seen->threads.count(std::this_thread::get_id()), 0u);
}

}  // namespace
