#pragma once

// What the window keeps in the per-user settings store: each key with its default.

namespace settings_keys {

inline constexpr char kSwitchClickWithMod[] = "switchClickWithMod";
inline constexpr bool kSwitchClickWithModDefault = true;

inline constexpr char kMoveMouse[] = "moveMouse";
inline constexpr bool kMoveMouseDefault = false;

inline constexpr char kSwitchKeys[] = "switchKeys";
inline constexpr char kSwitchKeysDefault[] = "MOUSEWHEEL\nSPACE\n";

inline constexpr char kSwitchMethod[] = "switchMethod";
inline constexpr int kSwitchMethodDefault = 4;  // "Slow"

inline constexpr char kSwitchToNthKey[] = "switchToNthKey";
// On Windows Ctrl+Alt+F1...F12 reach the programs. A Linux session keeps them for switching to a
// text console, and desktops take Ctrl+F-keys (workspaces) and Alt+F-keys (menus, window
// actions) for themselves; Shift+Ctrl+F-keys are left to programs on every common desktop.
#ifdef _WIN32
inline constexpr char kSwitchToNthKeyDefault[] = "alt control F1";
#else
inline constexpr char kSwitchToNthKeyDefault[] = "shift control F1";
#endif

// Written at every close, read nowhere: tells a later version what wrote the store.
inline constexpr char kLastVersion[] = "lastVersion_TW";

}  // namespace settings_keys
