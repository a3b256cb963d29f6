#include "input/hooks.h"

#include <atomic>

#include "input/keyboard_rules.h"
#include "input/mouse_rules.h"
#include "input/pause_key.h"
#include "keys/switch_config.h"
#include "platform/os_codes.h"
#include "platform/platform.h"
#include "switching/cycle_state.h"
#include "switching/game_windows.h"
#include "switching/players_hand.h"

using platform::HookHandle;
using platform::Os;

namespace {

HookHandle g_keyboardHook = 0;
HookHandle g_mouseHook = 0;
// Set for a hook that InstallHooks installed, until RemoveHooks: only such a hook is reinstalled.
bool g_keyboardGuarded = false;
bool g_mouseGuarded = false;
// Written by the procedures only, on the GUI thread: a relaxed store per event, nothing more.
std::atomic<std::uint32_t> g_keyboardEventTime{0};
std::atomic<std::uint32_t> g_mouseEventTime{0};
// The event that a procedure is passing on, while it does (GUI thread only). While a reinstallation
// has the old and the new hook side by side, the newer one's CallNextHookEx calls the older one
// before it returns, with the same event: that call is not a new event. Assumed from
// CallNextHookEx's documentation (it calls the next hook and returns that hook's result; a hook of
// the same thread is then called on it, nested); not observed on Windows, where the two overlap
// only for the moment between installing the new hook and removing the old one. So the same event
// is passed over only then, while the two are chained: at any other time a nested call is a new
// event (the system gave up waiting for a slow hook further down the chain and went on to the next
// one), even one equal to the other field for field, as two wheel notches at one point within one
// tick are.
template <typename Record>
struct PassingOn {
    bool chained = false;  // the old and the new hook of a reinstallation are both installed
    bool active = false;
    std::uintptr_t messageKind = 0;
    Record event;
};
PassingOn<platform::KeyboardRecord> g_keyboardPassingOn;
PassingOn<platform::MouseRecord> g_mousePassingOn;

bool SameEvent(const platform::KeyboardRecord& a, const platform::KeyboardRecord& b) {
    return a.vkCode == b.vkCode && a.scanCode == b.scanCode && a.flags == b.flags && a.time == b.time &&
           a.extraInfo == b.extraInfo;
}

bool SameEvent(const platform::MouseRecord& a, const platform::MouseRecord& b) {
    return a.pt.x == b.pt.x && a.pt.y == b.pt.y && a.mouseData == b.mouseData && a.flags == b.flags &&
           a.time == b.time && a.extraInfo == b.extraInfo;
}
// An event time further behind the stamp than this is from after the tick counter wrapped (49.7
// days), not an event that came late.
constexpr std::int32_t kStampEraMs = 60'000;

HookHandle InstallHook(int hookType, platform::HookProcedure procedure, const char* failureText) {
    const HookHandle hook = Os().SetWindowsHookExA(hookType, procedure);
    if (hook == 0) {
        Os().MessageBoxA(0, failureText, "Error", os::IconError);
    }
    return hook;
}

// A program that injects input (SendInput) may give it a time of its own, anywhere on the clock,
// so an injected event counts at the moment the procedure runs for it, which proves the hook alive
// then; an event of a device counts at its own time. The stamp only moves forward. (Injected input
// cannot simply be left out: under Wine its raw reports come with a device handle like a device's
// own, so the watchdog would wait for stamps that never come. Seen in the Windows tests under Wine,
// whose steady injected input then had live hooks reinstalled.)
template <typename Record, std::uint32_t InjectedFlag>
void StampEventTime(std::atomic<std::uint32_t>& stamp, int code, std::intptr_t record) noexcept {
    if (code < 0) {
        return;
    }
    const Record& event = *reinterpret_cast<const Record*>(record);
    const std::uint32_t time = (event.flags & InjectedFlag) != 0 ? Os().GetTickCount() : event.time;
    const auto ahead = static_cast<std::int32_t>(time - stamp.load(std::memory_order_relaxed));
    if (ahead > 0 || ahead < -kStampEraMs) {
        stamp.store(time, std::memory_order_relaxed);
    }
}

void RemoveHook(HookHandle& hook) {
    if (hook != 0) {
        Os().UnhookWindowsHookEx(hook);
        hook = 0;
    }
}

// Only a window of the game client itself (by its class or its program) arms the triggers. Such
// a window is noted as the game window in front, for the last-window key.
bool IsGameInFront() {
    const platform::WindowHandle front = Os().GetForegroundWindow();
    if (!ArmsTriggers(front)) {
        return false;
    }
    NoteFrontGameWindow(front);
    return true;
}

// The pause key is heard whichever window is in front; while paused, no event reaches the rules.
bool TakenByPause(std::uintptr_t messageKind, const platform::KeyboardRecord& event) {
    return (IsPauseKey(event.vkCode) && HandlePauseKeyEvent(messageKind, event.vkCode)) || SwitchingPaused();
}

bool TakenByPause(std::uintptr_t, const platform::MouseRecord&) {
    return SwitchingPaused();
}

// Whether the rules need the event at all, before anything is asked of the system. A mouse move
// never switches, and a gaming mouse makes a thousand a second; nearly every key typed in the game
// is on no list. Both go on without a question. A switching key's press still asks which window
// is in front, so that its release finds the answer kept.
bool ForTheRules(std::uintptr_t, const platform::KeyboardRecord& event) {
    return IsSwitchingKey(event.vkCode) || IsPauseKey(event.vkCode);
}

bool ForTheRules(std::uintptr_t messageKind, const platform::MouseRecord&) {
    return messageKind != wm::MouseMove;
}

// Passes an event on while a reinstallation has two hooks chained, noting it as the event being
// passed on. Apart from the path of every other event, which then keeps its registers to itself.
template <typename Record>
[[gnu::noinline]] std::intptr_t PassOnWhileChained(HookHandle hook, PassingOn<Record>& passing, int code,
                                                   std::uintptr_t messageKind, std::intptr_t record) noexcept {
    const PassingOn<Record> outer = passing;
    passing = PassingOn<Record>{outer.chained, true, messageKind, *reinterpret_cast<const Record*>(record)};
    const std::intptr_t result = Os().CallNextHookEx(hook, code, messageKind, record);
    passing = outer;
    return result;
}

// Only a call nested in this one while two hooks are chained can be this event again.
template <typename Record>
std::intptr_t PassOn(HookHandle hook, PassingOn<Record>& passing, bool chained, int code,
                     std::uintptr_t messageKind, std::intptr_t record) noexcept {
    if (!chained) {
        return Os().CallNextHookEx(hook, code, messageKind, record);
    }
    return PassOnWhileChained(hook, passing, code, messageKind, record);
}

// The rules for an event that they need, apart from the path of every other event, which then
// keeps its registers to itself.
template <typename Record, void (*Handle)(std::uintptr_t, const Record&)>
[[gnu::noinline]] std::intptr_t ObserveThenPassOn(HookHandle hook, PassingOn<Record>& passing, bool chained,
                                                  int code, std::uintptr_t messageKind,
                                                  std::intptr_t record) noexcept {
    const Record& event = *reinterpret_cast<const Record*>(record);
    try {
        if (!TakenByPause(messageKind, event) && IsGameInFront()) {
            Handle(messageKind, event);
        }
    } catch (...) {
        // A failed switch request is dropped; the event still goes on.
    }
    return PassOn(hook, passing, chained, code, messageKind, record);
}

// Runs the rules for one event, then passes it on, whatever the rules did or threw. Every path
// ends in a jump, so that an event that the rules do not need costs no more than its checks.
template <typename Record, void (*Handle)(std::uintptr_t, const Record&)>
std::intptr_t ObserveAndPassOn(HookHandle hook, PassingOn<Record>& passing, int code,
                               std::uintptr_t messageKind, std::intptr_t record) noexcept {
    if (code < 0) {
        return Os().CallNextHookEx(hook, code, messageKind, record);
    }
    const Record& event = *reinterpret_cast<const Record*>(record);
    // The chain is made and undone between events, never during one: read once.
    const bool chained = passing.chained;
    const bool seenAlready = chained && passing.active && passing.messageKind == messageKind &&
                             SameEvent(passing.event, event);
    // The program's own keys (the Alt of "Fast 3") would otherwise ask for switches in turn.
    if (ForTheRules(messageKind, event) && !seenAlready && event.extraInfo != os::OwnInputSignature) {
        return ObserveThenPassOn<Record, Handle>(hook, passing, chained, code, messageKind, record);
    }
    return PassOn(hook, passing, chained, code, messageKind, record);
}

}  // namespace

void InstallHooks() {
    // Events from now on are the new hooks' to see; the clock is the one the event times run on.
    const std::uint32_t before = Os().GetTickCount() - 1;
    g_keyboardEventTime.store(before, std::memory_order_relaxed);
    g_mouseEventTime.store(before, std::memory_order_relaxed);
    g_keyboardHook =
        InstallHook(os::HookKeyboardLowLevel, KeyboardHookProc, "Failed to install keyboard hook!");
    g_mouseHook = InstallHook(os::HookMouseLowLevel, MouseHookProc, "Failed to install mouse hook!");
    g_keyboardGuarded = g_keyboardHook != 0;
    g_mouseGuarded = g_mouseHook != 0;
}

void RemoveHooks() {
    g_keyboardGuarded = false;
    g_mouseGuarded = false;
    RemoveHook(g_keyboardHook);
    RemoveHook(g_mouseHook);
}

bool ReinstallHook(HookKind kind) {
    const bool keyboard = kind == HookKind::Keyboard;
    if (!(keyboard ? g_keyboardGuarded : g_mouseGuarded)) {
        return true;
    }
    HookHandle& hook = keyboard ? g_keyboardHook : g_mouseHook;
    bool& chained = keyboard ? g_keyboardPassingOn.chained : g_mousePassingOn.chained;
    chained = true;
    const HookHandle fresh = keyboard ? Os().SetWindowsHookExA(os::HookKeyboardLowLevel, KeyboardHookProc)
                                      : Os().SetWindowsHookExA(os::HookMouseLowLevel, MouseHookProc);
    if (fresh == 0) {
        chained = false;
        return false;  // the old hook stays, in case the system still calls it
    }
    // A hook that the system dropped is already gone; unhooking it then fails, harmlessly.
    RemoveHook(hook);
    hook = fresh;
    chained = false;
    return true;
}

std::uint32_t LastHookEventTime(HookKind kind) noexcept {
    return (kind == HookKind::Keyboard ? g_keyboardEventTime : g_mouseEventTime)
        .load(std::memory_order_relaxed);
}

std::intptr_t KeyboardHookProc(int code, std::uintptr_t messageKind, std::intptr_t record) noexcept {
    StampEventTime<platform::KeyboardRecord, os::KeyboardInjected>(g_keyboardEventTime, code, record);
    return ObserveAndPassOn<platform::KeyboardRecord, HandleKeyEvent>(g_keyboardHook, g_keyboardPassingOn,
                                                                      code, messageKind, record);
}

std::intptr_t MouseHookProc(int code, std::uintptr_t messageKind, std::intptr_t record) noexcept {
    StampEventTime<platform::MouseRecord, os::MouseInjected>(g_mouseEventTime, code, record);
    // Whatever is in front and whether switching is paused: a drag of a game window's frame starts
    // with a press on the window manager's frame.
    if (code >= 0) {
        NoteMouseButton(messageKind);
    }
    return ObserveAndPassOn<platform::MouseRecord, HandleMouseEvent>(g_mouseHook, g_mousePassingOn, code,
                                                                     messageKind, record);
}
