// The translation of keys to virtual keys on real layouts: a private Xvfb server is given each
// layout list with setxkbmap, as a player would, and the keyboard map read from it is compared
// with the codes Windows gives the same keys of the same layouts.

// Before the X headers, whose None macro would clash with GoogleTest's own.
#include <gtest/gtest.h>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/x11/input/keyboard_map.h"
#include "platform/x11/input/layout_translation.h"

namespace platform::x11 {
namespace {

// Keycodes of the evdev keycode set that Xvfb and every Linux desktop use, by XKB key name.
// One keyboard row a line.
// clang-format off
enum Keycode : int {
    AE01 = 10, AE02, AE03, AE04, AE05, AE06, AE07, AE08, AE09, AE10, AE11, AE12,
    AD01 = 24, AD02, AD03, AD04, AD05, AD06, AD07, AD08, AD09, AD10, AD11, AD12,
    AC01 = 38, AC02, AC03, AC04, AC05, AC06, AC07, AC08, AC09, AC10, AC11, TLDE,
    BKSL = 51, AB01, AB02, AB03, AB04, AB05, AB06, AB07, AB08, AB09, AB10,
    LALT = 64, FK01 = 67, KP1 = 87, LSGT = 94, RALT = 108,
};
// clang-format on

constexpr int kOem1 = 0xBA, kOemPlus = 0xBB, kOemComma = 0xBC, kOemMinus = 0xBD, kOemPeriod = 0xBE,
              kOem2 = 0xBF, kOem3 = 0xC0, kOem4 = 0xDB, kOem5 = 0xDC, kOem6 = 0xDD, kOem7 = 0xDE,
              kOem8 = 0xDF, kOem102 = 0xE2;
constexpr int kLeftAlt = 0xA4, kRightAlt = 0xA5, kF1 = 0x70, kNumpad1 = 0x61;

// An X server of the test's own, found through -displayfd so that parallel tests never collide.
class PrivateServer {
public:
    PrivateServer() {
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0) {
            return;
        }
        pid_ = fork();
        if (pid_ == 0) {
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, STDOUT_FILENO);
            dup2(quiet, STDERR_FILENO);
            const std::string fd = std::to_string(pipeEnds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0", "320x240x24",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(pipeEnds[1]);
        // The server writes its display number, then a newline, once it takes connections.
        std::string number;
        char digit = 0;
        while (read(pipeEnds[0], &digit, 1) == 1 && digit != '\n') {
            number += digit;
        }
        close(pipeEnds[0]);
        if (!number.empty()) {
            name_ = ":" + number;
            display_ = XOpenDisplay(name_.c_str());
        }
    }

    ~PrivateServer() {
        if (display_ != nullptr) {
            XCloseDisplay(display_);
        }
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }

    Display* display() const { return display_; }

    bool SetLayouts(const std::string& arguments) const {
        return std::system(("setxkbmap -display " + name_ + " " + arguments).c_str()) == 0;
    }

private:
    pid_t pid_ = -1;
    std::string name_;
    Display* display_ = nullptr;
};

struct LayoutCase {
    const char* setxkbmap;
    int layout;                // the group in use
    bool altGr;                // whether the layout's right Alt is AltGr
    std::map<int, int> codes;  // keycode -> the code Windows gives the key on this layout
};

// One key a pair, a keyboard row a line.
// clang-format off
const std::vector<LayoutCase>& Cases() {
    static const std::vector<LayoutCase> cases = {
        {"us", 0, false,
         {{TLDE, kOem3}, {AE01, '1'}, {AE10, '0'}, {AE11, kOemMinus},
          {AD01, 'Q'}, {AD11, kOem4}, {AD12, kOem6},
          {AC01, 'A'}, {AC10, kOem1}, {AC11, kOem7}, {BKSL, kOem5},
          {LSGT, kOem102}, {AB01, 'Z'}, {AB07, 'M'}, {AB08, kOemComma}, {AB10, kOem2},
          {RALT, kRightAlt}}},
        // QWERTZ: Y and Z trade places, and every punctuation key is what Windows makes it.
        {"de", 0, true,
         {{TLDE, kOem5}, {AE01, '1'}, {AE10, '0'}, {AE11, kOem4}, {AE12, kOem6},
          {AD01, 'Q'}, {AD06, 'Z'}, {AD11, kOem1}, {AD12, kOemPlus},
          {AC01, 'A'}, {AC10, kOem3}, {AC11, kOem7}, {BKSL, kOem2},
          {LSGT, kOem102}, {AB01, 'Y'}, {AB08, kOemComma}, {AB09, kOemPeriod}, {AB10, kOemMinus},
          {RALT, kRightAlt}}},
        // AZERTY: the digit row types & é " ' ( - è _ ç à without Shift and is still VK_1..VK_0.
        {"fr", 0, true,
         {{TLDE, kOem7}, {AE01, '1'}, {AE02, '2'}, {AE03, '3'}, {AE04, '4'}, {AE05, '5'}, {AE06, '6'},
          {AE07, '7'}, {AE08, '8'}, {AE09, '9'}, {AE10, '0'}, {AE11, kOem4}, {AE12, kOemPlus},
          {AD01, 'A'}, {AD02, 'Z'}, {AD11, kOem6}, {AD12, kOem1},
          {AC01, 'Q'}, {AC10, 'M'}, {AC11, kOem3}, {BKSL, kOem5},
          {LSGT, kOem102}, {AB01, 'W'}, {AB07, kOemComma}, {AB08, kOemPeriod}, {AB09, kOem2}, {AB10, kOem8},
          {RALT, kRightAlt}}},
        // Cyrillic: every typing key is what it is on the US layout, punctuation included.
        {"-layout ru,us", 0, false,
         {{TLDE, kOem3}, {AE01, '1'}, {AE11, kOemMinus},
          {AD01, 'Q'}, {AD11, kOem4}, {AD12, kOem6},
          {AC01, 'A'}, {AC10, kOem1}, {AC11, kOem7}, {BKSL, kOem5},
          {AB01, 'Z'}, {AB07, 'M'}, {AB08, kOemComma}, {AB09, kOemPeriod}, {AB10, kOem2},
          {FK01, kF1}}},
        // The second layout of the list; keys that only the first defines (F1) are read from it.
        {"-layout ru,us", 1, false,
         {{AE01, '1'}, {AD01, 'Q'}, {AC01, 'A'}, {AC10, kOem1}, {AB07, 'M'}, {AB10, kOem2}, {FK01, kF1}}},
        {"-layout us,fr", 1, true,
         {{AE01, '1'}, {AE04, '4'}, {AE06, '6'}, {AD01, 'A'}, {AC01, 'Q'}, {AB08, kOemPeriod}}},
    };
    return cases;
}
// clang-format on

class RealLayouts : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server_ = new PrivateServer; }
    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
    }
    void SetUp() override {
        if (server_->display() == nullptr) {
            FAIL() << "Xvfb did not start";
        }
    }
    static PrivateServer* server_;
};

PrivateServer* RealLayouts::server_ = nullptr;

TEST_F(RealLayouts, KeysAreNumberedAsWindowsNumbersThem) {
    for (const LayoutCase& layout : Cases()) {
        SCOPED_TRACE(std::string(layout.setxkbmap) + ", layout " + std::to_string(layout.layout));
        ASSERT_TRUE(server_->SetLayouts(layout.setxkbmap));
        KeyboardMap map;
        map.Load(server_->display());
        map.SelectLayout(layout.layout);
        for (const auto& [keycode, code] : layout.codes) {
            EXPECT_EQ(map.Translate(keycode, false).code, code) << "keycode " << keycode;
        }
        EXPECT_EQ(map.Translate(RALT, false).altGr, layout.altGr);
        EXPECT_EQ(map.Translate(KP1, true).code, kNumpad1);
    }
}

// Two keys with one code would leave a binding to it firing on either, and the key state would
// take one key's release for the other's.
TEST_F(RealLayouts, EveryTypingKeyHasACodeOfItsOwn) {
    for (const char* layouts :
         {"us", "de", "de -variant nodeadkeys", "fr", "-layout ru,us", "gr", "dvorak", "tr", "be", "ch"}) {
        SCOPED_TRACE(layouts);
        ASSERT_TRUE(server_->SetLayouts(layouts));
        KeyboardMap map;
        map.Load(server_->display());
        std::vector<int> typingKeys = {TLDE, BKSL, LSGT};
        for (int first : {AE01, AD01, AC01, AB01}) {
            const int last = first == AB01 ? AB10 : first == AC01 ? AC11 : first + 11;
            for (int keycode = first; keycode <= last; ++keycode) {
                typingKeys.push_back(keycode);
            }
        }
        std::set<int> codes;
        for (int keycode : typingKeys) {
            codes.insert(map.Translate(keycode, false).code);
        }
        EXPECT_EQ(codes.count(0), 0u);
        EXPECT_EQ(codes.size(), typingKeys.size());
    }
}

// Typed input goes to the key that the layout in use numbers so.
TEST_F(RealLayouts, InputIsTypedOnTheKeyOfTheLayoutInUse) {
    ASSERT_TRUE(server_->SetLayouts("-layout us,fr"));
    XkbLockGroup(server_->display(), XkbUseCoreKbd, 1);
    XSync(server_->display(), False);
    EXPECT_EQ(KeycodeForVirtualKey(server_->display(), '1'), AE01);
    EXPECT_EQ(KeycodeForVirtualKey(server_->display(), 'A'), AD01);
    EXPECT_EQ(KeycodeForVirtualKey(server_->display(), 'Q'), AC01);
    EXPECT_EQ(KeycodeForVirtualKey(server_->display(), kOemComma), AB07);
    EXPECT_EQ(KeycodeForVirtualKey(server_->display(), kLeftAlt), LALT);
    XkbLockGroup(server_->display(), XkbUseCoreKbd, 0);
    XSync(server_->display(), False);
    EXPECT_EQ(KeycodeForVirtualKey(server_->display(), 'A'), AC01);
}

// A server that names no keys still gives every key the code of its keysym.
TEST(LayoutTranslation, KeysWithoutNamesFollowTheirKeysyms) {
    const std::vector<VirtualKey> keys =
        VirtualKeysOfLayout({{"", 'a'}, {"", '1'}, {"", 0xFF0D /* Return */}, {"", ';'}});
    ASSERT_EQ(keys.size(), 4u);
    EXPECT_EQ(keys[0].code, 'A');
    EXPECT_EQ(keys[1].code, '1');
    EXPECT_EQ(keys[2].code, 0x0D);
    EXPECT_EQ(keys[3].code, kOem1);
}

}  // namespace
}  // namespace platform::x11
