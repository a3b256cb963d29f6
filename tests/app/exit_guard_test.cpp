/*
 * Hands RunWithExitGuard steps that return, throw a standard exception or throw something else,
 * and compares the returned status and the text captured from standard output.
 */
#include "app/exit_guard.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Has no std::exception base, so a handler for standard exceptions cannot catch it; like the
// thrown int, it must end in status 2.
struct NotAStandardException {};

TEST(RunWithExitGuard, TurnsHowTheStepsEndIntoTheExitStatusAndText) {
    const struct {
        std::function<void()> steps;
        int status;
        const char* output;
    } cases[] = {
        {[] {}, 0, ""},
        {[] { throw std::runtime_error("display gone"); }, 1, "Error: display gone\n"},
        {[] { throw std::bad_alloc(); }, 1, "Error: std::bad_alloc\n"},
        {[] { throw NotAStandardException(); }, 2, "Generic fail."},
        {[] { throw 42; }, 2, "Generic fail."},
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStdout();
        const int status = RunWithExitGuard(c.steps);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.output);
        EXPECT_EQ(status, c.status);
    }
}

TEST(RunWithExitGuard, StepsAfterTheThrowAreSkipped) {
    bool reached = false;
    testing::internal::CaptureStdout();
    // The status does not matter here; the capture around the call only keeps the error text out
    // of the test's own output.
    RunWithExitGuard([&] {
        throw std::logic_error("early");
        reached = true;
    });
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(reached);
}

}  // namespace
