#pragma once

// Reads the list of game programs that the player types: program file names ("Wow.exe")
// separated by commas. A main window of a process that runs one of them is a game window.

#include <QString>
#include <string>
#include <vector>

struct GameProgramListParseResult {
    std::vector<std::string> programs;  // UTF-8, in the text's order; only when `error` is empty
    // Why the text is refused, naming the entry; empty when it is accepted. An empty text is
    // accepted: no program is a game's then, and only the game's window classes count.
    QString error;
};

// Each entry is trimmed of the spaces around it. Refused: an empty entry, one with a folder part,
// and one with a character that no file name can hold (on Windows: < > : " | ? * and control
// characters).
GameProgramListParseResult ParseGameProgramList(const QString& text);
