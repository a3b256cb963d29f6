#pragma once

// The two system-wide low-level hooks. They only observe: every event is passed on unchanged.
// Events that this program synthesised itself (marked with os::OwnInputSignature) are passed on
// without being looked at, so they never ask for a switch.
//
// Threading model: installed, run and removed on the GUI thread, which must pump messages for the
// procedures to be called.

#include <cstdint>

// Installs the keyboard hook, then the mouse hook; a hook that fails is announced in a message
// box and stays absent, and start-up goes on.
void InstallHooks();
void RemoveHooks();

enum class HookKind { Keyboard, Mouse };

// Installs afresh a hook that InstallHooks installed, then removes the old one, announcing nothing;
// false when the system refused the new one (the old one is then kept). Does nothing for a hook
// that failed at start-up or that RemoveHooks removed.
bool ReinstallHook(HookKind kind);
// The latest time of an event that the hook's procedure was called for: the event's own time, or
// for input that a program injected the time of the call; before the first, a time just before
// InstallHooks.
std::uint32_t LastHookEventTime(HookKind kind) noexcept;

// `record` is the address of the system's KeyboardRecord / MouseRecord for the event.
std::intptr_t KeyboardHookProc(int code, std::uintptr_t messageKind, std::intptr_t record) noexcept;
std::intptr_t MouseHookProc(int code, std::uintptr_t messageKind, std::intptr_t record) noexcept;
