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
inline constexpr int kSwitchMethodDefault = 4;  // "Slow"; an unknown stored one loads as this

inline constexpr char kSwitchToNthKey[] = "switchToNthKey";
// On Windows Ctrl+Alt+F1...F12 reach the programs. A Linux session keeps them for switching to a
// text console, and desktops take Ctrl+F-keys (workspaces) and Alt+F-keys (menus, window
// actions) for themselves; Shift+Ctrl+F-keys are left to programs on every common desktop.
#ifdef _WIN32
inline constexpr char kSwitchToNthKeyDefault[] = "alt control F1";
#else
inline constexpr char kSwitchToNthKeyDefault[] = "shift control F1";
#endif

// One entry of the key language; an empty text means no pause key. A stored text that is no
// valid pause key loads as the default.
inline constexpr char kPauseKey[] = "pauseKey";
inline constexpr char kPauseKeyDefault[] = "SCROLLLOCK";

// 0 by handle, 1 by place on the screen; any other stored value loads as the default.
inline constexpr char kWindowOrder[] = "windowOrder";
inline constexpr int kWindowOrderDefault = 0;

// Program file names separated by commas: a main window of a process that runs one is a game
// window. A stored list that the form would show red loads as the default.
inline constexpr char kGamePrograms[] = "gamePrograms";
inline constexpr char kGameProgramsDefault[] =
    "Wow.exe, WowClassic.exe, WowClassicT.exe, WowClassicB.exe, WowT.exe, WowB.exe, Wow-64.exe";

// 0 leaves the windows where they are, 1 main and row, 2 grid, 3 stacked; any other stored value
// loads as the default.
inline constexpr char kLayout[] = "layout";
inline constexpr int kLayoutDefault = 0;

inline constexpr char kSwapOnSwitch[] = "swapOnSwitch";
inline constexpr bool kSwapOnSwitchDefault = false;

inline constexpr char kShowNumbers[] = "showNumbers";
inline constexpr bool kShowNumbersDefault = false;

// Written at every close, read nowhere: tells a later version what wrote the store.
inline constexpr char kLastVersion[] = "lastVersion_TW";

}  // namespace settings_keys
