#pragma once

// Keyboard and mouse input synthesised with SendInput, marked so that the tests count their own
// events and nothing else that happens on the desktop.

#include <windows.h>

#include <chrono>
#include <cstdint>
#include <vector>

inline constexpr ULONG_PTR kInjectedMarker = 0x7A11ED;

INPUT KeyPress(WORD virtualKey);
INPUT KeyRelease(WORD virtualKey);
// `data` is the wheel delta or the side-button number (XBUTTON1, XBUTTON2).
INPUT MouseAction(DWORD flags, DWORD data = 0);

struct Injection {
    UINT inserted = 0;
    // Just before the last record was handed to SendInput.
    std::chrono::steady_clock::time_point lastSent;
};

// Sends each record with its own SendInput call from another thread while this one pumps
// messages: the low-level hook procedures of this thread run only while it does.
Injection InjectWhilePumping(const std::vector<INPUT>& inputs);
