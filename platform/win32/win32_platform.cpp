// Threading model: the low-level hooks belong to the thread that installs them. The system calls
// their procedures on that thread, and only while it pumps messages; a thread that stops pumping
// stalls every keyboard and mouse event on the desktop until the system times the hook out. So
// hooks are installed, removed and served on the GUI thread. The WinEvent hooks are not: they
// live on a thread of their own (win_event_thread.h), so that their flood of events never queues
// in front of the low-level hooks. Everything else here is a stateless forward to a Win32 call
// that may be made from any thread, which lets switch threads use it concurrently.

#include "platform/win32/win32_platform.h"

#include <windows.h>
#include <dwmapi.h>
#include <wtsapi32.h>

#include <atomic>
#include <cstddef>
#include <utility>

#include "platform/os_codes.h"
#include "platform/thread_launcher.h"
#include "platform/win32/integrity_level.h"
#include "platform/win32/notice_window.h"
#include "platform/win32/win_event_thread.h"
#include "platform/win32/wine_desktop.h"

using platform::HookHandle;
using platform::HookProcedure;
using platform::MonitorHandle;
using platform::Point;
using platform::ProcessId;
using platform::Rect;
using platform::ThreadId;
using platform::WindowHandle;

// The hook trampolines hand lParam to the portable procedure unchanged, so the system's records
// must be the portable records, byte for byte.
static_assert(sizeof(KBDLLHOOKSTRUCT) == sizeof(platform::KeyboardRecord));
static_assert(offsetof(KBDLLHOOKSTRUCT, vkCode) == offsetof(platform::KeyboardRecord, vkCode));
static_assert(offsetof(KBDLLHOOKSTRUCT, scanCode) == offsetof(platform::KeyboardRecord, scanCode));
static_assert(offsetof(KBDLLHOOKSTRUCT, flags) == offsetof(platform::KeyboardRecord, flags));
static_assert(offsetof(KBDLLHOOKSTRUCT, time) == offsetof(platform::KeyboardRecord, time));
static_assert(offsetof(KBDLLHOOKSTRUCT, dwExtraInfo) == offsetof(platform::KeyboardRecord, extraInfo));
static_assert(sizeof(MSLLHOOKSTRUCT) == sizeof(platform::MouseRecord));
static_assert(sizeof(POINT) == sizeof(Point));
static_assert(offsetof(POINT, x) == offsetof(Point, x) && offsetof(POINT, y) == offsetof(Point, y));
static_assert(offsetof(MSLLHOOKSTRUCT, pt) == offsetof(platform::MouseRecord, pt));
static_assert(offsetof(MSLLHOOKSTRUCT, mouseData) == offsetof(platform::MouseRecord, mouseData));
static_assert(offsetof(MSLLHOOKSTRUCT, flags) == offsetof(platform::MouseRecord, flags));
static_assert(offsetof(MSLLHOOKSTRUCT, time) == offsetof(platform::MouseRecord, time));
static_assert(offsetof(MSLLHOOKSTRUCT, dwExtraInfo) == offsetof(platform::MouseRecord, extraInfo));
// The lock keys whose lights the pause key can follow.
static_assert(os::IconError == MB_ICONERROR && os::IconInformation == MB_ICONINFORMATION);
static_assert(os::GetWindowOwner == GW_OWNER && os::WindowLongExStyle == GWL_EXSTYLE);
static_assert(os::ExStyleToolWindow == WS_EX_TOOLWINDOW && os::ExStyleAppWindow == WS_EX_APPWINDOW);
static_assert(os::ShowCommandShow == SW_SHOW && os::ShowCommandRestore == SW_RESTORE &&
              os::ShowCommandShowNoActivate == SW_SHOWNOACTIVATE);
static_assert(vk::Capital == VK_CAPITAL && vk::NumLock == VK_NUMLOCK && vk::Scroll == VK_SCROLL);
static_assert(winevent::SystemForeground == EVENT_SYSTEM_FOREGROUND &&
              winevent::SystemMinimizeStart == EVENT_SYSTEM_MINIMIZESTART &&
              winevent::SystemMinimizeEnd == EVENT_SYSTEM_MINIMIZEEND);
static_assert(winevent::ObjectShow == EVENT_OBJECT_SHOW && winevent::ObjectHide == EVENT_OBJECT_HIDE &&
              winevent::ObjectLocationChange == EVENT_OBJECT_LOCATIONCHANGE);
static_assert(winevent::ObjectIdWindow == OBJID_WINDOW && winevent::ChildIdSelf == CHILDID_SELF);
#ifdef _WIN64
// A wrong cbSize makes SendInput insert nothing, silently.
static_assert(sizeof(INPUT) == 40);
#endif

namespace {

template <typename Native>
Native ToNative(std::uint64_t handle) {
    return reinterpret_cast<Native>(static_cast<std::uintptr_t>(handle));
}

std::uint64_t ToPortable(const void* handle) {
    return reinterpret_cast<std::uintptr_t>(handle);
}

Rect ToPortable(const RECT& rect) {
    return Rect{rect.left, rect.top, rect.right, rect.bottom};
}

struct EnumWindowsRequest {
    platform::EnumWindowsProc callback;
    std::intptr_t context;
};

BOOL CALLBACK ForwardEnumWindows(HWND window, LPARAM request) {
    const auto& forwarded = *reinterpret_cast<const EnumWindowsRequest*>(request);
    return forwarded.callback(ToPortable(window), forwarded.context) ? TRUE : FALSE;
}

// The system calls a plain function with no context of ours, so each hook type gets its own
// trampoline and its own slot for the portable procedure.
template <int HookType>
struct LowLevelHook {
    static inline std::atomic<HookProcedure> procedure{nullptr};

    static LRESULT CALLBACK Forward(int code, WPARAM messageKind, LPARAM record) {
        return procedure.load(std::memory_order_acquire)(code, messageKind, record);
    }

    static HHOOK Install(HookProcedure portable) {
        procedure.store(portable, std::memory_order_release);
        // Low-level hooks run in the installing process, so no module has to be named.
        return ::SetWindowsHookExA(HookType, Forward, nullptr, 0);
    }
};

}  // namespace

Win32Platform::Win32Platform() {
    platform::StartThreadLauncher();
}

bool Win32Platform::EnumWindows(platform::EnumWindowsProc callback, std::intptr_t context) {
    EnumWindowsRequest request{callback, context};
    return ::EnumWindows(ForwardEnumWindows, reinterpret_cast<LPARAM>(&request)) != FALSE;
}

int Win32Platform::GetClassNameA(WindowHandle window, char* buffer, int bufferSize) {
    return ::GetClassNameA(ToNative<HWND>(window), buffer, bufferSize);
}

bool Win32Platform::IsWindow(WindowHandle window) {
    return ::IsWindow(ToNative<HWND>(window)) != FALSE;
}

bool Win32Platform::IsIconic(WindowHandle window) {
    return ::IsIconic(ToNative<HWND>(window)) != FALSE;
}

bool Win32Platform::IsZoomed(WindowHandle window) {
    return ::IsZoomed(ToNative<HWND>(window)) != FALSE;
}

bool Win32Platform::IsWindowVisible(WindowHandle window) {
    return ::IsWindowVisible(ToNative<HWND>(window)) != FALSE;
}

WindowHandle Win32Platform::GetWindow(WindowHandle window, std::uint32_t command) {
    return ToPortable(::GetWindow(ToNative<HWND>(window), command));
}

std::intptr_t Win32Platform::GetWindowLongPtrA(WindowHandle window, int index) {
    return ::GetWindowLongPtrA(ToNative<HWND>(window), index);
}

bool Win32Platform::SetWindowLongPtrA(WindowHandle window, int index, std::intptr_t value) {
    // 0 is also the answer for a former value of 0: only the last error tells a failure.
    ::SetLastError(ERROR_SUCCESS);
    return ::SetWindowLongPtrA(ToNative<HWND>(window), index, value) != 0 || ::GetLastError() == ERROR_SUCCESS;
}

WindowHandle Win32Platform::GetForegroundWindow() {
    return ToPortable(::GetForegroundWindow());
}

bool Win32Platform::AllowSetForegroundWindow(ProcessId process) {
    return ::AllowSetForegroundWindow(process) != FALSE;
}

bool Win32Platform::SetForegroundWindow(WindowHandle window) {
    return ::SetForegroundWindow(ToNative<HWND>(window)) != FALSE;
}

void Win32Platform::SwitchToThisWindow(WindowHandle window, bool altTab) {
    ::SwitchToThisWindow(ToNative<HWND>(window), altTab ? TRUE : FALSE);
}

bool Win32Platform::BringWindowToTop(WindowHandle window) {
    return ::BringWindowToTop(ToNative<HWND>(window)) != FALSE;
}

// As in Win32, the result tells whether the window was visible before, not whether the call worked.
bool Win32Platform::ShowWindow(WindowHandle window, int command) {
    return ::ShowWindow(ToNative<HWND>(window), command) != FALSE;
}

bool Win32Platform::SetWindowPos(WindowHandle window, WindowHandle insertAfter, int x, int y, int width,
                                 int height, std::uint32_t flags) {
    return ::SetWindowPos(ToNative<HWND>(window), ToNative<HWND>(insertAfter), x, y, width, height, flags) !=
           FALSE;
}

namespace {

// The rectangle a minimised window comes back to, in screen coordinates. GetWindowPlacement gives
// it in workspace coordinates, which start at the top left of the work area of the window's
// monitor: with a taskbar at the top or on the left they differ from screen coordinates by its
// height or width, and the window would sort above or before windows on its own row. A tool
// window's placement is already in screen coordinates. A window that was maximised before it was
// minimised comes back maximised, filling the work area.
Rect RestoredPlace(HWND window, const WINDOWPLACEMENT& placement) {
    // Of a minimised window, MonitorFromWindow takes the rectangle it had before it was minimised.
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    if (::GetMonitorInfoA(::MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor) == FALSE) {
        return ToPortable(placement.rcNormalPosition);
    }
    if ((placement.flags & WPF_RESTORETOMAXIMIZED) != 0) {
        return ToPortable(monitor.rcWork);
    }
    RECT place = placement.rcNormalPosition;
    if ((::GetWindowLongPtrA(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) == 0) {
        ::OffsetRect(&place, monitor.rcWork.left - monitor.rcMonitor.left,
                     monitor.rcWork.top - monitor.rcMonitor.top);
    }
    return ToPortable(place);
}

}  // namespace

// A window in view costs IsIconic and the rectangle; only a minimised one costs its placement, its
// monitor and a read of its style as well.
bool Win32Platform::GetWindowPlace(WindowHandle window, Rect& rect) {
    const HWND native = ToNative<HWND>(window);
    if (::IsIconic(native) == FALSE) {
        return GetWindowRect(window, rect);
    }
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    if (::GetWindowPlacement(native, &placement) == FALSE) {
        return false;
    }
    rect = RestoredPlace(native, placement);
    return true;
}

namespace {

// Rectangles and points are left untouched when the window is gone.
bool ReadRect(BOOL(WINAPI* read)(HWND, LPRECT), WindowHandle window, Rect& rect) {
    RECT native{};
    if (read(ToNative<HWND>(window), &native) == FALSE) {
        return false;
    }
    rect = ToPortable(native);
    return true;
}

bool ConvertPoint(BOOL(WINAPI* convert)(HWND, LPPOINT), WindowHandle window, Point& point) {
    POINT native{point.x, point.y};
    if (convert(ToNative<HWND>(window), &native) == FALSE) {
        return false;
    }
    point = Point{native.x, native.y};
    return true;
}

}  // namespace

bool Win32Platform::GetWindowRect(WindowHandle window, Rect& rect) {
    return ReadRect(::GetWindowRect, window, rect);
}

bool Win32Platform::GetClientRect(WindowHandle window, Rect& rect) {
    return ReadRect(::GetClientRect, window, rect);
}

bool Win32Platform::ScreenToClient(WindowHandle window, Point& point) {
    return ConvertPoint(::ScreenToClient, window, point);
}

bool Win32Platform::ClientToScreen(WindowHandle window, Point& point) {
    return ConvertPoint(::ClientToScreen, window, point);
}

MonitorHandle Win32Platform::MonitorFromWindow(WindowHandle window, std::uint32_t flags) {
    return ToPortable(::MonitorFromWindow(ToNative<HWND>(window), flags));
}

namespace {

struct EnumMonitorsRequest {
    platform::EnumMonitorsProc callback;
    std::intptr_t context;
};

BOOL CALLBACK ForwardEnumMonitors(HMONITOR monitor, HDC, LPRECT, LPARAM request) {
    const auto& forwarded = *reinterpret_cast<const EnumMonitorsRequest*>(request);
    return forwarded.callback(ToPortable(monitor), forwarded.context) ? TRUE : FALSE;
}

}  // namespace

bool Win32Platform::EnumDisplayMonitors(platform::EnumMonitorsProc callback, std::intptr_t context) {
    EnumMonitorsRequest request{callback, context};
    return ::EnumDisplayMonitors(nullptr, nullptr, ForwardEnumMonitors, reinterpret_cast<LPARAM>(&request)) != FALSE;
}

bool Win32Platform::GetMonitorInfoA(MonitorHandle monitor, platform::MonitorInfo& info) {
    // The system writes as much as cbSize announces; the extended record has room for either size
    // it accepts, so a caller's wrong size fails the call instead of overrunning the buffer.
    MONITORINFOEXA native{};
    native.cbSize = info.size;
    if (::GetMonitorInfoA(ToNative<HMONITOR>(monitor), &native) == FALSE) {
        return false;
    }
    info.monitor = ToPortable(native.rcMonitor);
    info.work = ToPortable(native.rcWork);
    info.flags = native.dwFlags;
    return true;
}

bool Win32Platform::GetCursorPos(Point& point) {
    POINT native{};
    if (::GetCursorPos(&native) == FALSE) {
        return false;
    }
    point = Point{native.x, native.y};
    return true;
}

bool Win32Platform::SetCursorPos(int x, int y) {
    return ::SetCursorPos(x, y) != FALSE;
}

std::int16_t Win32Platform::GetKeyState(int virtualKey) {
    return ::GetKeyState(virtualKey);
}

std::uint32_t Win32Platform::SendInput(const platform::KeyboardInput& input) {
    INPUT native{};
    native.type = INPUT_KEYBOARD;
    native.ki.wVk = input.virtualKey;
    native.ki.wScan = input.scanCode;
    native.ki.dwFlags = input.flags;
    native.ki.time = input.time;
    native.ki.dwExtraInfo = input.extraInfo;
    return ::SendInput(1, &native, sizeof(INPUT));
}

HookHandle Win32Platform::SetWindowsHookExA(int hookType, HookProcedure procedure) {
    if (procedure == nullptr) {
        return 0;
    }
    switch (hookType) {
        case WH_KEYBOARD_LL:
            return ToPortable(LowLevelHook<WH_KEYBOARD_LL>::Install(procedure));
        case WH_MOUSE_LL:
            return ToPortable(LowLevelHook<WH_MOUSE_LL>::Install(procedure));
        default:
            // Other hook types run inside other processes and need a DLL; the engine has none.
            return 0;
    }
}

bool Win32Platform::UnhookWindowsHookEx(HookHandle hook) {
    return ::UnhookWindowsHookEx(ToNative<HHOOK>(hook)) != FALSE;
}

std::intptr_t Win32Platform::CallNextHookEx(HookHandle hook, int code, std::uintptr_t messageKind,
                                            std::intptr_t record) noexcept {
    return ::CallNextHookEx(ToNative<HHOOK>(hook), code, messageKind, record);
}

int Win32Platform::MessageBoxA(WindowHandle owner, const char* text, const char* caption,
                               std::uint32_t style) {
    return ::MessageBoxA(ToNative<HWND>(owner), text, caption, style);
}

bool Win32Platform::RegisterRawInputDevices(platform::RawInputProcedure procedure) {
    const HWND window = win32::NoticeWindow();
    if (window == nullptr) {
        return false;
    }
    // Generic desktop page: mouse (usage 2) and keyboard (usage 6), also while others are in front.
    RAWINPUTDEVICE devices[2]{};
    for (RAWINPUTDEVICE& device : devices) {
        device.usUsagePage = 0x01;
        device.dwFlags = procedure != nullptr ? RIDEV_INPUTSINK : RIDEV_REMOVE;
        device.hwndTarget = procedure != nullptr ? window : nullptr;
    }
    devices[0].usUsage = 0x02;
    devices[1].usUsage = 0x06;
    win32::Notices().rawInput = procedure;
    if (::RegisterRawInputDevices(devices, 2, sizeof(RAWINPUTDEVICE)) == FALSE) {
        win32::Notices().rawInput = nullptr;
        return false;
    }
    return true;
}

bool Win32Platform::WTSRegisterSessionNotification(platform::SystemNoticeProcedure procedure) {
    const HWND window = win32::NoticeWindow();
    if (window == nullptr) {
        return false;
    }
    const bool wasRegistered = win32::Notices().session != nullptr;
    win32::Notices().session = procedure;
    if (procedure == nullptr) {
        return wasRegistered && ::WTSUnRegisterSessionNotification(window) != FALSE;
    }
    return wasRegistered || ::WTSRegisterSessionNotification(window, NOTIFY_FOR_THIS_SESSION) != FALSE;
}

bool Win32Platform::RegisterPowerSettingNotification(platform::SystemNoticeProcedure procedure) {
    static HPOWERNOTIFY displayNotice = nullptr;
    const HWND window = win32::NoticeWindow();
    if (window == nullptr) {
        return false;
    }
    win32::Notices().power = procedure;
    if (procedure == nullptr) {
        if (displayNotice != nullptr) {
            ::UnregisterPowerSettingNotification(displayNotice);
            displayNotice = nullptr;
        }
        return true;
    }
    // Resuming is broadcast to every top-level window; the display coming on needs asking for.
    if (displayNotice == nullptr) {
        displayNotice = ::RegisterPowerSettingNotification(window, &win32::kConsoleDisplayState,
                                                           DEVICE_NOTIFY_WINDOW_HANDLE);
    }
    return true;
}

bool Win32Platform::SetTimer(std::uint32_t milliseconds, platform::TimerProcedure procedure) {
    const HWND window = win32::NoticeWindow();
    if (window == nullptr) {
        return false;
    }
    win32::Notices().timer = procedure;
    if (procedure == nullptr) {
        return ::KillTimer(window, win32::kNoticeTimer) != FALSE;
    }
    return ::SetTimer(window, win32::kNoticeTimer, milliseconds, nullptr) != 0;
}

HookHandle Win32Platform::SetWinEventHook(std::uint32_t eventMin, std::uint32_t eventMax,
                                          platform::WinEventProcedure procedure) {
    // Wine generates no WinEvent of a window but its creation (measured with Wine 8.0, in and out
    // of its virtual desktop): a hook for any other range would never be called, and the watch
    // would take that silence for windows that stay where they are.
    if (win32::RunsUnderWine() && (eventMin > EVENT_OBJECT_CREATE || eventMax < EVENT_OBJECT_CREATE)) {
        return 0;
    }
    return ToPortable(win32::SetWinEventHookOnEventThread(eventMin, eventMax, procedure));
}

bool Win32Platform::UnhookWinEvent(HookHandle hook) {
    return win32::UnhookWinEventOnEventThread(ToNative<HWINEVENTHOOK>(hook));
}

bool Win32Platform::RunsWithHigherIntegrity(WindowHandle window) {
    return win32::RunsWithHigherIntegrity(ToNative<HWND>(window));
}

bool Win32Platform::IsWindowCloaked(WindowHandle window) {
    constexpr DWORD kCloaked = 14;  // DWMWA_CLOAKED, since Windows 8
    DWORD cloaked = 0;
    // Where the attribute is unknown (older systems, Wine) nothing is cloaked.
    return SUCCEEDED(::DwmGetWindowAttribute(ToNative<HWND>(window), kCloaked, &cloaked, sizeof cloaked)) &&
           cloaked != 0;
}

bool Win32Platform::CreateMutexA(const char* name, bool& alreadyExists) {
    // Never closed: the name stays claimed until the process ends.
    const HANDLE mutex = ::CreateMutexA(nullptr, FALSE, name);
    const DWORD error = ::GetLastError();
    // A copy that runs as administrator made the mutex with rights that this one lacks.
    alreadyExists = error == ERROR_ALREADY_EXISTS || (mutex == nullptr && error == ERROR_ACCESS_DENIED);
    return mutex != nullptr || alreadyExists;
}

bool Win32Platform::SetPropA(WindowHandle window, const char* name) {
    return ::SetPropA(ToNative<HWND>(window), name, reinterpret_cast<HANDLE>(1)) != FALSE;
}

bool Win32Platform::GetPropA(WindowHandle window, const char* name) {
    return ::GetPropA(ToNative<HWND>(window), name) != nullptr;
}

bool Win32Platform::AllocConsole() {
    return ::AllocConsole() != FALSE;
}

WindowHandle Win32Platform::GetConsoleWindow() {
    return ToPortable(::GetConsoleWindow());
}

bool Win32Platform::FreeConsole() {
    return ::FreeConsole() != FALSE;
}

ProcessId Win32Platform::GetCurrentProcessId() {
    return ::GetCurrentProcessId();
}

ThreadId Win32Platform::GetCurrentThreadId() {
    return ::GetCurrentThreadId();
}

ThreadId Win32Platform::GetWindowThreadProcessId(WindowHandle window) {
    return ::GetWindowThreadProcessId(ToNative<HWND>(window), nullptr);
}

ProcessId Win32Platform::GetWindowProcessId(WindowHandle window) {
    DWORD process = 0;
    return ::GetWindowThreadProcessId(ToNative<HWND>(window), &process) == 0 ? 0 : process;
}

bool Win32Platform::GetProcessTimes(ProcessId process, std::uint64_t& creationTime) {
    HANDLE handle = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process);
    if (handle == nullptr) {
        return false;
    }
    FILETIME creation{};
    FILETIME exit{};
    FILETIME kernel{};
    FILETIME user{};
    const BOOL read = ::GetProcessTimes(handle, &creation, &exit, &kernel, &user);
    ::CloseHandle(handle);
    creationTime = (std::uint64_t{creation.dwHighDateTime} << 32) | creation.dwLowDateTime;
    return read != FALSE;
}

int Win32Platform::QueryFullProcessImageNameUtf8(ProcessId process, char* buffer, int bufferSize) {
    // The least access that names a process's program, granted for processes of higher integrity
    // levels too (a game started as administrator).
    HANDLE handle = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process);
    if (handle == nullptr) {
        return 0;
    }
    static thread_local wchar_t path[32768];  // the longest path that Windows has
    DWORD length = sizeof path / sizeof path[0];
    const BOOL read = ::QueryFullProcessImageNameW(handle, 0, path, &length);
    ::CloseHandle(handle);
    if (read == FALSE || length == 0 || bufferSize <= 0) {
        return 0;
    }
    const int written = ::WideCharToMultiByte(CP_UTF8, 0, path, static_cast<int>(length), buffer, bufferSize - 1,
                                              nullptr, nullptr);
    if (written <= 0) {
        return 0;
    }
    buffer[written] = '\0';
    return written;
}

bool Win32Platform::AttachThreadInput(ThreadId thread, ThreadId attachTo, bool attach) {
    return ::AttachThreadInput(thread, attachTo, attach ? TRUE : FALSE) != FALSE;
}

std::uint32_t Win32Platform::GetTickCount() {
    return ::GetTickCount();
}

void Win32Platform::Sleep(std::uint32_t milliseconds) {
    ::Sleep(milliseconds);
}

bool Win32Platform::SwitchToThread() {
    return ::SwitchToThread() != FALSE;
}

bool Win32Platform::StartThread(std::function<void()> body) {
    return platform::LaunchDetached(std::move(body));
}
