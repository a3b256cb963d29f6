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

// Claims the name on the display; whether another claim held it already.
bool HeldAlready(const std::string& name, const char* display) {
    bool alreadyExists = false;
    EXPECT_TRUE(ClaimSessionName(name, display, alreadyExists)) << name << " on " << display;
    return alreadyExists;
}

TEST(SessionNameTest, SecondClaimOnTheSameDisplayFindsTheNameHeld) {
    EXPECT_FALSE(HeldAlready(TestName("same"), ":7"));
    // Another screen of the same display is the same session.
    EXPECT_TRUE(HeldAlready(TestName("same"), ":7.1"));
}

TEST(SessionNameTest, EachDisplayHasItsOwnCopy) {
    EXPECT_FALSE(HeldAlready(TestName("displays"), ":8"));
    EXPECT_FALSE(HeldAlready(TestName("displays"), ":9"));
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
