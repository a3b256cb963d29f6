#include "app/single_instance.h"

#include <cstdint>

#include "platform/os_codes.h"
#include "platform/platform.h"
#include "switching/switch_methods.h"

namespace {
// Per session on Windows (the "Local\" namespace); the X11 seam keeps it per user and display.
// The same for every version, so a newer copy never runs beside an older one.
constexpr char kInstanceMutexName[] = "Local\\Morvantile.Tarnwhistle";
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
    os.CreateMutexA(kInstanceMutexName, alreadyRunning);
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
