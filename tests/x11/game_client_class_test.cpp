#include "platform/x11/windows/game_client_class.h"

#include <gtest/gtest.h>

namespace platform::x11 {
namespace {

struct Case {
    const char* instance;
    const char* className;
    const char* processName;  // as /proc/<pid>/comm gives it; empty: not known
    bool mainWindow;
    const char* reported;
};

constexpr Case kCases[] = {
    // EVE's client under Wine, in any case, named by either part of WM_CLASS or by its process.
    {"exefile.exe", "exefile.exe", "", true, "triuiScreen"},
    {"ExeFile.EXE", "ExeFile.EXE", "", true, "triuiScreen"},
    {"exefile.exe", "Wine", "", true, "triuiScreen"},
    {"main", "exefile.exe", "", true, "triuiScreen"},
    {"steam_app_8500", "steam_app_8500", "exefile.exe", true, "triuiScreen"},
    // Its dialogs keep their own class, as on Windows.
    {"exefile.exe", "exefile.exe", "", false, "exefile.exe"},
    // Every other window reports the class part as it is: the game programs that the player lists
    // are told by their process, not by a class reported here.
    {"wow.exe", "wow.exe", "", true, "wow.exe"},
    {"steam_app_1", "steam_app_1", "Wow.exe", true, "steam_app_1"},
    {"exefile", "exefile", "", true, "exefile"},
    {"exefile.exe.bak", "exefile.exe.bak", "", true, "exefile.exe.bak"},
    {"xterm", "XTerm", "", true, "XTerm"},
    {"", "", "", true, ""},
    // A native window of a game class stays what it says.
    {"game", "GxWindowClass", "", true, "GxWindowClass"},
    {"game", "triuiScreen", "", false, "triuiScreen"},
};

TEST(GameClientClassTest, ReportsEveClassForItsClientsMainWindowsOnly) {
    for (const Case& c : kCases) {
        EXPECT_EQ(ReportedClassName(c.instance, c.className, c.processName, c.mainWindow), c.reported)
            << "WM_CLASS \"" << c.instance << "\", \"" << c.className << "\", process \"" << c.processName
            << "\", main window " << c.mainWindow;
    }
}

}  // namespace
}  // namespace platform::x11
