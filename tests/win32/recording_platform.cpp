/*
 * Wraps a real Win32 platform object and keeps notes of what a test wants to check afterwards.
 * Hook installs, hook removals, hook events and message boxes are noted in vectors, thread starts
 * and ends in two counters, and nearly every other call goes straight through to the wrapped
 * object. The notes depend on each other: a hook event is kept only if its handle is the latest
 * one noted for a low-level keyboard or mouse hook, so installs have to pass through this same
 * object first. Since the calls are real, they act on the actual desktop; only message boxes and
 * installs told to fail stop here.
 */
#include "recording_platform.h"

#include <utility>

#include "injected_input.h"
#include "platform/os_codes.h"

using platform::HookHandle;
using platform::WindowHandle;

void RecordingPlatform::Reset() {
    failingHookTypes_.clear();
    // Only the notes go, not the hooks: one that is still installed keeps running, but
    // installedHook() now answers 0 for it and its events are no longer recorded until that type
    // is installed again.
    installed_.clear();
    messageBoxes_.clear();
    passedOn_.clear();
    // The two thread counters are left alone because a thread started earlier may still finish
    // after this point. A test that resets midway should compare against counts it read itself.
    unhooked_.clear();
}

HookHandle RecordingPlatform::installedHook(int hookType) const {
    // Searched from the newest entry back, so a reinstalled hook wins over its predecessor. With
    // entries {type A, 5}, {type B, 6}, {type A, 9}, asking for type A gives 9. Entries stay after
    // an unhook, so a handle found here need not be installed any more.
    for (auto it = installed_.rbegin(); it != installed_.rend(); ++it) {
        if (it->first == hookType) {
            return it->second;
        }
    }
    return 0;
}

HookHandle RecordingPlatform::SetWindowsHookExA(int hookType, platform::HookProcedure procedure) {
    // A type marked to fail never reaches the system and leaves no entry, so installedHook() goes
    // on answering with an earlier install of that type if there was one. The mark holds for
    // repeated attempts until Reset().
    if (failingHookTypes_.count(hookType) != 0) {
        return 0;
    }
    const HookHandle hook = real_.SetWindowsHookExA(hookType, procedure);
    // Noted even when the system itself refused and returned 0. In that case installedHook()
    // answers 0 for this type, although an older hook of the type may still be listed.
    installed_.emplace_back(hookType, hook);
    return hook;
}

bool RecordingPlatform::UnhookWindowsHookEx(HookHandle hook) {
    const bool removed = real_.UnhookWindowsHookEx(hook);
    // Failed removals are kept as well, so removing one handle twice shows up as {hook, true}
    // followed by {hook, false}.
    unhooked_.emplace_back(hook, removed);
    return removed;
}

// Only events that carry the test's marker are kept: whatever else the desktop types stays unseen.
void RecordingPlatform::RecordIfInjected(HookHandle hook, std::uintptr_t messageKind, std::intptr_t record) {
    // installedHook() uses 0 for "none", so without this check a caller passing 0 would match a
    // hook type that was never installed, and its record would be read as that type's structure.
    if (hook == 0) {
        return;
    }
    if (hook == installedHook(os::HookKeyboardLowLevel)) {
        // The handle is the only clue to what the integer points at: the keyboard hook's record is
        // a KeyboardRecord, the mouse hook's a MouseRecord. The pointer is valid only during the
        // hook call, so the needed fields are copied out now.
        const auto& key = *reinterpret_cast<const platform::KeyboardRecord*>(record);
        if (key.extraInfo == kInjectedMarker) {
            passedOn_.push_back({os::HookKeyboardLowLevel, messageKind, key.vkCode});
        }
    } else if (hook == installedHook(os::HookMouseLowLevel)) {
        const auto& mouse = *reinterpret_cast<const platform::MouseRecord*>(record);
        if (mouse.extraInfo == kInjectedMarker) {
            // The high word holds the wheel distance or the X button number. One notch up is
            // 0x00780000 and gives 120; one notch down is 0xFF880000 and gives 65416, not -120,
            // because the shift is unsigned.
            passedOn_.push_back({os::HookMouseLowLevel, messageKind, mouse.mouseData >> 16});
        }
    }
}

std::intptr_t RecordingPlatform::CallNextHookEx(HookHandle hook, int code, std::uintptr_t messageKind,
                                                std::intptr_t record) noexcept {
    // By the Win32 hook rules a negative code must be passed on without processing, so the record
    // is not looked at then. The call to the next hook happens in both cases, which keeps the
    // chain intact.
    if (code >= 0) {
        RecordIfInjected(hook, messageKind, record);
    }
    return real_.CallNextHookEx(hook, code, messageKind, record);
}

int RecordingPlatform::MessageBoxA(WindowHandle owner, const char* text, const char* caption,
                                   std::uint32_t style) {
    // Text and caption are copied into strings, so the caller's buffers may go afterwards. Both
    // pointers must be non-null, as a std::string is built from each.
    messageBoxes_.push_back({owner, text, caption, style});
    // Answers as if the user had pressed OK at once, so the caller carries on without a dialog
    // blocking the test run.
    return IDOK;
}

bool RecordingPlatform::RegisterRawInputDevices(platform::RawInputProcedure procedure) {
    return real_.RegisterRawInputDevices(procedure);
}

bool RecordingPlatform::WTSRegisterSessionNotification(platform::SystemNoticeProcedure procedure) {
    return real_.WTSRegisterSessionNotification(procedure);
}

bool RecordingPlatform::RegisterPowerSettingNotification(platform::SystemNoticeProcedure procedure) {
    return real_.RegisterPowerSettingNotification(procedure);
}

bool RecordingPlatform::SetTimer(std::uint32_t milliseconds, platform::TimerProcedure procedure) {
    return real_.SetTimer(milliseconds, procedure);
}

// Event hooks are not noted: their handles appear neither in installedHook() nor, after
// UnhookWinEvent, in unhooked().
platform::HookHandle RecordingPlatform::SetWinEventHook(std::uint32_t eventMin, std::uint32_t eventMax,
                                                        platform::WinEventProcedure procedure) {
    return real_.SetWinEventHook(eventMin, eventMax, procedure);
}

bool RecordingPlatform::UnhookWinEvent(platform::HookHandle hook) {
    return real_.UnhookWinEvent(hook);
}

bool RecordingPlatform::RunsWithHigherIntegrity(WindowHandle window) {
    return real_.RunsWithHigherIntegrity(window);
}

bool RecordingPlatform::IsWindowCloaked(WindowHandle window) {
    return real_.IsWindowCloaked(window);
}

bool RecordingPlatform::SetWindowLongPtrA(WindowHandle window, int index, std::intptr_t value) {
    return real_.SetWindowLongPtrA(window, index, value);
}

bool RecordingPlatform::StartThread(std::function<void()> body) {
    // The wrapper counts a thread as finished only after its body has returned. It holds a pointer
    // to this object, which therefore has to outlive every thread started through it.
    const bool started = real_.StartThread([this, body = std::move(body)] {
        body();
        ++threadsFinished_;
    });
    if (started) {
        // Counted only once the system has accepted the thread, and by then a short body may
        // already be done. The finished count can thus briefly be ahead of the started one;
        // compare them after StartThread has returned.
        ++threadsStarted_;
    }
    return started;
}

// Everything below is the real call, unchanged.

bool RecordingPlatform::EnumWindows(platform::EnumWindowsProc callback, std::intptr_t context) {
    return real_.EnumWindows(callback, context);
}

int RecordingPlatform::GetClassNameA(WindowHandle window, char* buffer, int bufferSize) {
    return real_.GetClassNameA(window, buffer, bufferSize);
}

bool RecordingPlatform::IsWindow(WindowHandle window) {
    return real_.IsWindow(window);
}

WindowHandle RecordingPlatform::GetForegroundWindow() {
    return real_.GetForegroundWindow();
}

bool RecordingPlatform::AllowSetForegroundWindow(platform::ProcessId process) {
    return real_.AllowSetForegroundWindow(process);
}

bool RecordingPlatform::SetForegroundWindow(WindowHandle window) {
    return real_.SetForegroundWindow(window);
}

void RecordingPlatform::SwitchToThisWindow(WindowHandle window, bool altTab) {
    real_.SwitchToThisWindow(window, altTab);
}

bool RecordingPlatform::BringWindowToTop(WindowHandle window) {
    return real_.BringWindowToTop(window);
}

bool RecordingPlatform::ShowWindow(WindowHandle window, int command) {
    return real_.ShowWindow(window, command);
}

bool RecordingPlatform::SetWindowPos(WindowHandle window, WindowHandle insertAfter, int x, int y, int width,
                                     int height, std::uint32_t flags) {
    return real_.SetWindowPos(window, insertAfter, x, y, width, height, flags);
}

bool RecordingPlatform::GetWindowRect(WindowHandle window, platform::Rect& rect) {
    return real_.GetWindowRect(window, rect);
}

bool RecordingPlatform::GetWindowPlace(WindowHandle window, platform::Rect& rect) {
    return real_.GetWindowPlace(window, rect);
}

bool RecordingPlatform::GetClientRect(WindowHandle window, platform::Rect& rect) {
    return real_.GetClientRect(window, rect);
}

bool RecordingPlatform::ScreenToClient(WindowHandle window, platform::Point& point) {
    return real_.ScreenToClient(window, point);
}

bool RecordingPlatform::ClientToScreen(WindowHandle window, platform::Point& point) {
    return real_.ClientToScreen(window, point);
}

platform::MonitorHandle RecordingPlatform::MonitorFromWindow(WindowHandle window, std::uint32_t flags) {
    return real_.MonitorFromWindow(window, flags);
}

bool RecordingPlatform::EnumDisplayMonitors(platform::EnumMonitorsProc callback, std::intptr_t context) {
    return real_.EnumDisplayMonitors(callback, context);
}

bool RecordingPlatform::GetMonitorInfoA(platform::MonitorHandle monitor, platform::MonitorInfo& info) {
    return real_.GetMonitorInfoA(monitor, info);
}

bool RecordingPlatform::GetCursorPos(platform::Point& point) {
    return real_.GetCursorPos(point);
}

bool RecordingPlatform::SetCursorPos(int x, int y) {
    return real_.SetCursorPos(x, y);
}

std::int16_t RecordingPlatform::GetKeyState(int virtualKey) {
    return real_.GetKeyState(virtualKey);
}

// This is real input to the desktop. A key sent with the test's marker as its extra information
// can come back through the keyboard hook and end up in passedOn().
std::uint32_t RecordingPlatform::SendInput(const platform::KeyboardInput& input) {
    return real_.SendInput(input);
}

bool RecordingPlatform::AllocConsole() {
    return real_.AllocConsole();
}

WindowHandle RecordingPlatform::GetConsoleWindow() {
    return real_.GetConsoleWindow();
}

bool RecordingPlatform::FreeConsole() {
    return real_.FreeConsole();
}

platform::ProcessId RecordingPlatform::GetCurrentProcessId() {
    return real_.GetCurrentProcessId();
}

platform::ThreadId RecordingPlatform::GetCurrentThreadId() {
    return real_.GetCurrentThreadId();
}

platform::ThreadId RecordingPlatform::GetWindowThreadProcessId(WindowHandle window) {
    return real_.GetWindowThreadProcessId(window);
}

platform::ProcessId RecordingPlatform::GetWindowProcessId(WindowHandle window) {
    return real_.GetWindowProcessId(window);
}

bool RecordingPlatform::GetProcessTimes(platform::ProcessId process, std::uint64_t& creationTime) {
    return real_.GetProcessTimes(process, creationTime);
}

int RecordingPlatform::QueryFullProcessImageNameUtf8(platform::ProcessId process, char* buffer,
                                                     int bufferSize) {
    return real_.QueryFullProcessImageNameUtf8(process, buffer, bufferSize);
}

bool RecordingPlatform::IsIconic(WindowHandle window) {
    return real_.IsIconic(window);
}

bool RecordingPlatform::IsZoomed(WindowHandle window) {
    return real_.IsZoomed(window);
}

bool RecordingPlatform::IsWindowVisible(WindowHandle window) {
    return real_.IsWindowVisible(window);
}

WindowHandle RecordingPlatform::GetWindow(WindowHandle window, std::uint32_t command) {
    return real_.GetWindow(window, command);
}

std::intptr_t RecordingPlatform::GetWindowLongPtrA(WindowHandle window, int index) {
    return real_.GetWindowLongPtrA(window, index);
}

bool RecordingPlatform::AttachThreadInput(platform::ThreadId thread, platform::ThreadId attachTo,
                                          bool attach) {
    return real_.AttachThreadInput(thread, attachTo, attach);
}

std::uint32_t RecordingPlatform::GetTickCount() {
    return real_.GetTickCount();
}

void RecordingPlatform::Sleep(std::uint32_t milliseconds) {
    real_.Sleep(milliseconds);
}

bool RecordingPlatform::SwitchToThread() {
    return real_.SwitchToThread();
}
