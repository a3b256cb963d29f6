#include "app/single_instance.h"

#include <QByteArray>
#include <cstdint>

#include "app/help_texts.h"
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
}  // namespace

bool HandOverToRunningCopy() {
    platform::Platform& os = platform::Os();
    bool alreadyRunning = false;
    os.CreateMutexA(kInstanceMutexName, alreadyRunning);
    if (!alreadyRunning) {
        return false;
    }
    const QByteArray title = MainWindowTitle().toUtf8();
    for (int attempt = 0; attempt < kWindowSearchAttempts; ++attempt) {
        if (const platform::WindowHandle window = os.FindWindowA(title.constData())) {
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
    return true;
}
