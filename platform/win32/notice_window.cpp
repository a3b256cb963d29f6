/*
 * Turns window messages into calls of the procedures that Notices() holds. NoticeWindow() creates
 * one window on its first call, and Windows delivers that window's messages on the creating
 * thread, so the first call belongs on the GUI thread, which pumps them. NoticeWindowProc looks up
 * the procedure as each message arrives, and a null one drops the notice. The table and the
 * display state have no lock.
 */
#include "platform/win32/notice_window.h"

#include <cstdint>

namespace win32 {
namespace {

constexpr DWORD kDisplayOff = 0;
constexpr DWORD kDisplayOn = 1;

// The display state arrives once at registration and at every change; only its coming back on
// after being off is a return of the user.
DWORD g_displayState = kDisplayOn;

void ForwardRawInput(LPARAM input) {
    RAWINPUTHEADER header{};
    UINT size = sizeof header;
    if (GetRawInputData(reinterpret_cast<HRAWINPUT>(input), RID_HEADER, &header, &size,
                        sizeof(RAWINPUTHEADER)) == sizeof header) {
        // hDevice is null for input that a program injected with SendInput.
        Notices().rawInput(header.dwType, reinterpret_cast<std::uintptr_t>(header.hDevice),
                           static_cast<std::uint32_t>(GetMessageTime()));
    }
}

void ForwardPowerBroadcast(WPARAM code, LPARAM data) {
    // The other power codes pass through unchanged; only a setting change carries a
    // POWERBROADCAST_SETTING in data.
    if (code != PBT_POWERSETTINGCHANGE) {
        Notices().power(WM_POWERBROADCAST, code);
        return;
    }
    const auto* setting = reinterpret_cast<const POWERBROADCAST_SETTING*>(data);
    if (setting == nullptr || !IsEqualGUID(setting->PowerSetting, kConsoleDisplayState) ||
        setting->DataLength < sizeof(DWORD)) {
        return;
    }
    DWORD state = 0;
    CopyMemory(&state, setting->Data, sizeof state);
    // Compared before the new state is stored: the states 1, 0, 1 report once, at the last, since
    // the first 1 meets the initial kDisplayOn.
    const bool cameBack = g_displayState == kDisplayOff && state == kDisplayOn;
    g_displayState = state;
    if (cameBack) {
        Notices().power(WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC);
    }
}

LRESULT CALLBACK NoticeWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INPUT:
            if (Notices().rawInput != nullptr) {
                ForwardRawInput(lParam);
            }
            break;  // the default procedure releases the input
        case WM_TIMER:
            if (wParam == kNoticeTimer && Notices().timer != nullptr) {
                Notices().timer();
            }
            return 0;
        case WM_WTSSESSION_CHANGE:
            if (Notices().session != nullptr) {
                Notices().session(message, wParam);
            }
            return 0;
        case WM_POWERBROADCAST:
            if (Notices().power != nullptr) {
                ForwardPowerBroadcast(wParam, lParam);
            }
            return TRUE;
        default:
            break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

NoticeProcedures& Notices() {
    static NoticeProcedures procedures;
    return procedures;
}

HWND NoticeWindow() {
    static HWND window = nullptr;
    if (window == nullptr) {
        const HINSTANCE instance = GetModuleHandleA(nullptr);
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = NoticeWindowProc;
        windowClass.hInstance = instance;
        windowClass.lpszClassName = "TarnwhistleNotices";
        RegisterClassA(&windowClass);
        // A top-level popup that is not shown here, because a message-only window would get no
        // broadcasts such as WM_POWERBROADCAST. If creation fails, window stays null and the next
        // call tries again.
        window = CreateWindowExA(WS_EX_TOOLWINDOW, windowClass.lpszClassName, "", WS_POPUP, 0, 0, 0, 0,
                                 nullptr, nullptr, instance, nullptr);
    }
    return window;
}

}  // namespace win32
