#include "input/hooks.h"

#include "input/keyboard_rules.h"
#include "input/mouse_rules.h"
#include "platform/os_codes.h"
#include "platform/platform.h"
#include "switching/game_windows.h"

using platform::HookHandle;
using platform::Os;

namespace {

HookHandle g_keyboardHook = 0;
HookHandle g_mouseHook = 0;

HookHandle InstallHook(int hookType, platform::HookProcedure procedure, const char* failureText) {
    const HookHandle hook = Os().SetWindowsHookExA(hookType, procedure);
    if (hook == 0) {
        Os().MessageBoxA(0, failureText, "Error", os::IconError);
    }
    return hook;
}

void RemoveHook(HookHandle& hook) {
    if (hook != 0) {
        Os().UnhookWindowsHookEx(hook);
        hook = 0;
    }
}

// Only a window of the game client itself arms the triggers; a null foreground does not.
bool IsGameInFront() {
    const platform::WindowHandle front = Os().GetForegroundWindow();
    return front != 0 && IsGxWindow(front);
}

// Runs the rules for one event, then passes it on, whatever the rules did or threw.
template <typename Record, void (*Handle)(std::uintptr_t, const Record&)>
std::intptr_t ObserveAndPassOn(HookHandle hook, int code, std::uintptr_t messageKind,
                               std::intptr_t record) noexcept {
    if (code >= 0) {
        try {
            const Record event = *reinterpret_cast<const Record*>(record);
            // The program's own keys (the Alt of "Fast 3") would otherwise ask for switches in turn.
            if (event.extraInfo != os::OwnInputSignature && IsGameInFront()) {
                Handle(messageKind, event);
            }
        } catch (...) {
            // A failed switch request is dropped; the event still goes on.
        }
    }
    return Os().CallNextHookEx(hook, code, messageKind, record);
}

}  // namespace

void InstallHooks() {
    g_keyboardHook =
        InstallHook(os::HookKeyboardLowLevel, KeyboardHookProc, "Failed to install keyboard hook!");
    g_mouseHook = InstallHook(os::HookMouseLowLevel, MouseHookProc, "Failed to install mouse hook!");
}

void RemoveHooks() {
    RemoveHook(g_keyboardHook);
    RemoveHook(g_mouseHook);
}

std::intptr_t KeyboardHookProc(int code, std::uintptr_t messageKind, std::intptr_t record) noexcept {
    return ObserveAndPassOn<platform::KeyboardRecord, HandleKeyEvent>(g_keyboardHook, code, messageKind,
                                                                      record);
}

std::intptr_t MouseHookProc(int code, std::uintptr_t messageKind, std::intptr_t record) noexcept {
    return ObserveAndPassOn<platform::MouseRecord, HandleMouseEvent>(g_mouseHook, code, messageKind, record);
}
