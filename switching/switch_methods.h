#pragma once

// The five techniques that bring another program's window to the front. Run on switch threads
// only, never on the GUI thread: "Fast 1" and "Medium" retry, and "Fast 1" sleeps between tries.

#include "keys/switch_config.h"
#include "platform/platform.h"

// "Fast 1" gives up after this long, or as soon as its target no longer exists.
inline constexpr std::uint32_t kFast1GiveUpMs = 1000;
// "Fast 1" first retries at once, only giving way to other ready threads between tries: a refused
// try is mostly a moment's race with the window in front, and a sleep would cost a whole timer
// tick (15.6 ms on Windows, whatever the game did to the timer resolution for itself).
inline constexpr std::uint32_t kFast1YieldingMs = 20;
// After that it sleeps this long between tries (a timer tick in practice), so a window that never
// comes to the front costs little processor time until the give-up.
inline constexpr std::uint32_t kFast1RetryPauseMs = 1;
// "Medium" retries its set-foreground for this long.
inline constexpr std::uint32_t kMediumRetryMs = 100;

// Reports nothing; a method value outside the five does nothing.
void ActivateWindow(platform::WindowHandle target, SwitchMethod method);
