#pragma once

// Which class name the X11 seam reports for a window, given its WM_CLASS.
//
// Windows tells a game's window by its Win32 class. Linux players run the game's client under
// Wine, which names every X11 window after the executable instead (WM_CLASS = "wow.exe",
// "wow.exe"); Proton names every window of a game after the game's store entry
// (WM_CLASS = "steam_app_<id>"). The Win32 class cannot be seen from outside the Wine prefix, so
// game clients are told by their program on Linux, as the player lists it (the engine's
// game_programs.h), through the window's process.
//
// One class of the engine's still has to be reported from here: EVE Online's client windows are
// of class "triuiScreen" on Windows, a switch target whether or not the player lists the program.
// So a main window of EVE's client executable (exefile.exe) is reported with that class, and both
// systems behave alike. The executable is named by either part of WM_CLASS or by the window's
// process (/proc/<pid>/comm, which Wine and Proton set to the executable's name).
//
// Dialogs and message boxes of the client carry the client's WM_CLASS too; on Windows they have a
// class of their own, so a window that is owned (WM_TRANSIENT_FOR) or typed as anything but a
// normal window (_NET_WM_WINDOW_TYPE) is not a main window: the caller says which, as reading that
// costs two more server round trips and is needed only when the names match.

#include <string_view>

#include "platform/game_window_classes.h"

namespace platform::x11 {

// Whether either part of WM_CLASS, or the name of the window's process (as /proc/<pid>/comm gives
// it; empty when not known), is EVE's client executable, ignoring case.
bool NamesTriuiClient(std::string_view instance, std::string_view className,
                      std::string_view processName) noexcept;

// The class name that GetClassNameA answers for a window: game_class::TriuiScreen for a main window of
// EVE's client, otherwise the class part of WM_CLASS as it is.
std::string_view ReportedClassName(std::string_view instance, std::string_view className,
                                   std::string_view processName, bool mainWindow) noexcept;

}  // namespace platform::x11
