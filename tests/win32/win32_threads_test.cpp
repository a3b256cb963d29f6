#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>

#include "platform/win32/win32_platform.h"

TEST(Win32ThreadsTest, StartThreadRunsTheBodyOnAnotherThread) {
    Win32Platform os;
    // Shared with the detached thread, which may outlive this test if the wait times out.
    auto ranOn = std::make_shared<std::promise<platform::ThreadId>>();
    std::future<platform::ThreadId> result = ranOn->get_future();

    ASSERT_TRUE(os.StartThread([os, ranOn]() mutable { ranOn->set_value(os.GetCurrentThreadId()); }));

    ASSERT_EQ(result.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_NE(result.get(), os.GetCurrentThreadId());
}
