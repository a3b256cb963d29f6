#pragma once

// Which class name the X11 seam reports for a window, given its WM_CLASS.
//
// Windows tells a game window by its Win32 class, "GxWindowClass". Linux players run the game's
// client under Wine, which names every X11 window after the executable instead
// (WM_CLASS = "wow.exe", "wow.exe"): the Win32 class cannot be seen from outside the Wine prefix.
// So a window whose WM_CLASS names one of the client executables is reported with the game's
// class, and the engine's rules stay the same on both systems.
//
// Proton names every window of a game after the game's store entry instead
// (WM_CLASS = "steam_app_<id>", or "steam_proton"), launcher and client alike. What still tells
// them apart is the process: Wine names its processes after the executable they run
// (/proc/<pid>/comm reads "Wow.exe"), and only Wine starts a process of such a name. So a window
// whose process runs one of the client executables is a client's window too, whatever its class.
//
// Only the client's main windows count. The launcher is a program of its own with another
// executable name, so naming the executables leaves it out. Dialogs and message boxes of the
// client itself carry the client's WM_CLASS too; on Windows they have a class of their own, so a
// window that is owned (WM_TRANSIENT_FOR) or typed as anything but a normal window
// (_NET_WM_WINDOW_TYPE) is not a main window: the caller says which, as reading that costs two
// more server round trips and is needed only when the names match.

#include <string_view>

namespace platform::x11 {

inline constexpr std::string_view kGameWindowClass = "GxWindowClass";

// Whether either part of WM_CLASS, or the name of the window's process (as /proc/<pid>/comm gives
// it, cut to 15 bytes by the kernel; empty when not known), is one of the client executables'
// names, ignoring case.
bool NamesGameClient(std::string_view instance, std::string_view className,
                     std::string_view processName) noexcept;

// The class name that GetClassNameA answers for a window: kGameWindowClass for a main window of a
// game client, otherwise the class part of WM_CLASS as it is.
std::string_view ReportedClassName(std::string_view instance, std::string_view className,
                                   std::string_view processName, bool mainWindow) noexcept;

}  // namespace platform::x11
