#pragma once

// The Win32 window classes of the game clients, by which the engine tells game windows: the seam
// knows them too where a system cannot show them and reports one in their place (X11, for EVE's
// client under Wine).

#include <string_view>

namespace game_class {
// Older World of Warcraft clients.
inline constexpr std::string_view GxWindow = "GxWindowClass";
inline constexpr std::string_view GxWindowD3d = "GxWindowClassD3d";
// Today's World of Warcraft clients.
inline constexpr std::string_view WaApplication = "waApplication Window";
// EVE Online's client windows.
inline constexpr std::string_view TriuiScreen = "triuiScreen";
}  // namespace game_class
