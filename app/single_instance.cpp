#include "app/single_instance.h"

#include <cstdint>

#include "platform/os_codes.h"
#include "platform/platform.h"
#include "switching/switch_methods.h"

namespace {
// The running copy may have claimed the name a moment ago and not show its window yet.
constexpr int kWindowSearchAttempts = 50;
constexpr std::uint32_t kWindowSearchPauseMs = 100;

// The mark of the running copy's window. Not its title, which names the version: a copy of another
// version (a zip beside an installed one) must find it too.
constexpr char kRunningWindowMark[] = "Morvantile.Tarnwhistle.MainWindow";

bool RememberIfMarked(platform::WindowHandle window, std::intptr_t found) noexcept {
    if (platform::Os().GetPropA(window, kRunningWindowMark)) {
        *reinterpret_cast<platform::WindowHandle*>(found) = window;
        return false;
    }
    return true;
}

platform::WindowHandle FindRunningWindow() {
    platform::WindowHandle found = 0;
    platform::Os().EnumWindows(RememberIfMarked, reinterpret_cast<std::intptr_t>(&found));
    return found;
}

}  // namespace

void MarkAsRunningCopy(platform::WindowHandle window) {
    platform::Os().SetPropA(window, kRunningWindowMark);
}

bool HandOverToRunningCopy() {
    platform::Platform& os = platform::Os();
    bool alreadyRunning = false;
    if (!os.CreateMutexA(kInstanceMutexName, alreadyRunning)) {
        // Running unclaimed would let a later start run beside this one, and each key switch twice.
        os.MessageBoxA(0,
                       "Tarnwhistle cannot make sure that only one copy of it runs, so it does not start. "
                       "On Linux, the folder in XDG_RUNTIME_DIR, or else the cache folder in your home "
                       "folder, must be yours and writable by you alone.",
                       "Tarnwhistle", os::IconInformation);
        return true;
    }
    if (!alreadyRunning) {
        return false;
    }
    for (int attempt = 0; attempt < kWindowSearchAttempts; ++attempt) {
        if (const platform::WindowHandle window = FindRunningWindow()) {
            // A minimised window comes back first; SW_RESTORE would also un-maximise a maximised one.
            if (os.IsIconic(window)) {
                os.ShowWindow(window, os::ShowCommandRestore);
            }
            // As a switch of the "Slow" method does: through the input of the thread in front, the
            // one way that also moves the X focus to another process's window under Wine 8.
            ActivateWindow(window, SwitchMethod::Slow);
            return true;
        }
        os.Sleep(kWindowSearchPauseMs);
    }
    os.MessageBoxA(0,
                   "Tarnwhistle is already running, but its window could not be found. End the running "
                   "copy (in the task manager, or with \"pkill tarnwhistle\" on Linux) and start it again.",
                   "Tarnwhistle", os::IconInformation);
    return true;
}
