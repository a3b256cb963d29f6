#pragma once

// A stand-in game client in a process of its own, as players run their clients: a copy of
// win32_game_windows.exe (beside the test executable) under the program file name that the game
// has, started with the given arguments. Ended when the object goes.

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "platform/platform.h"

class StandInClient {
public:
    // `program` is the file name to run as ("Wow.exe"); `arguments` those of win32_game_windows.
    StandInClient(const std::string& program, const std::string& arguments);
    ~StandInClient();
    StandInClient(const StandInClient&) = delete;
    StandInClient& operator=(const StandInClient&) = delete;

    // Pumps this thread's messages until the client has opened its windows; false after 20 s or
    // when it ended first (its output is then in the failure's text).
    testing::AssertionResult WaitUntilReady();
    // The window that the client reported as "<kind> HANDLE" ("window 1", "helper"); 0 when none.
    platform::WindowHandle Reported(const std::string& kind) const;

private:
    std::string Output() const;

    std::string outputPath_;
    PROCESS_INFORMATION process_{};
};
