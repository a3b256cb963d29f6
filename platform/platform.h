#pragma once

// The one seam between the engine and the operating system.
//
// Every operation mirrors one Win32 call, under that call's name, so the engine reads like the
// Windows program it is and the order of calls can be checked on the fake desktop. Handles are
// opaque unsigned 64-bit values on every platform (0 = none); records that the system hands to a
// hook procedure keep the field order of their Win32 counterparts.
//
// Threading model: the hook, window-list and message-box operations are called on the GUI thread;
// everything else may also be called from switch threads, concurrently. Implementations must be
// safe for that.

#include <atomic>
#include <cstdint>
#include <functional>

namespace platform {

using WindowHandle = std::uint64_t;
using MonitorHandle = std::uint64_t;
using HookHandle = std::uint64_t;
using ThreadId = std::uint32_t;
using ProcessId = std::uint32_t;

struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

struct Rect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    friend bool operator==(const Rect& a, const Rect& b) {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    }
    friend bool operator!=(const Rect& a, const Rect& b) { return !(a == b); }
};

// MONITORINFO: `size` must be 40, as Windows checks it.
struct MonitorInfo {
    std::uint32_t size = 40;
    Rect monitor;
    Rect work;
    std::uint32_t flags = 0;
};

// KBDLLHOOKSTRUCT, field for field.
struct KeyboardRecord {
    std::uint32_t vkCode = 0;
    std::uint32_t scanCode = 0;
    std::uint32_t flags = 0;
    std::uint32_t time = 0;
    std::uintptr_t extraInfo = 0;
};

// MSLLHOOKSTRUCT, field for field. The high word of mouseData carries the wheel delta or the
// side-button number. The engine reads no position from it: the X11 seam leaves pt at 0,0.
struct MouseRecord {
    Point pt;
    std::uint32_t mouseData = 0;
    std::uint32_t flags = 0;
    std::uint32_t time = 0;
    std::uintptr_t extraInfo = 0;
};

// The keyboard part of one INPUT record for SendInput.
struct KeyboardInput {
    std::uint16_t virtualKey = 0;
    std::uint16_t scanCode = 0;
    std::uint32_t flags = 0;
    std::uint32_t time = 0;
    std::uintptr_t extraInfo = 0;
};

// A low-level hook procedure: `record` is the address of a KeyboardRecord or MouseRecord,
// valid only when `code` is not negative.
using HookProcedure = std::intptr_t (*)(int code, std::uintptr_t messageKind, std::intptr_t record) noexcept;

// Called once per window that EnumWindows lists, unfiltered: on Windows every top-level window,
// hidden, minimised, owned and tool windows among them; on X11 the window manager's client windows,
// shown or minimised (without one, what x11_platform.cpp says stands in). Which of them count is
// the callback's to decide. Returning false ends the enumeration.
using EnumWindowsProc = bool (*)(WindowHandle window, std::intptr_t context) noexcept;
using EnumMonitorsProc = bool (*)(MonitorHandle monitor, std::intptr_t context) noexcept;

// Called for every WM_INPUT of the registered devices, with the RAWINPUTHEADER's dwType
// (RIM_TYPEMOUSE 0, RIM_TYPEKEYBOARD 1) and hDevice (0 for input that a program injected with
// SendInput), and the message's time; whichever window is in front. That time and the time field
// of the hook records of the same event run on the same tick counter, but nothing documents that
// they are equal: they may differ by a few milliseconds.
using RawInputProcedure = void (*)(std::uint32_t deviceType, std::uintptr_t device,
                                   std::uint32_t time) noexcept;
// Called for WM_WTSSESSION_CHANGE and WM_POWERBROADCAST with the message and its wParam.
using SystemNoticeProcedure = void (*)(std::uint32_t message, std::uintptr_t code) noexcept;
using TimerProcedure = void (*)() noexcept;
// Called when a top-level window of another process may have moved, changed size, been shown,
// hidden, minimised or restored, or come to the front.
using WindowChangeProcedure = void (*)() noexcept;
// The arguments of a WINEVENTPROC that say what the event is about: `object` and `child` tell a
// window's own event (os_codes.h, winevent::ObjectIdWindow and ChildIdSelf) from one of its parts,
// the cursor or the caret, which come under the same event numbers.
using WinEventProcedure = void (*)(std::uint32_t event, WindowHandle window, std::int32_t object,
                                   std::int32_t child) noexcept;

class Platform {
public:
    virtual ~Platform() = default;

    // Top-level windows
    virtual bool EnumWindows(EnumWindowsProc callback, std::intptr_t context) = 0;
    // Copies the class name with its terminating zero; returns its length, 0 on failure.
    virtual int GetClassNameA(WindowHandle window, char* buffer, int bufferSize) = 0;
    virtual bool IsWindow(WindowHandle window) = 0;
    // Whether the window is minimised.
    virtual bool IsIconic(WindowHandle window) = 0;
    // Whether the window is maximised.
    virtual bool IsZoomed(WindowHandle window) = 0;
    // True for a shown window, minimised or not; false for a hidden one.
    virtual bool IsWindowVisible(WindowHandle window) = 0;
    // GetWindow; the engine asks only for the owner (os::GetWindowOwner). 0 when there is none.
    virtual WindowHandle GetWindow(WindowHandle window, std::uint32_t command) = 0;
    // GetWindowLongPtrA; the engine asks only for the extended style (os::WindowLongExStyle).
    virtual std::intptr_t GetWindowLongPtrA(WindowHandle window, int index) = 0;
    virtual WindowHandle GetForegroundWindow() = 0;
    virtual bool AllowSetForegroundWindow(ProcessId process) = 0;
    virtual bool SetForegroundWindow(WindowHandle window) = 0;
    virtual void SwitchToThisWindow(WindowHandle window, bool altTab) = 0;
    virtual bool BringWindowToTop(WindowHandle window) = 0;
    // The engine shows (os::ShowCommandShow), restores a minimised window as it was
    // (os::ShowCommandRestore) and a maximised one to its size before (os::ShowCommandShowNoActivate).
    virtual bool ShowWindow(WindowHandle window, int command) = 0;
    virtual bool SetWindowPos(WindowHandle window, WindowHandle insertAfter, int x, int y, int width,
                              int height, std::uint32_t flags) = 0;

    // Geometry and cursor
    virtual bool GetWindowRect(WindowHandle window, Rect& rect) = 0;
    // Where the window belongs when windows are numbered by place, in screen coordinates: its
    // rectangle as GetWindowRect reports it, except that a minimised window reports the rectangle
    // it comes back to when restored (Windows puts a minimised window at -32000, -32000).
    virtual bool GetWindowPlace(WindowHandle window, Rect& rect) = 0;
    // The client area in client coordinates: left and top are 0, right and bottom its size.
    virtual bool GetClientRect(WindowHandle window, Rect& rect) = 0;
    virtual bool ScreenToClient(WindowHandle window, Point& point) = 0;
    virtual bool ClientToScreen(WindowHandle window, Point& point) = 0;
    virtual MonitorHandle MonitorFromWindow(WindowHandle window, std::uint32_t flags) = 0;
    // EnumDisplayMonitors of the whole desktop: every monitor in the system's order, until the
    // callback answers false.
    virtual bool EnumDisplayMonitors(EnumMonitorsProc callback, std::intptr_t context) = 0;
    virtual bool GetMonitorInfoA(MonitorHandle monitor, MonitorInfo& info) = 0;
    virtual bool GetCursorPos(Point& point) = 0;
    virtual bool SetCursorPos(int x, int y) = 0;

    // Keyboard state and synthesised input
    virtual std::int16_t GetKeyState(int virtualKey) = 0;
    // Sends one keyboard INPUT record; returns the number of records inserted (0 or 1).
    virtual std::uint32_t SendInput(const KeyboardInput& input) = 0;

    // Low-level hooks; the procedure runs on the installing thread while it pumps messages.
    virtual HookHandle SetWindowsHookExA(int hookType, HookProcedure procedure) = 0;
    virtual bool UnhookWindowsHookEx(HookHandle hook) = 0;
    // noexcept: it is called from the procedures, which are noexcept themselves, and so may end them
    // with a jump.
    virtual std::intptr_t CallNextHookEx(HookHandle hook, int code, std::uintptr_t messageKind,
                                         std::intptr_t record) noexcept = 0;
    virtual int MessageBoxA(WindowHandle owner, const char* text, const char* caption,
                            std::uint32_t style) = 0;

    // What watches the hooks. The system removes a low-level hook without notice when its procedure
    // is late, so these facilities let the engine see input that the hooks missed and moments when
    // hooks are lost most often. Every procedure runs on the GUI thread, which registered it, while
    // it pumps messages; null unregisters. A platform whose hooks cannot be lost keeps the defaults,
    // which register nothing and answer false.

    // Keyboard and mouse raw input with RIDEV_INPUTSINK: delivered independently of the hook chain.
    virtual bool RegisterRawInputDevices(RawInputProcedure procedure);
    // Session changes: WTS_SESSION_UNLOCK, WTS_CONSOLE_CONNECT and the like.
    virtual bool WTSRegisterSessionNotification(SystemNoticeProcedure procedure);
    // Resume from sleep (PBT_APMRESUMEAUTOMATIC, PBT_APMRESUMESUSPEND) and the console display
    // coming on again, which is reported as a PBT_APMRESUMEAUTOMATIC.
    virtual bool RegisterPowerSettingNotification(SystemNoticeProcedure procedure);
    // One repeating timer of the GUI thread; a null procedure kills it.
    virtual bool SetTimer(std::uint32_t milliseconds, TimerProcedure procedure);
    // SetWinEventHook(eventMin, eventMax, null, procedure, 0, 0, WINEVENT_OUTOFCONTEXT |
    // WINEVENT_SKIPOWNPROCESS): what follows other programs' windows need not ask where they are
    // while none moves. Every event in the range costs a message to the hook's thread, wanted or
    // not, so ask for narrow ranges. The hook is set, served and removed on a thread of the
    // platform's own that pumps messages for nothing else, never on the thread of the low-level
    // hooks: a flood of events (every move of the cursor is a location change) never queues in
    // front of them. Either call may be made from any thread and waits for that thread; once
    // UnhookWinEvent returns, the procedure is not called for that hook again. 0 and false where
    // the system has no such hooks, or never reports the range's events (Wine reports only a
    // window's creation): the caller then asks.
    virtual HookHandle SetWinEventHook(std::uint32_t eventMin, std::uint32_t eventMax,
                                       WinEventProcedure procedure);
    virtual bool UnhookWinEvent(HookHandle hook);
    // Where the system has no WinEvents (X11), its own notices of the location, show, hide,
    // minimise and foreground changes of top-level windows, on the GUI thread. Null stops them;
    // false where no such notices can be had either (the caller then asks).
    virtual bool SetWinEventHook(WindowChangeProcedure procedure);

    // Whether the window belongs to a process whose token has a higher integrity level than this
    // process (TokenIntegrityLevel): the system then keeps its input from the hooks and refuses to
    // bring it forward from here. False wherever that cannot be told.
    virtual bool RunsWithHigherIntegrity(WindowHandle window);
    // SetWindowLongPtrA for a window of this process, before other programs see it: the owner
    // (os::WindowLongOwner, GWLP_HWNDPARENT), which the system keeps it just above, hides it with
    // and leaves out of the taskbar; or the extended style (os::WindowLongExStyle), of which a
    // platform without such styles carries out os::ExStyleNoActivate (never given the focus) and
    // os::ExStyleToolWindow (in no taskbar or window switcher). False where it cannot be done.
    virtual bool SetWindowLongPtrA(WindowHandle window, int index, std::intptr_t value);
    // DwmGetWindowAttribute(DWMWA_CLOAKED): the window is shown but kept off the screen, as a
    // window of another virtual desktop is. False where that cannot be told.
    virtual bool IsWindowCloaked(WindowHandle window);

    // One copy of the program per session. CreateMutexA of a named mutex, held by this process
    // until it ends: on Windows in the session's own namespace ("Local\\..."), elsewhere for the
    // user on this display. `alreadyExists` tells whether another process held the name first.
    // False when the name could neither be claimed nor found held; the default claims nothing.
    virtual bool CreateMutexA(const char* name, bool& alreadyExists);
    // SetPropA with a non-null value: marks a top-level window of this process with `name`, a mark
    // that other processes can see (GetPropA). False where windows cannot be marked.
    virtual bool SetPropA(WindowHandle window, const char* name);
    // Whether the window, of any process, carries the mark `name` (GetPropA answers non-null).
    virtual bool GetPropA(WindowHandle window, const char* name);

    // Console
    virtual bool AllocConsole() = 0;
    virtual WindowHandle GetConsoleWindow() = 0;
    virtual bool FreeConsole() = 0;

    // Processes, threads and time
    virtual ProcessId GetCurrentProcessId() = 0;
    virtual ThreadId GetCurrentThreadId() = 0;
    // The thread that owns the window (0 when there is none); the process id is not asked for.
    virtual ThreadId GetWindowThreadProcessId(WindowHandle window) = 0;
    // GetWindowThreadProcessId's other answer: the process that made the window (0 when there is
    // none). Called for every input event that the hook procedures look at: it must not wait.
    virtual ProcessId GetWindowProcessId(WindowHandle window) = 0;
    // The path of the program file that the process runs, in UTF-8, copied with its terminating
    // zero; returns its length, 0 when it cannot be read. On Windows OpenProcess with
    // PROCESS_QUERY_LIMITED_INFORMATION (granted across integrity levels) and
    // QueryFullProcessImageNameW. Costs a system call or a file read: the engine keeps the answer.
    virtual int QueryFullProcessImageNameUtf8(ProcessId process, char* buffer, int bufferSize) = 0;
    // GetProcessTimes' creation time: when the process started, in the system's own units (on
    // Linux clock ticks since boot). With the id it names one process, where an id alone may come
    // back for another. False when it cannot be read.
    virtual bool GetProcessTimes(ProcessId process, std::uint64_t& creationTime) = 0;
    virtual bool AttachThreadInput(ThreadId thread, ThreadId attachTo, bool attach) = 0;
    virtual std::uint32_t GetTickCount() = 0;
    // Sleep(n > 0) lasts at least until the next tick of the system timer: 15.6 ms on Windows
    // unless the process raised the timer resolution.
    virtual void Sleep(std::uint32_t milliseconds) = 0;
    // Gives the rest of the time slice to another ready thread, without waiting for a timer tick;
    // false when none was ready and the call returned at once.
    virtual bool SwitchToThread() = 0;
    // Runs `body` on a new detached thread; false when no thread could be started.
    virtual bool StartThread(std::function<void()> body) = 0;
};

namespace detail {
extern std::atomic<Platform*> g_installedPlatform;
}  // namespace detail

// The platform that the engine calls. Installed once at start-up, before the hooks, and never
// uninstalled by the program: switch threads may still be running when main returns. Inline, as
// every hook event calls it.
inline Platform& Os() noexcept {
    return *detail::g_installedPlatform.load(std::memory_order_acquire);
}
// Returns the platform installed before (null at first).
Platform* InstallPlatform(Platform* platform) noexcept;

}  // namespace platform
