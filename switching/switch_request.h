#pragma once

// Choosing the target of a switch, and the detached thread that carries it out.
//
// Threading model: the SwitchTo... functions and RequestSwitching run on the GUI thread, inside
// the hook procedures, and never wait. Each request gets its own detached switch
// thread running PerformSwitch; such threads may overlap and may outlive main.

#include <cstdint>
#include <optional>

#include "keys/switch_config.h"
#include "platform/platform.h"

// Every switch waits this long first, so that the key or button release that asked for it has
// reached the game before its window loses the foreground.
inline constexpr std::uint32_t kSwitchDelayMs = 50;

// A cursor position as the switch thread carries it: each coordinate modulo 2^16.
struct CursorPoint {
    std::int16_t x = 0;
    std::int16_t y = 0;
};

// All count the game windows in the published window order. Next, back and a group's cycle pass
// over the windows taken out of the cycles (cycle_state.h); the N-th window and the last one do not.
// Next and back need two game windows; from a window that is not one, next brings the first and
// back the last.
void SwitchToNextWindow();
void SwitchToPreviousWindow();
// `virtualKey` is F1..F12 or 0..9 of the digit row; any other key switches nowhere.
void SwitchToNthWindow(std::uint32_t virtualKey);
// From a window outside the group, next brings the group's first window and back its last.
void SwitchInGroup(const CycleGroup& group, bool back);
// The game window in front before the one in front now, if it is still a game window.
void SwitchToLastWindow();

// Notes the target as the game window in front (cycle_state.h).
void RequestSwitching(platform::WindowHandle target, std::uint32_t delayMs) noexcept;
// `requestedAt` is the tick count when the switch was asked for: the delay runs from there.
void PerformSwitch(platform::WindowHandle target, std::uint32_t requestedAt, std::uint32_t delayMs,
                   SwitchMethod method) noexcept;

// The window in front, asked up to three times 10 ms apart; 0 when there is none.
platform::WindowHandle QueryForegroundWindow();

// The screen point in `target` that matches `point`, a point in the client area of `front`, the
// window in front as the caller read it (or a screen point when `front` is 0, returned as it is).
// The caller's one reading serves both the client point and the scale, which is that of the two
// client areas. Empty when the scale cannot be known: the client area in front has no width or
// height, or the target is gone.
std::optional<CursorPoint> MapCursorToWindow(platform::WindowHandle front, platform::WindowHandle target,
                                             CursorPoint point);

// Whether the window's outer rectangle is exactly its monitor's.
bool IsFullScreenWindow(platform::WindowHandle window);
