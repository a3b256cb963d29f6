#include "platform/x11/session_name.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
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

// Abstract names have no owner: any local account could bind the name that the player's copy
// looks for, and the player's start then waited and ended silently, as if a copy of theirs ran.
TEST(SessionNameTest, NameHeldByAnotherAccountIsNoCopyOfOurs) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "acting as another account needs root";
    }
    for (const bool listening : {false, true}) {
        // Names of this process stay held until it ends: each round takes its own.
        const std::string name = TestName(listening ? "squatted-listening" : "squatted-bound");
        const std::string squatted = name + "/uid " + std::to_string(getuid()) + "/display :5";
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t squatter = fork();
        ASSERT_GE(squatter, 0);
        if (squatter == 0) {  // only async-signal-safe calls from here on
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            std::memcpy(address.sun_path + 1, squatted.data(), squatted.size());
            const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
            const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + squatted.size());
            if (setgid(65534) != 0 || setuid(65534) != 0 ||
                bind(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0 ||
                (listening && listen(fd, 4) != 0)) {
                _exit(1);
            }
            [[maybe_unused]] const ssize_t written = write(ready[1], "r", 1);
            pause();
            _exit(0);
        }
        close(ready[1]);
        char byte = 0;
        ASSERT_EQ(read(ready[0], &byte, 1), 1) << "the other account could not bind the name";
        close(ready[0]);
        SCOPED_TRACE(listening ? "listening" : "bound only");
        EXPECT_FALSE(HeldAlready(name, ":5")) << "another account's name taken for a running copy";
        EXPECT_TRUE(HeldAlready(name, ":5")) << "our own copy, on the next name, is found";
        kill(squatter, SIGKILL);
        waitpid(squatter, nullptr, 0);
    }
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
