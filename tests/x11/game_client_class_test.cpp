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
    // Every client executable, as Wine names the windows after it, in any case.
    {"wow.exe", "wow.exe", "", true, "GxWindowClass"},
    {"Wow.exe", "Wow.exe", "", true, "GxWindowClass"},
    {"WOW-64.EXE", "WOW-64.EXE", "", true, "GxWindowClass"},
    {"WowClassic.exe", "WowClassic.exe", "", true, "GxWindowClass"},
    {"wowt.exe", "wowt.exe", "", true, "GxWindowClass"},
    {"wowb.exe", "wowb.exe", "", true, "GxWindowClass"},
    {"WowClassicT.exe", "WowClassicT.exe", "", true, "GxWindowClass"},
    {"wowclassicb.exe", "wowclassicb.exe", "", true, "GxWindowClass"},
    // One part naming the executable is enough.
    {"wow.exe", "Wine", "", true, "GxWindowClass"},
    {"main", "Wow.exe", "", true, "GxWindowClass"},
    // A dialog or owned window of the client keeps its own class, as on Windows.
    {"wow.exe", "wow.exe", "", false, "wow.exe"},
    // The launcher, other programs, near misses and Proton's per-game class are not clients.
    {"battle.net.exe", "battle.net.exe", "", true, "battle.net.exe"},
    {"wow", "wow", "", true, "wow"},
    {"wow.exe.bak", "wow.exe.bak", "", true, "wow.exe.bak"},
    {"wowclassic", "WowClassic", "", true, "WowClassic"},
    {"wow-32.exe", "wow-32.exe", "", true, "wow-32.exe"},
    {"steam_app_0", "steam_app_0", "", true, "steam_app_0"},
    {"xterm", "XTerm", "", true, "XTerm"},
    {"", "", "", true, ""},
    // Proton names every window of a game after its store entry; the process says which
    // executable it runs, cut to 15 bytes by the kernel.
    {"steam_app_1", "steam_app_1", "Wow.exe", true, "GxWindowClass"},
    {"steam_app_1", "steam_app_1", "WOWCLASSIC.EXE", true, "GxWindowClass"},
    {"steam_proton", "steam_proton", "wow-64.exe", true, "GxWindowClass"},
    {"steam_app_1", "steam_app_1", "WowClassicT.exe", true, "GxWindowClass"},
    {"steam_app_1", "steam_app_1", "Wow.exe", false, "steam_app_1"},
    {"steam_app_1", "steam_app_1", "Battle.net.exe", true, "steam_app_1"},
    {"steam_app_1", "steam_app_1", "", true, "steam_app_1"},
    {"steam_app_1", "steam_app_1", "wine64-preload", true, "steam_app_1"},
    {"steam_app_1", "steam_app_1", "WowClassic.exe.", true, "steam_app_1"},
    {"steam_app_1", "steam_app_1", "Wow", true, "steam_app_1"},
    // Any window of a client's process counts, whatever Wine or Proton named it.
    {"explorer.exe", "Explorer.exe", "Wow.exe", true, "GxWindowClass"},
    // A native window of the game's class stays what it says.
    {"game", "GxWindowClass", "", true, "GxWindowClass"},
};

TEST(GameClientClassTest, ReportsTheGameClassForTheClientsMainWindowsOnly) {
    for (const Case& c : kCases) {
        EXPECT_EQ(ReportedClassName(c.instance, c.className, c.processName, c.mainWindow), c.reported)
            << "WM_CLASS \"" << c.instance << "\", \"" << c.className << "\", process \"" << c.processName
            << "\", main window " << c.mainWindow;
    }
}

}  // namespace
}  // namespace platform::x11
