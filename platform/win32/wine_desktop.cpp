#include "platform/win32/wine_desktop.h"

#include <windows.h>

namespace win32 {

namespace {

// Wine's X11 driver records the X window behind each window it shows. In a virtual desktop the
// desktop window is such an X window of Wine's own; on the host's desktop it stands for the X root
// window and has none (checked with Wine 8.0, in and out of a virtual desktop).
bool DesktopIsWinesOwnWindow() {
    return GetPropA(GetDesktopWindow(), "__wine_x11_whole_window") != nullptr;
}

}  // namespace

bool RunsUnderWine() {
    // Wine's ntdll exports its version; Windows' ntdll has no such export.
    static const bool underWine = [] {
        const HMODULE ntdll = GetModuleHandleA("ntdll.dll");
        return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
    }();
    return underWine;
}

bool RunsUnderWineOnHostDesktop() {
    static const bool onHostDesktop = RunsUnderWine() && !DesktopIsWinesOwnWindow();
    return onHostDesktop;
}

}  // namespace win32
