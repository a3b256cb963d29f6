// The translation of keys to virtual keys on real layouts: a private Xvfb server is given each
// layout list with setxkbmap, as a player would, and the keyboard map read from it is compared
// with the codes Windows gives the same keys of the same layouts.

// Before the X headers, whose None macro would clash with GoogleTest's own.
#include <gtest/gtest.h>

#include <X11/XKBlib.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/x11/input/keyboard_map.h"
#include "platform/x11/input/layout_translation.h"
#include "tests/x11/private_server.h"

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
    LALT = 64, FK01 = 67, KP1 = 87, KPDL = 91, LSGT = 94, RALT = 108,
};
// clang-format on

constexpr int kOem1 = 0xBA, kOemPlus = 0xBB, kOemComma = 0xBC, kOemMinus = 0xBD, kOemPeriod = 0xBE,
              kOem2 = 0xBF, kOem3 = 0xC0, kOem4 = 0xDB, kOem5 = 0xDC, kOem6 = 0xDD, kOem7 = 0xDE,
              kOem8 = 0xDF, kOem102 = 0xE2;
constexpr int kLeftAlt = 0xA4, kRightAlt = 0xA5, kF1 = 0x70, kNumpad1 = 0x61, kDecimal = 0x6E, kDelete = 0x2E;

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

    // The keyboard map of the layouts that `setxkbmap` sets, with `layout` in use.
    static void LoadLayout(KeyboardMap& map, const char* setxkbmap, int layout) {
        ASSERT_TRUE(server_->SetLayouts(setxkbmap));
        map.Load(server_->display());
        map.SelectLayout(layout);
    }

    static void ExpectCodes(const LayoutCase& layout) {
        SCOPED_TRACE(std::string(layout.setxkbmap) + ", layout " + std::to_string(layout.layout));
        KeyboardMap map;
        ASSERT_NO_FATAL_FAILURE(LoadLayout(map, layout.setxkbmap, layout.layout));
        for (const auto& [keycode, code] : layout.codes) {
            EXPECT_EQ(map.Translate(keycode, false).code, code) << "keycode " << keycode;
        }
        EXPECT_EQ(map.Translate(RALT, false).altGr, layout.altGr);
        EXPECT_EQ(map.Translate(KP1, true).code, kNumpad1);
    }

    static PrivateServer* server_;
};

PrivateServer* RealLayouts::server_ = nullptr;

TEST_F(RealLayouts, KeysAreNumberedAsWindowsNumbersThem) {
    for (const LayoutCase& layout : Cases()) {
        ExpectCodes(layout);
    }
}

// The German table numbered the UK # key (German # key's place and mark) VK_OEM_2, and the /
// key then took a left-over code: a UK player's "/" switched on # and never on /. A layout's own
// table holds for the group that is that layout, whichever place it has in the list.
// One key a pair, a keyboard row a line.
// clang-format off
TEST_F(RealLayouts, UkKeysGetTheCodesOfWindowsUkLayout) {
    const std::map<int, int> uk = {
        {TLDE, kOem8}, {AE01, '1'}, {AE11, kOemMinus}, {AE12, kOemPlus},
        {AD01, 'Q'}, {AD11, kOem4}, {AD12, kOem6},
        {AC01, 'A'}, {AC10, kOem1}, {AC11, kOem3}, {BKSL, kOem7},
        {LSGT, kOem5}, {AB01, 'Z'}, {AB08, kOemComma}, {AB09, kOemPeriod}, {AB10, kOem2},
        {RALT, kRightAlt}};
    for (const LayoutCase& layout : std::vector<LayoutCase>{
             {"gb", 0, true, uk},
             {"gb -variant extd", 0, true, uk},  // "United Kingdom Extended", dead ` key
             {"ie", 0, true, uk},
             {"-layout de,gb", 1, true, uk},
             // The German table still holds for the German layout beside a UK one.
             {"-layout gb,de", 1, true, {{TLDE, kOem5}, {BKSL, kOem2}, {LSGT, kOem102}, {AB10, kOemMinus}}},
         }) {
        ExpectCodes(layout);
    }
}
// clang-format on

// The key types a period or a comma with Num Lock on, as the layout has it; Windows calls it
// VK_DECIMAL on every layout (it was VK_SEPARATOR on German and Russian, VK_DELETE on some French
// variants). With Num Lock off it is Delete.
TEST_F(RealLayouts, KeypadDecimalKeyIsVkDecimalOnEveryLayout) {
    for (const char* layouts :
         {"us", "de", "ru", "fr -variant oss", "fr -variant bepo", "gb", "-layout us,de"}) {
        SCOPED_TRACE(layouts);
        KeyboardMap map;
        ASSERT_NO_FATAL_FAILURE(LoadLayout(map, layouts, 0));
        for (int layout = 0; layout < KeyboardMap::kLayouts; ++layout) {
            map.SelectLayout(layout);
            EXPECT_EQ(map.Translate(KPDL, true).code, kDecimal) << "layout " << layout;
            EXPECT_EQ(map.Translate(KPDL, false).code, kDelete) << "layout " << layout;
        }
    }
}

// X lends the first layout's AltGr (ISO_Level3_Shift) to the layouts of the list that leave the
// right Alt undefined; Windows reports AltGr with a left Control only on a layout that types
// something with it, never on its US layout.
TEST_F(RealLayouts, RightAltIsAltGrOnlyOnALayoutWithAltGr) {
    struct AltGrCase {
        const char* setxkbmap;
        int layout;
        bool altGr;
    };
    for (const AltGrCase& expected : {
             AltGrCase{"-layout de,us", 0, true}, AltGrCase{"-layout de,us", 1, false},
             AltGrCase{"-layout fr,us", 1, false}, AltGrCase{"-layout us,fr", 1, true},
             AltGrCase{"-layout de,gb", 1, true},  // both make it AltGr: X keeps one right Alt for both
             AltGrCase{"-layout de,ru", 1, true},  // the ruble sign at AltGr+8, as on Windows
             AltGrCase{"-layout us -variant altgr-intl", 0, true},  // "United States-International"
         }) {
        SCOPED_TRACE(std::string(expected.setxkbmap) + ", layout " + std::to_string(expected.layout));
        KeyboardMap map;
        ASSERT_NO_FATAL_FAILURE(LoadLayout(map, expected.setxkbmap, expected.layout));
        const VirtualKey rightAlt = map.Translate(RALT, false);
        EXPECT_EQ(rightAlt.code, kRightAlt);
        EXPECT_EQ(rightAlt.altGr, expected.altGr);
    }
}

// Two keys with one code would leave a binding to it firing on either, and the key state would
// take one key's release for the other's.
TEST_F(RealLayouts, EveryTypingKeyHasACodeOfItsOwn) {
    for (const char* layouts : {"us", "de", "de -variant nodeadkeys", "fr", "-layout ru,us", "gr", "dvorak",
                                "tr", "be", "ch", "gb", "ie"}) {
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
        VirtualKeysOfLayout("", {{"", 'a'}, {"", '1'}, {"", 0xFF0D /* Return */}, {"", ';'}});
    ASSERT_EQ(keys.size(), 4u);
    EXPECT_EQ(keys[0].code, 'A');
    EXPECT_EQ(keys[1].code, '1');
    EXPECT_EQ(keys[2].code, 0x0D);
    EXPECT_EQ(keys[3].code, kOem1);
}

}  // namespace
}  // namespace platform::x11
