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
inline constexpr char kSwitchToNthKeyDefault[] = "alt control F1";

// Written at every close, read nowhere: tells a later version what wrote the store.
inline constexpr char kLastVersion[] = "lastVersion_TW";

}  // namespace settings_keys
