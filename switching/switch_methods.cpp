#include "switching/switch_methods.h"

#include "platform/os_codes.h"
#include "switching/synthesised_keys.h"

using platform::Os;
using platform::ThreadId;
using platform::WindowHandle;

namespace {

// Tick counts wrap every 49.7 days; an unsigned difference measures elapsed time across the wrap.
bool HasElapsed(std::uint32_t since, std::uint32_t milliseconds) {
    return Os().GetTickCount() - since >= milliseconds;
}

// An Alt press that is always followed by its release, whatever happens in between. Once the
// program is ending no press is made at all.
class AltTap {
public:
    AltTap() : pressed_(OwnKeys().Press(vk::Menu)) {}
    ~AltTap() {
        if (pressed_) {
            OwnKeys().Release(vk::Menu);
        }
    }
    AltTap(const AltTap&) = delete;
    AltTap& operator=(const AltTap&) = delete;

private:
    bool pressed_;
};

// Thread-input attachment that is always detached again with the same two ids.
class AttachedThreadInput {
public:
    AttachedThreadInput(ThreadId thread, ThreadId attachTo) : thread_(thread), attachTo_(attachTo) {
        Os().AttachThreadInput(thread_, attachTo_, true);
    }
    ~AttachedThreadInput() { Os().AttachThreadInput(thread_, attachTo_, false); }
    AttachedThreadInput(const AttachedThreadInput&) = delete;
    AttachedThreadInput& operator=(const AttachedThreadInput&) = delete;

private:
    ThreadId thread_;
    ThreadId attachTo_;
};

void ActivateFast1(WindowHandle target) {
    const std::uint32_t start = Os().GetTickCount();
    while (!Os().SetForegroundWindow(target)) {
        if (!Os().IsWindow(target)) {
            return;
        }
        const std::uint32_t elapsed = Os().GetTickCount() - start;  // wraps correctly
        if (elapsed >= kFast1GiveUpMs) {
            return;
        }
        if (elapsed < kFast1YieldingMs) {
            Os().SwitchToThread();
        } else {
            Os().Sleep(kFast1RetryPauseMs);
        }
    }
}

void ActivateFast3(WindowHandle target) {
    if (Os().GetKeyState(vk::Menu) < 0) {
        Os().SetForegroundWindow(target);
        return;
    }
    AltTap alt;
    Os().SetForegroundWindow(target);
}

void ActivateMedium(WindowHandle target) {
    // A freshly created console window takes the foreground, which lifts the foreground lock for
    // this process; the console is released again at once.
    Os().AllocConsole();
    Os().SetWindowPos(Os().GetConsoleWindow(), os::WindowTop, 0, 0, 0, 0, os::SwpNoActivate);
    Os().FreeConsole();
    const std::uint32_t start = Os().GetTickCount();
    while (!Os().SetForegroundWindow(target) && !HasElapsed(start, kMediumRetryMs)) {
    }
}

void ActivateSlow(WindowHandle target) {
    const WindowHandle front = Os().GetForegroundWindow();
    const ThreadId self = Os().GetCurrentThreadId();
    const ThreadId frontThread = Os().GetWindowThreadProcessId(front);
    if (self == frontThread) {
        Os().BringWindowToTop(target);
        Os().ShowWindow(target, os::ShowCommandShow);
        return;
    }
    AttachedThreadInput attached(self, frontThread);
    Os().BringWindowToTop(target);
    Os().ShowWindow(target, os::ShowCommandShow);
}

}  // namespace

void ActivateWindow(WindowHandle target, SwitchMethod method) {
    switch (method) {
        case SwitchMethod::Fast1:
            ActivateFast1(target);
            break;
        case SwitchMethod::Fast2:
            Os().SwitchToThisWindow(target, true);
            break;
        case SwitchMethod::Fast3:
            ActivateFast3(target);
            break;
        case SwitchMethod::Medium:
            ActivateMedium(target);
            break;
        case SwitchMethod::Slow:
            ActivateSlow(target);
            break;
    }
}
