#include "input/hook_watchdog.h"

#include "input/hooks.h"
#include "platform/os_codes.h"
#include "platform/platform.h"

using platform::Os;

namespace {

struct HookWatch {
    HookKind kind;
    const char* failureText;
    // The witness reported an event of the hook's device that the hook has not been called for.
    bool suspect = false;
    std::uint32_t missedEventTime = 0;  // the earliest such event's
    int silentTicks = 0;
    bool failureTold = false;
};

HookWatch g_keyboard{HookKind::Keyboard,
                     "The keyboard hook was lost and could not be installed again: switching by keys "
                     "may not work until Tarnwhistle is started again."};
HookWatch g_mouse{HookKind::Mouse,
                  "The mouse hook was lost and could not be installed again: switching by mouse may "
                  "not work until Tarnwhistle is started again."};
bool g_started = false;
// A message box runs a message loop of its own, in which the timer and the notices arrive again.
bool g_busy = false;

void Reinstall(HookWatch& watch) {
    watch.suspect = false;
    if (ReinstallHook(watch.kind)) {
        return;
    }
    if (!watch.failureTold) {
        watch.failureTold = true;
        Os().MessageBoxA(0, watch.failureText, "Error", os::IconError);
    }
}

bool HigherRightsInFront() {
    const platform::WindowHandle front = Os().GetForegroundWindow();
    return front != 0 && Os().RunsWithHigherIntegrity(front);
}

// The raw report's time (GetMessageTime of its WM_INPUT) and the hook record's time of one event
// come from the same tick counter, but nothing documents that they are equal, and it has not been
// checked on Windows. Assumed: they differ by less than one timer tick (15.6 ms), as they would if
// one of them were taken from a finer clock than the other. A hook whose stamp is that little
// behind a report has caught up with it; a hook that was really lost is still found, by the first
// event that comes more than that after the last one it saw.
constexpr std::int32_t kClockSkewToleranceMs = 16;

// Tick counts wrap around; events are never half that range apart.
bool HookSawEventAt(const HookWatch& watch, std::uint32_t time) {
    return static_cast<std::int32_t>(LastHookEventTime(watch.kind) - time) >= -kClockSkewToleranceMs;
}

void Judge(HookWatch& watch) {
    if (!watch.suspect) {
        return;
    }
    if (HookSawEventAt(watch, watch.missedEventTime)) {
        watch.suspect = false;  // the hook's call came later than the witness's report
    } else if (++watch.silentTicks < 2) {
        // Silent for less than a whole tick so far.
    } else if (HigherRightsInFront()) {
        watch.suspect = false;  // the system withholds that input from every hook of ours
    } else {
        Reinstall(watch);
    }
}

// Runs `step` unless a message box of an earlier step is still open; nothing escapes into the system.
template <typename Step>
void Guarded(Step step) noexcept {
    if (g_busy) {
        return;
    }
    g_busy = true;
    try {
        step();
    } catch (...) {
        // The next tick judges again.
    }
    g_busy = false;
}

void OnTick() noexcept {
    Guarded([] {
        Judge(g_keyboard);
        Judge(g_mouse);
    });
}

// Per event of the desktop, but outside the hook chain: one load and a comparison.
void Witness(HookWatch& watch, std::uint32_t time) {
    if (!watch.suspect && !HookSawEventAt(watch, time)) {
        watch.suspect = true;
        watch.missedEventTime = time;
        watch.silentTicks = 0;
    }
}

void OnRawInput(std::uint32_t deviceType, std::uintptr_t device, std::uint32_t time) noexcept {
    // Input that a program injected comes without a device on Windows: its time may be anything.
    // Its hook call stamps the time of the call instead.
    if (device == 0) {
        return;
    }
    if (deviceType == notice::RawKeyboard) {
        Witness(g_keyboard, time);
    } else if (deviceType == notice::RawMouse) {
        Witness(g_mouse, time);
    }
}

bool IsReturnOfTheUser(std::uint32_t message, std::uintptr_t code) {
    if (message == wm::WtsSessionChange) {
        return code == notice::SessionUnlock || code == notice::ConsoleConnect ||
               code == notice::RemoteConnect;
    }
    return message == wm::PowerBroadcast &&
           (code == notice::ResumeAutomatic || code == notice::ResumeSuspend);
}

void OnSystemNotice(std::uint32_t message, std::uintptr_t code) noexcept {
    if (IsReturnOfTheUser(message, code)) {
        Guarded([] {
            Reinstall(g_keyboard);
            Reinstall(g_mouse);
        });
    }
}

void Reset(HookWatch& watch) {
    watch.suspect = false;
}

}  // namespace

bool StartHookWatchdog() {
    g_started = true;
    Reset(g_keyboard);
    Reset(g_mouse);
    Os().WTSRegisterSessionNotification(OnSystemNotice);
    Os().RegisterPowerSettingNotification(OnSystemNotice);
    if (!Os().RegisterRawInputDevices(OnRawInput)) {
        return false;
    }
    if (!Os().SetTimer(kHookWatchdogTickMs, OnTick)) {
        Os().RegisterRawInputDevices(nullptr);
        return false;
    }
    return true;
}

void StopHookWatchdog() {
    if (!g_started) {
        return;  // also when start-up failed before the platform was there
    }
    g_started = false;
    Os().SetTimer(0, nullptr);
    Os().RegisterRawInputDevices(nullptr);
    Os().RegisterPowerSettingNotification(nullptr);
    Os().WTSRegisterSessionNotification(nullptr);
}
