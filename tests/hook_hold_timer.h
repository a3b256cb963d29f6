#pragma once

// For the performance measurements: installs the program's two hook procedures behind wrappers
// that time them, and prints "hold <ms>" for each SPACE release and wheel event, the triggers
// that the measurements use. The time is what the system waits for the procedure before the
// event goes on to the next hook and to the game; it is printed once the event has gone on.
//
// Threading model: the GUI thread, as the hook procedures.

#include <chrono>
#include <cstdint>
#include <cstdio>

#include "input/hooks.h"
#include "platform/os_codes.h"
#include "platform/platform.h"

namespace hold_timer {

inline void PrintHold(std::chrono::steady_clock::time_point start) {
    const std::chrono::duration<double, std::milli> held = std::chrono::steady_clock::now() - start;
    std::printf("hold %.4f\n", held.count());
    std::fflush(stdout);
}

inline std::intptr_t TimedKeyboardProc(int code, std::uintptr_t kind, std::intptr_t record) noexcept {
    constexpr std::uint32_t kSpace = 0x20;
    const auto start = std::chrono::steady_clock::now();
    const std::intptr_t result = KeyboardHookProc(code, kind, record);
    if (code >= 0 && (kind == wm::KeyUp || kind == wm::SysKeyUp) &&
        reinterpret_cast<const platform::KeyboardRecord*>(record)->vkCode == kSpace) {
        PrintHold(start);
    }
    return result;
}

inline std::intptr_t TimedMouseProc(int code, std::uintptr_t kind, std::intptr_t record) noexcept {
    const auto start = std::chrono::steady_clock::now();
    const std::intptr_t result = MouseHookProc(code, kind, record);
    if (code >= 0 && kind == wm::MouseWheel) {
        PrintHold(start);
    }
    return result;
}

}  // namespace hold_timer

// In place of InstallHooks. The procedures pass events on with a null hook handle, which the
// system accepts; nothing else differs.
inline void InstallTimedHooks() {
    platform::Os().SetWindowsHookExA(os::HookKeyboardLowLevel, hold_timer::TimedKeyboardProc);
    platform::Os().SetWindowsHookExA(os::HookMouseLowLevel, hold_timer::TimedMouseProc);
}
