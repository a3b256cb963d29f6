/*
 * Runs the game programs parser over a table of texts and compares both the programs and the error
 * text of each result.
 */
#include "keys/game_program_list.h"

#include <gtest/gtest.h>

namespace {

struct ListCase {
    const char* text;
    // Stays empty in refused rows: one bad entry drops the good ones too, so "Wow.exe,
    // bin/Game.exe" yields no programs.
    std::vector<std::string> programs;  // when accepted
    const char* error;                  // empty: accepted
};

// Blank text is accepted as an empty list, but a trailing or doubled comma is an empty entry and
// refused. Spaces around a name are trimmed, those inside it kept. Names come out as UTF-8 bytes.
const ListCase kLists[] = {
    {"Wow.exe, WowClassic.exe", {"Wow.exe", "WowClassic.exe"}, ""},
    {"  Wow.exe ,exefile.exe  ", {"Wow.exe", "exefile.exe"}, ""},
    {"World of Warcraft.exe", {"World of Warcraft.exe"}, ""},
    {"Spiel-Ä.exe", {"Spiel-\xC3\x84.exe"}, ""},
    {"", {}, ""},
    {"   ", {}, ""},
    {"Wow.exe,", {}, "Empty entry in the game programs"},
    {"Wow.exe,, Game.exe", {}, "Empty entry in the game programs"},
    {"C:\\Games\\Wow.exe", {}, "\"C:\\Games\\Wow.exe\" names a folder: write the program's file name alone"},
    {"Wow.exe, bin/Game.exe", {}, "\"bin/Game.exe\" names a folder: write the program's file name alone"},
    {"Wow?.exe", {}, "\"Wow?.exe\" holds a character that no file name can hold"},
    {"Game:.exe", {}, "\"Game:.exe\" holds a character that no file name can hold"},
    {"Wow\t.exe", {}, "\"Wow\t.exe\" holds a character that no file name can hold"},
};

TEST(GameProgramListTest, AcceptsFileNamesAndNamesTheFirstRefusedEntry) {
    for (const ListCase& c : kLists) {
        const GameProgramListParseResult result = ParseGameProgramList(QString::fromUtf8(c.text));
        EXPECT_EQ(result.error, QString::fromUtf8(c.error)) << c.text;
        EXPECT_EQ(result.programs, c.programs) << c.text;
    }
}

}  // namespace
