#include "platform/x11/session_name.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

namespace {

using platform::x11::ClaimSessionName;
using platform::x11::DisplayWithoutScreen;

// Unique to this test run, so that parallel runs and a running program do not meet.
std::string TestName(const char* what) {
    return std::string("tarnwhistle-test/") + what + "/" + std::to_string(getpid());
}

TEST(SessionNameTest, SecondClaimOnTheSameDisplayFindsTheNameHeld) {
    bool alreadyExists = true;
    ASSERT_TRUE(ClaimSessionName(TestName("same"), ":7", alreadyExists));
    EXPECT_FALSE(alreadyExists);
    // Another screen of the same display is the same session.
    ASSERT_TRUE(ClaimSessionName(TestName("same"), ":7.1", alreadyExists));
    EXPECT_TRUE(alreadyExists);
}

TEST(SessionNameTest, EachDisplayHasItsOwnCopy) {
    bool alreadyExists = true;
    ASSERT_TRUE(ClaimSessionName(TestName("displays"), ":8", alreadyExists));
    EXPECT_FALSE(alreadyExists);
    ASSERT_TRUE(ClaimSessionName(TestName("displays"), ":9", alreadyExists));
    EXPECT_FALSE(alreadyExists);
}

TEST(SessionNameTest, ScreenNumberIsNotPartOfTheDisplay) {
    const struct {
        const char* name;
        const char* display;
    } cases[] = {{":0", ":0"},
                 {":0.1", ":0"},
                 {"localhost:10.0", "localhost:10"},
                 {"host.example:3", "host.example:3"}};
    for (const auto& c : cases) {
        EXPECT_EQ(DisplayWithoutScreen(c.name), c.display) << c.name;
    }
}

}  // namespace
