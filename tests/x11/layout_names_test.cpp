#include "platform/x11/input/layout_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform::x11 {
namespace {

struct LayoutNamesCase {
    const char* symbols;
    std::vector<std::string> layouts;  // by group
};

// Names as setxkbmap leaves them on Xvfb for the layout lists, variants and options that players
// set, and names that say nothing of a group.
TEST(LayoutNames, EachGroupIsTheLayoutTheRulesNamedForIt) {
    for (const LayoutNamesCase& expected : std::vector<LayoutNamesCase>{
             {"pc+gb+inet(evdev)", {"gb", ""}},
             {"pc+de+ru:2+inet(evdev)", {"de", "ru"}},
             {"pc+us+gb(extd):2+inet(evdev)+capslock(grouplock)+level3(ralt_switch)", {"us", "gb", ""}},
             {"pc+de(nodeadkeys)+inet(evdev)+capslock(grouplock)", {"de", ""}},
             {"pc+us+fr:2+ru:3+ie:4", {"us", "fr", "ru", "ie"}},
             {"pc|gb", {"gb"}},
             {"gb", {"gb"}},
             {"pc+us+fr:x", {"us", ""}},
             {"", {""}},
         }) {
        for (std::size_t group = 0; group < expected.layouts.size(); ++group) {
            EXPECT_EQ(LayoutOfGroup(expected.symbols, static_cast<int>(group)), expected.layouts[group])
                << expected.symbols << ", group " << group;
        }
    }
}

}  // namespace
}  // namespace platform::x11
