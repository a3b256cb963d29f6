/*
 * Checks the cycle groups parser with two tables of texts: those it must accept, with the groups
 * expected, and those it must refuse, with the exact message. Both tests read the same result
 * type, in which an empty problem means success and a refusal leaves no groups.
 */
#include "keys/cycle_group_parser.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

// Leaves the wheel turn at its default, so the wheel case below has to set it on the binding by
// itself.
KeyBinding B(std::int32_t code, std::set<Modifier> modifiers = {}) {
    return KeyBinding{code, std::move(modifiers), false};
}

// An omitted back key is expected as a default KeyBinding. Blank lines yield no group, and
// overlapping numbers merge: "3,1-2,2" becomes {1, 2, 3}.
TEST(ParseCycleGroups, ReadsNumbersAndTheNextAndBackKeysOfEachLine) {
    const struct {
        const char* text;
        std::vector<CycleGroup> groups;
    } cases[] = {
        {"1-3: F5 / shift F5\n4,5: F6",
         {{{1, 2, 3}, B(116), B(116, {Modifier::Shift})}, {{4, 5}, B(117), KeyBinding{}}}},
        {"\n  5 : ctrl+Q  \n\n", {{{5}, B(81, {Modifier::Control}), KeyBinding{}}}},
        {"3,1-2,2: F7", {{{1, 2, 3}, B(118), KeyBinding{}}}},                 // rising, each once
        {"1,2: shift / / /", {{{1, 2}, B(191, {Modifier::Shift}), B(191)}}},  // "/" is a key too
        {"1: MOUSEWHEELUP",
         {{{1},
           [] {
               KeyBinding up = B(7);
               up.turn = WheelTurn::Up;
               return up;
           }(),
           KeyBinding{}}}},
        {"", {}},
    };
    for (const auto& c : cases) {
        const CycleGroupsParseResult result = ParseCycleGroups(QString::fromUtf8(c.text));
        SCOPED_TRACE(c.text);
        EXPECT_EQ(result.problem, QString());
        EXPECT_EQ(result.groups, c.groups);
    }
}

TEST(ParseCycleGroups, NamesTheFirstRefusedLineAndWhy) {
    const struct {
        const char* text;
        const char* problem;
    } cases[] = {
        {"1-3 F5", "Line 1: No ':' after the window numbers"},
        {"1-3: F5\nx: F6", "Line 2: \"x\" is no window number"},
        {"1-3: F5\n\n0-2: F6", "Line 3: Window numbers run from 1 to 99: \"0-2\""},
        {"3-1: F5", "Line 1: Window numbers run from 1 to 99: \"3-1\""},
        {"1-100: F5", "Line 1: Window numbers run from 1 to 99: \"1-100\""},
        {"1-2-3: F5", "Line 1: \"1-2-3\" is no window number"},
        {"1,,2: F5", "Line 1: \"\" is no window number"},
        {"1: ", "Line 1: No key in \"\""},
        {"1: F5 / ", "Line 1: Two keys in one entry: \"F5 /\""},
        {"1: F5 / nosuch", "Line 1: Two keys in one entry: \"F5 / nosuch\""},
        {"1: F55", "Line 1: Unknown key name \"F55\""},
        {"1: F5, F6", "Line 1: One key each for next and back: \"F5, F6\""},
    };
    for (const auto& c : cases) {
        const CycleGroupsParseResult result = ParseCycleGroups(QString::fromUtf8(c.text));
        SCOPED_TRACE(c.text);
        EXPECT_EQ(result.problem, QString::fromUtf8(c.problem));
        EXPECT_TRUE(result.groups.empty());
    }
}

}  // namespace
