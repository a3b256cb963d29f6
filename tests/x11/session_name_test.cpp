#include "platform/x11/session_name.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using platform::x11::ClaimSessionName;
using platform::x11::DisplayWithoutScreen;
using platform::x11::SessionLockFile;

// Sets an environment variable for one scope: "" unsets it.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
            hadOld_ = true;
        }
        Set(value);
    }
    ~ScopedVariable() { Set(hadOld_ ? old_ : ""); }

private:
    void Set(const std::string& value) {
        if (value.empty()) {
            unsetenv(name_);
        } else {
            setenv(name_, value.c_str(), 1);
        }
    }
    const char* name_;
    std::string old_;
    bool hadOld_ = false;
};

// The claims of these tests lie in a private folder of their own, not among the user's files.
class SessionNameTest : public testing::Test {
protected:
    SessionNameTest() : folder_(MakeFolder()), runtime_("XDG_RUNTIME_DIR", folder_) {}
    ~SessionNameTest() override { std::filesystem::remove_all(folder_); }

    // A folder of this account under the private one, with `mode`.
    std::string Folder(const char* name, mode_t mode) const {
        const std::string path = folder_ + "/" + name;
        EXPECT_EQ(mkdir(path.c_str(), mode), 0) << path;
        EXPECT_EQ(chmod(path.c_str(), mode), 0) << path;  // past the umask
        return path;
    }

    const std::string folder_;

private:
    static std::string MakeFolder() {
        std::string pattern = std::filesystem::temp_directory_path() / "tarnwhistle-session.XXXXXX";
        EXPECT_NE(mkdtemp(pattern.data()), nullptr);
        return pattern;
    }
    ScopedVariable runtime_;
};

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

TEST_F(SessionNameTest, SecondClaimOnTheSameDisplayFindsTheNameHeld) {
    EXPECT_FALSE(HeldAlready(TestName("same"), ":7"));
    // Another screen of the same display is the same session.
    EXPECT_TRUE(HeldAlready(TestName("same"), ":7.1"));
}

TEST_F(SessionNameTest, EachDisplayHasItsOwnCopy) {
    EXPECT_FALSE(HeldAlready(TestName("displays"), ":8"));
    EXPECT_FALSE(HeldAlready(TestName("displays"), ":9"));
}

// Another local account does its worst to the file that the player's copy locks: it creates and
// locks it if it can. The player's first start must claim the name all the same, and a second
// start find it held. When the name was an abstract socket, which any account can bind, a squatter
// of every name made the player's start run unclaimed, so that two copies ran side by side.
TEST_F(SessionNameTest, AnotherAccountCannotHoldTheName) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "acting as another account needs root";
    }
    ASSERT_EQ(chmod(folder_.c_str(), 0700), 0);
    const std::string name = TestName("squatted");
    std::string problem;
    const std::string lockFile = SessionLockFile(name, ":5", problem);
    ASSERT_FALSE(lockFile.empty()) << problem;
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t squatter = fork();
    ASSERT_GE(squatter, 0);
    if (squatter == 0) {  // only async-signal-safe calls from here on
        if (setgid(65534) != 0 || setuid(65534) != 0) {
            _exit(1);
        }
        const int fd = open(lockFile.c_str(), O_RDWR | O_CREAT, 0666);
        const char took = fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0 ? 't' : 'n';
        [[maybe_unused]] const ssize_t written = write(ready[1], &took, 1);
        pause();
        _exit(0);
    }
    close(ready[1]);
    char took = 0;
    ASSERT_EQ(read(ready[0], &took, 1), 1) << "the other account did not start";
    close(ready[0]);
    EXPECT_EQ(took, 'n') << "another account took " << lockFile;
    EXPECT_FALSE(HeldAlready(name, ":5")) << "another account's hold taken for a running copy";
    EXPECT_TRUE(HeldAlready(name, ":5")) << "a second start of ours runs too";
    kill(squatter, SIGKILL);
    waitpid(squatter, nullptr, 0);
}

// The runtime folder counts only where it is the user's alone, as logind makes it; the cache
// folder stands in for it elsewhere, and a cache folder that others may write is no place either.
TEST_F(SessionNameTest, LockFileLiesInAFolderOnlyThisAccountCanWrite) {
    const std::string privateRuntime = Folder("runtime", 0700);
    const std::string sharedRuntime = Folder("shared-runtime", 0755);
    const std::string cache = Folder("cache", 0700);
    const std::string sharedCache = Folder("shared-cache", 0777);
    const struct {
        std::string runtime, cache;
        std::string folder;  // where the lock file lies; "" for none
    } cases[] = {{privateRuntime, cache, privateRuntime},
                 {sharedRuntime, cache, cache},
                 {"", cache, cache},
                 {"relative/runtime", cache, cache},
                 {"", sharedCache, ""},
                 {folder_ + "/missing", folder_ + "/missing/cache", ""}};
    for (const auto& c : cases) {
        const ScopedVariable runtime("XDG_RUNTIME_DIR", c.runtime);
        const ScopedVariable cacheHome("XDG_CACHE_HOME", c.cache);
        std::string problem;
        const std::string lockFile = SessionLockFile("Local\\Test.Name", ":3.0", problem);
        SCOPED_TRACE("runtime '" + c.runtime + "', cache '" + c.cache + "'");
        if (c.folder.empty()) {
            EXPECT_EQ(lockFile, "");
            EXPECT_NE(problem, "");
            bool alreadyExists = true;
            EXPECT_FALSE(ClaimSessionName("Local\\Test.Name", ":3", alreadyExists));
            EXPECT_FALSE(alreadyExists);
        } else {
            EXPECT_EQ(lockFile.rfind(c.folder + "/Test.Name ", 0), 0U) << lockFile;
            EXPECT_NE(lockFile.find("display :3.lock"), std::string::npos) << lockFile;
        }
    }
}

TEST(SessionNameDisplayTest, ScreenNumberIsNotPartOfTheDisplay) {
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
