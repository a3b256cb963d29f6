#include "app/native_input.h"
#include "platform/win32/win32_platform.h"
#include "platform/win32/wine_desktop.h"

void InstallNativePlatform() {
    // Never destroyed: detached switch threads may still use it after main returns.
    platform::InstallPlatform(new Win32Platform());
}

std::unique_ptr<QObject> ConnectNativeInput() {
    return nullptr;  // Windows calls the hooks from the Qt message loop on its own
}

QString NativeDesktopNotice() {
    if (win32::RunsUnderWineOnHostDesktop()) {
        return QStringLiteral(
            "Under Wine, switching between game clients in separate processes needs the native "
            "Linux program or Wine's virtual desktop: see the Switching Guide.");
    }
    return {};
}

bool NativeNotificationAreaWanted() {
    return !win32::RunsUnderWine();
}

const char* NativeInputFailure() {
    return nullptr;  // the system's hooks have no connection to lose; the watchdog keeps them
}
