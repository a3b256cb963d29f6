#include "platform/x11/x11_platform.h"

// How each Win32 call of the seam is carried out on X11:
//
// | Win32 call                | X11                                                                  |
// |---------------------------|----------------------------------------------------------------------|
// | EnumWindows               | _NET_CLIENT_LIST; without it the root's (grand)children with WM_STATE |
// | GetClassNameA             | class part of WM_CLASS, byte for byte; "triuiScreen" for a main      |
// |                           | window of EVE's client under Wine or Proton (game_client_class.h)    |
// | IsWindow                  | XGetWindowAttributes succeeds                                        |
// | IsIconic                  | WM_STATE Iconic                                                      |
// | IsZoomed                  | _NET_WM_STATE maximised either way                                   |
// | IsWindowVisible           | listed by the window manager, or WM_STATE Normal or Iconic           |
// | GetWindow(GW_OWNER)       | WM_TRANSIENT_FOR                                                     |
// | GetWindow(GW_HWNDPREV)    | the root's child above the window's frame (XQueryTree)               |
// | SetWinEventHook           | SubstructureNotify on the root (frames moved, resized, mapped,      |
// |                           | unmapped) and _NET_ACTIVE_WINDOW changes, on the input connection    |
// | IsWindowCloaked           | the window is mapped, its frame not (IsUnviewable: another workspace) |
// | SetWindowLongPtrA         | of the program's own unmapped windows: GWLP_HWNDPARENT sets          |
// |                           | WM_TRANSIENT_FOR; GWL_EXSTYLE's WS_EX_NOACTIVATE drops WM_TAKE_FOCUS |
// |                           | and the input hint, WS_EX_TOOLWINDOW skips taskbar and pager         |
// | GetWindowLongPtrA         | GWL_EXSTYLE: WS_EX_TOOLWINDOW when _NET_WM_WINDOW_TYPE is not normal |
// | GetForegroundWindow       | _NET_ACTIVE_WINDOW of the root, 0 when None; without that property   |
// |                           | the top-level window holding the input focus                         |
// | AllowSetForegroundWindow  | no-op, success: a pager's request is not subject to focus stealing   |
// | SetForegroundWindow       | _NET_ACTIVE_WINDOW request (source: pager); success when the window  |
// |                           | is on screen, minimised or on another workspace                      |
// | SwitchToThisWindow        | _NET_ACTIVE_WINDOW request                                           |
// | (each activation)         | _NET_CURRENT_DESKTOP first when the window is on another workspace;  |
// |                           | stamped with the server's time now (server_clock.h); the window      |
// |                           | manager restores a minimised window. Made once more when nothing     |
// |                           | changed in front 150 ms later. Without a window manager that         |
// |                           | takes the request: XMapRaised + XSetInputFocus                       |
// | BringWindowToTop          | _NET_RESTACK_WINDOW + XRaiseWindow, then the _NET_ACTIVE_WINDOW      |
// |                           | request: Windows also activates a top-level window brought to top    |
// | ShowWindow(SW_SHOW)       | XMapWindow + _NET_ACTIVE_WINDOW request (SW_SHOW activates); returns |
// |                           | whether the window was viewable before                               |
// | ShowWindow(SW_RESTORE,    | minimised: XMapWindow, which the window manager takes for a restore  |
// |   SW_SHOWNOACTIVATE)      | to the window's state before (ICCCM 4.1.4); maximised: a request to  |
// |                           | remove both maximised states; neither activates; other commands fail |
// | SetWindowPos              | the whole frame to the rectangle: _NET_MOVERESIZE_WINDOW (pager), or |
// |                           | a configure request without it; XRaiseWindow for HWND_TOP. An        |
// |                           | unmanaged (override-redirect) window is moved and stacked directly,  |
// |                           | below `insertAfter`; window 0 fails                                  |
// | GetWindowRect             | client area on the root grown by _NET_FRAME_EXTENTS and the border   |
// | GetWindowPlace            | the same rectangle: a minimised window's frame stays where it was;   |
// |                           | on the event thread kept per client until its events say it moved    |
// |                           | (read on the request connection, as every reply off the drain is)    |
// | GetClientRect             | the client window's own size, without frame and border               |
// | ScreenToClient/ClientToScreen | offset by the client area's origin on the root                   |
// | MonitorFromWindow         | XRandR monitor with the largest overlap, else by the flags; the     |
// |                           | handle is the monitor's index + 1                                    |
// | EnumDisplayMonitors       | the XRandR monitors in their order (handles 1, 2, ...)               |
// | GetMonitorInfoA           | XRandR monitor rectangle; the work area is its part of _NET_WORKAREA |
// |                           | (the whole monitor without one)                                      |
// | GetCursorPos/SetCursorPos | XQueryPointer / XWarpPointer on the root; no warp on Xwayland, which  |
// |                           | cannot move the compositor's pointer (SetCursorPos fails there)      |
// | GetKeyState               | state tracked from the observed raw key events                      |
// | SendInput (keyboard)      | XTestFakeKeyEvent of the key's keycode (Alt: Alt_L); 0 without XTest |
// |                           | its extra information reaches the hook's record (InjectionMarker)    |
// | SetWindowsHookExA (13/14) | XInput2 raw key / button+motion events on the root; fails without    |
// |                           | XInput2                                                              |
// | UnhookWindowsHookEx       | deselects the raw events                                             |
// | CallNextHookEx            | 0: there is no chain, events reach their windows in any case         |
// | MessageBoxA               | a modal box on its own connection, text also on standard error       |
// | CreateMutexA              | a lock (flock) of a file named after the name and the display, in a |
// |                           | folder only the user can write (session_name.h)                      |
// | SetPropA/GetPropA         | a property of the window named after the mark (ewmh.h)               |
// | AllocConsole/FreeConsole  | no-ops, success; GetConsoleWindow is 0: there is no console window   |
// | AttachThreadInput         | no-op, success: X has no per-thread input state                      |
// | GetWindowThreadProcessId  | _NET_WM_PID: a process's main thread has the process's id            |
// | (its process id)          | the server's id of the window's client (X-Resource), else _NET_WM_PID |
// | QueryFullProcessImage...  | the first word of /proc/<pid>/cmdline (client_process.h)             |
// | GetProcessTimes           | the start time of /proc/<pid>/stat (client_process.h)                |
// | GetCurrentThreadId        | gettid                                                               |
// | GetTickCount/Sleep        | steady clock in milliseconds (32-bit, wrapping) / sleep_for          |
// | SwitchToThread            | std::this_thread::yield; true, as it cannot tell whether one ran     |
// | StartThread               | std::thread, detached, created by the launcher thread                |
//
// Threading and connection model: window, cursor, key-state and time calls come from the GUI
// thread and from switch threads at once. They share the request connection (RequestConnection),
// used under a mutex for one short exchange with the server at a time; no callback runs while the
// mutex is held. The events connection (RawInputSource) is the GUI thread's alone, and reading
// input never waits for a switch thread. Its rule: no call may leave events in Xlib's queue with
// nothing to announce them, since the event loop sleeps until ConnectionFd is readable.
//   - Every call that waits for a reply goes to the request connection, on any thread, unless it
//     runs inside ProcessPendingEvents's drain, which reads what it queued before returning: there
//     the client list is read again in order with the events that name a change (ClientListCache),
//     and the keyboard description after a change of it (KeyboardMap). The hook procedures' calls
//     all go to the request connection.
//   - The event selections (hooks installed or removed, window changes watched), which only the
//     connection that receives the events can make, send no request that has a reply; their flush
//     may still read what was waiting, so each raises the descriptor (events_descriptor.h).
//   - Set-up (the marker window's, the client list's and the keyboard's first reads) raises it too.
// On the GUI thread the window in front and its class come from FrontWindowCache, so a hook
// procedure does not wait for the server on every event, and the window list, the classes and the
// places from ClientListCache, so a switch request or a status tick does not wait for it either.
// The message box has a connection of its own.

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/os_codes.h"
#include "platform/thread_launcher.h"
#include "platform/x11/input/key_state.h"
#include "platform/x11/input/keyboard_map.h"
#include "platform/x11/input/raw_input_source.h"
#include "platform/x11/request_connection.h"
#include "platform/x11/server_clock.h"
#include "platform/x11/session_name.h"
#include "platform/x11/windows/client_process.h"
#include "platform/x11/windows/ewmh.h"
#include "platform/x11/windows/message_box.h"
#include "platform/x11/windows/monitors.h"
#include "platform/x11/windows/owned_window.h"
#include "platform/x11/windows/window_geometry.h"
#include "platform/x11/windows/xwayland.h"

namespace platform::x11 {
namespace {


// Windows vanish between being listed and being used; Xlib's default handler would end the
// process on the first such BadWindow. Every caller here checks the status it gets instead.
int IgnoreXError(Display*, XErrorEvent*) {
    return 0;
}

Window ToWindow(WindowHandle handle) {
    return static_cast<Window>(handle);
}

bool HasXTest(Display* display) {
    int eventBase = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    return XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor) != 0;
}

void PlaceUnmanaged(Display* display, Window window, int x, int y, int width, int height, bool move, bool size) {
    if (move) {
        XMoveWindow(display, window, x, y);
    }
    if (size) {
        XResizeWindow(display, window, static_cast<unsigned>(std::max(width, 1)),
                      static_cast<unsigned>(std::max(height, 1)));
    }
}

// Just below `insertAfter`, a child of the root (GetWindow's GW_HWNDPREV), or on top for 0.
void StackUnmanaged(Display* display, Window window, Window insertAfter) {
    if (insertAfter == None) {
        XRaiseWindow(display, window);
        return;
    }
    if (insertAfter == window) {
        return;
    }
    XWindowChanges changes{};
    changes.sibling = insertAfter;
    changes.stack_mode = Below;
    XConfigureWindow(display, window, CWSibling | CWStackMode, &changes);
}

bool IsOnScreen(Display* display, Window window) {
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) != 0 && attributes.map_state == IsViewable;
}

bool Exists(Display* display, Window window) {
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) != 0;
}

class XlibPlatform final : public X11Platform {
public:
    XlibPlatform(Display* requests, Display* events)
        : requests_(requests),
          atoms_(InternAtoms(requests)),
          clock_(requests),
          hasXTest_(HasXTest(requests)),
          xwayland_(IsXwayland(requests)),
          injectionMarker_(requests, events),
          clients_(events, requests_, atoms_),
          input_(events, keyState_, frontWindow_, injectionMarker_, clients_, supported_) {
        StartThreadLauncher();
    }

    int ConnectionFd() const noexcept override { return input_.ConnectionFd(); }
    void ProcessPendingEvents() noexcept override { input_.ProcessPendingEvents(); }
    bool InputConnectionLost() const noexcept override { return input_.ConnectionLost(); }
    bool CursorCannotBeMoved() const noexcept override { return xwayland_; }

    bool ActivationRequestsRefused() noexcept override {
        constexpr std::uint32_t kJudgeAfterMs = 500;
        const ActivationRequest request = LastRequest();
        if (request.sentAtMs == judgedRequestAtMs_ || GetTickCount() - request.sentAtMs < kJudgeAfterMs) {
            return requestsRefused_;
        }
        judgedRequestAtMs_ = request.sentAtMs;
        requests_.With([&](Display* d) {
            bool fromWindowManager = false;
            const Window front = ReadActiveWindow(d, atoms_, fromWindowManager);
            if (front == request.target) {
                requestsRefused_ = false;
            } else if (front == request.frontBefore || IsDemandingAttention(d, atoms_, request.target)) {
                // Nothing changed in front, or the target was marked instead: not something that
                // happens when the player merely moved on to another window meanwhile.
                requestsRefused_ = Exists(d, request.target);
            }
        });
        return requestsRefused_;
    }

    bool EnumWindows(EnumWindowsProc callback, std::intptr_t context) override {
        // Copied out first: the callback calls back into this platform. On the event thread, which
        // lists the windows at every status tick, into a list kept for it, so that listing them
        // allocates nothing while their number stays; a listing nested in a callback has its own.
        const bool onEventThread = input_.OnEventThread();
        const bool keptListFree = onEventThread && !enumerating_;
        std::vector<Window> own;
        std::vector<Window>& windows = keptListFree ? eventThreadWindows_ : own;
        if (!onEventThread || !clients_.Clients(windows)) {
            windows = requests_.With([&](Display* d) { return ReadTopLevelWindows(d, atoms_); });
        }
        if (keptListFree) {
            enumerating_ = true;
        }
        for (Window window : windows) {
            if (!callback(window, context)) {
                break;
            }
        }
        if (keptListFree) {
            enumerating_ = false;
        }
        return true;
    }

    int GetClassNameA(WindowHandle window, char* buffer, int bufferSize) override {
        const bool onEventThread = input_.OnEventThread();
        if (onEventThread) {
            if (const int cached = clients_.CopyClassName(ToWindow(window), buffer, bufferSize);
                cached >= 0) {
                return cached;
            }
            if (const int cached = frontWindow_.CopyClassName(window, buffer, bufferSize); cached >= 0) {
                return cached;
            }
        }
        // On the event thread this is the hook procedures' path (a window the client list does not
        // hold, or no window manager keeps one): the window's process is not looked up there.
        std::string processName;
        if (!onEventThread) {
            processName = ReadProcessName(
                requests_.With([&](Display* d) { return ReadWindowProcessId(d, atoms_, ToWindow(window)); }));
        }
        const int length = requests_.With([&](Display* d) {
            return ReadClassName(d, atoms_, ToWindow(window), processName, buffer, bufferSize);
        });
        if (onEventThread) {
            frontWindow_.RememberClassName(window, buffer, length);
        }
        return length;
    }

    bool IsWindow(WindowHandle window) override {
        return window != 0 && requests_.With([&](Display* d) { return Exists(d, ToWindow(window)); });
    }

    bool IsZoomed(WindowHandle window) override {
        return window != 0 && requests_.With([&](Display* d) { return IsMaximised(d, atoms_, ToWindow(window)); });
    }

    bool IsIconic(WindowHandle window) override {
        return window != 0 && requests_.With([&](Display* d) { return IsMinimised(d, atoms_, ToWindow(window)); });
    }

    bool IsWindowVisible(WindowHandle window) override {
        // The window manager lists the windows it manages, shown or minimised, and drops a window
        // that its client hides (withdraws).
        std::uint32_t listedProcess = 0;
        if (input_.OnEventThread() && clients_.ProcessId(ToWindow(window), listedProcess)) {
            return true;
        }
        return window != 0 &&
               requests_.With([&](Display* d) { return IsShownOrMinimised(d, atoms_, ToWindow(window)); });
    }

    bool SetWinEventHook(WindowChangeProcedure procedure) override {
        input_.SetWindowChangeProcedure(procedure);
        return true;
    }

    bool SetWindowLongPtrA(WindowHandle window, int index, std::intptr_t value) override {
        if (window == 0 || (index != os::WindowLongOwner && index != os::WindowLongExStyle)) {
            return false;
        }
        requests_.With([&](Display* d) {
            if (index == os::WindowLongOwner) {
                SetOwner(d, ToWindow(window), static_cast<Window>(value));
                return;
            }
            if ((value & os::ExStyleNoActivate) != 0) {
                KeepFromFocus(d, ToWindow(window));
            }
            if ((value & os::ExStyleToolWindow) != 0) {
                KeepFromTaskbar(d, ToWindow(window));
            }
        });
        return true;
    }

    // Mapped but not viewable: its frame is unmapped, as on another workspace (or minimised).
    bool IsWindowCloaked(WindowHandle window) override {
        return window != 0 && requests_.With([&](Display* d) {
                   XWindowAttributes attributes;
                   return XGetWindowAttributes(d, ToWindow(window), &attributes) && attributes.map_state == IsUnviewable;
               });
    }

    WindowHandle GetWindow(WindowHandle window, std::uint32_t command) override {
        if (window == 0) {
            return 0;
        }
        if (command == os::GetWindowPrevious) {
            return requests_.With([&](Display* d) { return ReadWindowAbove(d, ToWindow(window)); });
        }
        if (command != os::GetWindowOwner) {
            return 0;
        }
        return requests_.With([&](Display* d) { return ReadTransientFor(d, ToWindow(window)); });
    }

    std::intptr_t GetWindowLongPtrA(WindowHandle window, int index) override {
        if (window == 0 || index != os::WindowLongExStyle) {
            return 0;
        }
        // The window types that Windows would give no taskbar button (a dialog is owned as well).
        const bool normal = requests_.With([&](Display* d) { return IsTypedNormal(d, atoms_, ToWindow(window)); });
        return normal ? 0 : os::ExStyleToolWindow;
    }

    WindowHandle GetForegroundWindow() override {
        const bool onEventThread = input_.OnEventThread();
        WindowHandle front = 0;
        if (onEventThread && frontWindow_.Window(front)) {
            return front;
        }
        bool fromWindowManager = false;
        front = requests_.With([&](Display* d) { return ReadActiveWindow(d, atoms_, fromWindowManager); });
        // Only the window manager's answer is announced by an event that makes the cache forget it.
        if (onEventThread && fromWindowManager) {
            frontWindow_.RememberWindow(front);
        }
        return front;
    }

    bool AllowSetForegroundWindow(ProcessId) override { return true; }

    bool SetForegroundWindow(WindowHandle window) override {
        Activation activation = Activation::NotAsked;
        const bool shown = requests_.With([&](Display* d) {
            if (!IsShownOrMinimised(d, atoms_, ToWindow(window))) {
                return false;
            }
            activation = Activate(d, window);
            return true;
        });
        FollowUp(window, activation);
        return shown;
    }

    void SwitchToThisWindow(WindowHandle window, bool) override {
        FollowUp(window, requests_.With([&](Display* d) { return Activate(d, window); }));
    }

    bool BringWindowToTop(WindowHandle window) override {
        Activation activation = Activation::NotAsked;
        const bool exists = requests_.With([&](Display* d) {
            if (!Exists(d, ToWindow(window))) {
                return false;
            }
            RequestRaise(d, atoms_, ToWindow(window));
            activation = Activate(d, window);
            return true;
        });
        FollowUp(window, activation);
        return exists;
    }

    bool ShowWindow(WindowHandle window, int command) override {
        if (command == os::ShowCommandRestore || command == os::ShowCommandShowNoActivate) {
            return requests_.With([&](Display* d) {
                const bool onScreen = IsOnScreen(d, ToWindow(window));
                if (IsMinimised(d, atoms_, ToWindow(window))) {
                    XMapWindow(d, ToWindow(window));
                } else {
                    RequestUnmaximise(d, atoms_, ToWindow(window));
                }
                XFlush(d);
                return onScreen;
            });
        }
        if (command != os::ShowCommandShow) {
            return false;  // the program only ever shows and restores
        }
        Activation activation = Activation::NotAsked;
        const bool wasVisible = requests_.With([&](Display* d) {
            const bool onScreen = IsOnScreen(d, ToWindow(window));
            XMapWindow(d, ToWindow(window));
            activation = Activate(d, window);
            return onScreen;
        });
        FollowUp(window, activation);
        return wasVisible;
    }

    bool SetWindowPos(WindowHandle window, WindowHandle insertAfter, int x, int y, int width, int height,
                      std::uint32_t flags) override {
        if (window == 0) {
            return false;
        }
        return requests_.With([&](Display* d) {
            const Window target = ToWindow(window);
            XWindowAttributes attributes;
            if (!XGetWindowAttributes(d, target, &attributes)) {
                return false;
            }
            const bool move = (flags & os::SwpNoMove) == 0;
            const bool size = (flags & os::SwpNoSize) == 0;
            if (attributes.override_redirect) {
                // Not managed: the program's own badges, placed and stacked directly.
                PlaceUnmanaged(d, target, x, y, width, height, move, size);
                if ((flags & os::SwpNoZOrder) == 0) {
                    StackUnmanaged(d, target, ToWindow(insertAfter));
                }
                XFlush(d);
                return true;
            }
            if (move || size) {
                Rect outer;
                ReadOuterRect(d, atoms_, target, outer);
                const Rect asked{move ? x : outer.left, move ? y : outer.top,
                                 (move ? x : outer.left) + (size ? width : outer.right - outer.left),
                                 (move ? y : outer.top) + (size ? height : outer.bottom - outer.top)};
                RequestMoveResize(d, atoms_, target, asked, MovesThroughWindowManager(d));
            }
            if ((flags & os::SwpNoZOrder) == 0 && insertAfter == os::WindowTop) {
                XRaiseWindow(d, target);
            }
            XFlush(d);
            return true;
        });
    }

    bool GetWindowRect(WindowHandle window, Rect& rect) override {
        return requests_.With([&](Display* d) { return ReadOuterRect(d, atoms_, ToWindow(window), rect); });
    }

    // A minimised (iconic) window keeps its place: the window manager unmaps its frame and leaves
    // it where it was, so the rectangle is already the one it comes back to. On the event thread a
    // listed client's place comes from the client list, which the client's events keep current:
    // numbering by place then asks the server nothing while no game window moves.
    bool GetWindowPlace(WindowHandle window, Rect& rect) override {
        if (input_.OnEventThread() && clients_.Place(ToWindow(window), rect)) {
            return true;
        }
        return GetWindowRect(window, rect);
    }

    bool GetClientRect(WindowHandle window, Rect& rect) override {
        return requests_.With([&](Display* d) { return ReadClientRect(d, ToWindow(window), rect); });
    }

    bool ScreenToClient(WindowHandle window, Point& point) override {
        return OffsetByClientOrigin(window, point, -1);
    }
    bool ClientToScreen(WindowHandle window, Point& point) override {
        return OffsetByClientOrigin(window, point, 1);
    }

    MonitorHandle MonitorFromWindow(WindowHandle window, std::uint32_t flags) override {
        return requests_.With([&](Display* d) -> MonitorHandle {
            Rect rect;
            ReadOuterRect(d, atoms_, ToWindow(window), rect);
            const std::size_t index = ChooseMonitor(ReadMonitors(d), rect, flags);
            return index == kNoMonitor ? 0 : index + 1;
        });
    }

    bool EnumDisplayMonitors(EnumMonitorsProc callback, std::intptr_t context) override {
        const std::size_t count = requests_.With([](Display* d) { return ReadMonitors(d).size(); });
        for (std::size_t index = 0; index < count; ++index) {
            if (!callback(index + 1, context)) {
                break;
            }
        }
        return true;
    }

    bool GetMonitorInfoA(MonitorHandle monitor, MonitorInfo& info) override {
        if (info.size != MonitorInfo{}.size) {
            return false;
        }
        const std::vector<MonitorArea> monitors = requests_.With([](Display* d) { return ReadMonitors(d); });
        if (monitor == 0 || monitor > monitors.size()) {
            return false;
        }
        const MonitorArea& area = monitors[monitor - 1];
        info.monitor = area.bounds;
        info.work = area.bounds;
        // The desktop's work area spans every monitor: each monitor's part of it is its own.
        Rect work;
        if (requests_.With([&](Display* d) { return ReadWorkArea(d, atoms_, work); })) {
            const Rect part{std::max(work.left, area.bounds.left), std::max(work.top, area.bounds.top),
                            std::min(work.right, area.bounds.right), std::min(work.bottom, area.bounds.bottom)};
            if (part.right > part.left && part.bottom > part.top) {
                info.work = part;
            }
        }
        info.flags = area.primary ? 1 : 0;  // MONITORINFOF_PRIMARY
        return true;
    }

    bool GetCursorPos(Point& point) override {
        return requests_.With([&](Display* d) {
            Window root = 0;
            Window child = 0;
            int windowX = 0;
            int windowY = 0;
            unsigned buttons = 0;
            return XQueryPointer(d, DefaultRootWindow(d), &root, &child, &point.x, &point.y, &windowX,
                                 &windowY, &buttons) != 0;
        });
    }

    bool SetCursorPos(int x, int y) override {
        if (xwayland_) {
            return false;
        }
        requests_.With([&](Display* d) {
            XWarpPointer(d, None, DefaultRootWindow(d), 0, 0, 0, 0, x, y);
            XFlush(d);
        });
        return true;
    }

    std::int16_t GetKeyState(int virtualKey) override { return keyState_.Query(virtualKey); }

    std::uint32_t SendInput(const KeyboardInput& key) override {
        if (!hasXTest_) {
            return 0;
        }
        return requests_.With([&](Display* d) -> std::uint32_t {
            const KeyCode keycode = KeycodeForVirtualKey(d, key.virtualKey);
            if (keycode == 0) {
                return 0;
            }
            injectionMarker_.FakeKey(d, keycode, (key.flags & os::KeyEventKeyUp) == 0, key.extraInfo);
            return 1;
        });
    }

    HookHandle SetWindowsHookExA(int hookType, HookProcedure procedure) override {
        // Without XTest only the synthesised Alt of "Fast 3" is lost; the hooks only observe.
        if (!input_.IsAvailable()) {
            return 0;
        }
        switch (hookType) {
            case os::HookKeyboardLowLevel:
                input_.SetKeyboardProcedure(procedure);
                return os::HookKeyboardLowLevel;
            case os::HookMouseLowLevel:
                input_.SetMouseProcedure(procedure);
                return os::HookMouseLowLevel;
            default:
                return 0;
        }
    }

    bool UnhookWindowsHookEx(HookHandle hook) override {
        switch (hook) {
            case os::HookKeyboardLowLevel:
                input_.SetKeyboardProcedure(nullptr);
                return true;
            case os::HookMouseLowLevel:
                input_.SetMouseProcedure(nullptr);
                return true;
            default:
                return false;
        }
    }

    std::intptr_t CallNextHookEx(HookHandle, int, std::uintptr_t, std::intptr_t) noexcept override { return 0; }

    int MessageBoxA(WindowHandle, const char* text, const char* caption, std::uint32_t) override {
        return ShowMessageBox(DisplayString(requests_.display()), text, caption);
    }

    bool AllocConsole() override { return true; }
    WindowHandle GetConsoleWindow() override { return 0; }
    bool FreeConsole() override { return true; }

    ProcessId GetCurrentProcessId() override { return static_cast<ProcessId>(getpid()); }
    ThreadId GetCurrentThreadId() override { return static_cast<ThreadId>(gettid()); }

    ThreadId GetWindowThreadProcessId(WindowHandle window) override {
        if (window == 0) {
            return 0;
        }
        return requests_.With([&](Display* d) { return ReadProcessId(d, atoms_, ToWindow(window)); });
    }

    ProcessId GetWindowProcessId(WindowHandle window) override {
        if (window == 0) {
            return 0;
        }
        const bool onEventThread = input_.OnEventThread();
        ProcessId process = 0;
        if (onEventThread &&
            (clients_.ProcessId(ToWindow(window), process) || frontWindow_.Process(window, process))) {
            return process;
        }
        process = requests_.With([&](Display* d) { return ReadWindowProcessId(d, atoms_, ToWindow(window)); });
        if (onEventThread) {
            frontWindow_.RememberProcess(window, process);
        }
        return process;
    }

    bool GetProcessTimes(ProcessId process, std::uint64_t& creationTime) override {
        return ReadProcessStartTime(process, creationTime);
    }

    int QueryFullProcessImageNameUtf8(ProcessId process, char* buffer, int bufferSize) override {
        const std::string program = ReadProcessProgram(process);
        if (program.empty() || program.size() >= static_cast<std::size_t>(bufferSize)) {
            return 0;
        }
        std::memcpy(buffer, program.c_str(), program.size() + 1);
        return static_cast<int>(program.size());
    }

    bool AttachThreadInput(ThreadId, ThreadId, bool) override { return true; }

    std::uint32_t GetTickCount() override {
        const auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
        return static_cast<std::uint32_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(sinceStart).count());
    }

    bool CreateMutexA(const char* name, bool& alreadyExists) override {
        return ClaimSessionName(name, DisplayString(requests_.display()), alreadyExists);
    }

    bool SetPropA(WindowHandle window, const char* name) override {
        return window != 0 && requests_.With([&](Display* d) { return SetMark(d, ToWindow(window), name); });
    }

    bool GetPropA(WindowHandle window, const char* name) override {
        return window != 0 && requests_.With([&](Display* d) { return HasMark(d, ToWindow(window), name); });
    }

    void Sleep(std::uint32_t milliseconds) override {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }

    bool SwitchToThread() override {
        std::this_thread::yield();
        return true;
    }

    bool StartThread(std::function<void()> body) override { return LaunchDetached(std::move(body)); }

private:
    struct ActivationRequest {
        Window target = 0;
        Window frontBefore = 0;
        std::uint32_t sentAtMs = 0;
        std::uint32_t serial = 0;        // one more for each request
        std::uint32_t frontChanges = 0;  // the input connection's count as the request went
    };

    enum class Activation {
        NotAsked,         // no request was made
        FocusGiven,       // no window manager takes requests: the focus was set directly
        Asked,            // the window manager was asked
        WorkspaceChanged  // it was asked to show the window's workspace first
    };

    // Called with the display held.
    Activation Activate(Display* d, WindowHandle window) {
        bool fromWindowManager = false;
        ActivationRequest request{ToWindow(window), ReadActiveWindow(d, atoms_, fromWindowManager), 0, 0,
                                  input_.FrontChanges()};
        const bool managerActivates = supported_.Supports(d, atoms_, atoms_.netActiveWindow);
        const bool workspaceChanged = RequestActivation(d, atoms_, request.target, clock_.Now(d), managerActivates);
        request.sentAtMs = GetTickCount();
        std::lock_guard<std::mutex> lock(lastRequestMutex_);
        request.serial = lastRequest_.serial + 1;
        lastRequest_ = request;
        return !managerActivates ? Activation::FocusGiven
                                 : workspaceChanged ? Activation::WorkspaceChanged : Activation::Asked;
    }

    ActivationRequest LastRequest() {
        std::lock_guard<std::mutex> lock(lastRequestMutex_);
        return lastRequest_;
    }

    bool SupersededByALaterRequest(std::uint32_t serial) { return LastRequest().serial != serial; }

    void FollowUp(WindowHandle window, Activation activation) {
        if (activation == Activation::WorkspaceChanged) {
            ConfirmAfterWorkspaceChange(window);
        } else if (activation == Activation::Asked) {
            AskAgainIfNothingChanges(window);
        }
    }

    // Now and then a request that the window manager takes moves nothing: seen with openbox and
    // Wine clients under load, where openbox reported focusing the target and no focus change came,
    // the old client keeping the keys, and nothing told the program. So a moment after a request
    // that changed nothing in front, it is made once more, with a new time stamp, unless a later
    // one came meanwhile. On a thread of its own, not the switch's: a method's Alt is up again by
    // then. When the window in front changed, as it nearly always does, the input connection has
    // told of it and nothing is read from the server.
    void AskAgainIfNothingChanges(WindowHandle window) {
        constexpr std::uint32_t kAskAgainAfterMs = 150;
        const ActivationRequest request = LastRequest();
        if (request.target != ToWindow(window)) {
            return;  // another switch's request came meanwhile
        }
        LaunchDetached([this, window, request] {
            Sleep(kAskAgainAfterMs);
            if (input_.FrontChanges() != request.frontChanges || SupersededByALaterRequest(request.serial)) {
                return;
            }
            requests_.With([&](Display* d) {
                bool fromWindowManager = false;
                const Window front = ReadActiveWindow(d, atoms_, fromWindowManager);
                if (front == request.frontBefore && front != request.target &&
                    !SupersededByALaterRequest(request.serial)) {
                    Activate(d, window);
                }
            });
        });
    }

    // When a workspace comes back, a Wine client of it may take the front again after the switch's
    // target had it: Wine re-activates the window that was last active there (seen with openbox and
    // Wine 8: _NET_ACTIVE_WINDOW named the target, then None, then that client, and the next keys
    // went to it; or it never got the front at all). Even with the target in front and holding the
    // input focus, another window of the target's Wine prefix that the workspace shows again (a
    // launcher, say) may be activated by Wine a moment after it, and Wine then gives the target no
    // keys at all. So after a workspace change the switch watches the front for up to a second,
    // until the target has held it for 300 ms or another window took it, and then makes the
    // request once more: that tells the target's Wine again that it is in front. A later switch of
    // the program's own ends the watch, with no request. A window that the player brings in front
    // within that second of a switch to another workspace is taken back once: none of the player's
    // clicks is that quick in practice. On a switch thread; the connection is taken per read.
    void ConfirmAfterWorkspaceChange(WindowHandle window) {
        constexpr std::uint32_t kBoundMs = 1000;
        constexpr std::uint32_t kHeldLongEnoughMs = 300;
        constexpr std::uint32_t kPollMs = 10;
        const Window target = ToWindow(window);
        const ActivationRequest request = LastRequest();
        std::uint32_t inFrontSince = 0;
        bool inFront = false;
        while (GetTickCount() - request.sentAtMs < kBoundMs && !SupersededByALaterRequest(request.serial)) {
            bool fromWindowManager = false;
            const Window front =
                requests_.With([&](Display* d) { return ReadActiveWindow(d, atoms_, fromWindowManager); });
            if (front == target) {
                inFrontSince = inFront ? inFrontSince : GetTickCount();
                inFront = true;
                if (GetTickCount() - inFrontSince >= kHeldLongEnoughMs) {
                    break;
                }
            } else if (inFront && front != None) {
                break;  // taken from the target before it held the front
            }
            Sleep(kPollMs);
        }
        if (!SupersededByALaterRequest(request.serial)) {
            requests_.With([&](Display* d) { Activate(d, window); });
        }
    }

    bool OffsetByClientOrigin(WindowHandle window, Point& point, int direction) {
        Point origin;
        if (!requests_.With([&](Display* d) { return ReadClientOrigin(d, ToWindow(window), origin); })) {
            return false;
        }
        point.x += direction * origin.x;
        point.y += direction * origin.y;
        return true;
    }

    // Whether the window manager takes _NET_MOVERESIZE_WINDOW; called under requests_.
    bool MovesThroughWindowManager(Display* display) {
        return supported_.Supports(display, atoms_, atoms_.netMoveresizeWindow);
    }

    RequestConnection requests_;
    Atoms atoms_;
    ServerClock clock_;
    bool hasXTest_;
    bool xwayland_;
    KeyState keyState_;
    FrontWindowCache frontWindow_;     // before input_, which is given it
    InjectionMarker injectionMarker_;  // likewise
    ClientListCache clients_;          // likewise
    SupportedAtoms supported_;         // likewise
    std::mutex lastRequestMutex_;  // taken inside an exchange of requests_, never around one
    ActivationRequest lastRequest_;
    std::uint32_t judgedRequestAtMs_ = 0;  // GUI thread only, as is the answer
    bool requestsRefused_ = false;
    std::vector<Window> eventThreadWindows_;  // EnumWindows's list on the event thread
    bool enumerating_ = false;                // while a callback runs on eventThreadWindows_
    RawInputSource input_;
};

}  // namespace

X11Platform* X11Platform::Open(const char* displayName) {
    // Before any other Xlib call: switch threads and the GUI thread use Xlib at the same time.
    XInitThreads();
    XSetErrorHandler(IgnoreXError);
    Display* requests = XOpenDisplay(displayName);
    Display* events = requests != nullptr ? XOpenDisplay(displayName) : nullptr;
    if (events == nullptr) {
        if (requests != nullptr) {
            XCloseDisplay(requests);
        }
        return nullptr;
    }
    return new XlibPlatform(requests, events);
}

}  // namespace platform::x11
