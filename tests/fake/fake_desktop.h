#pragma once

// A scripted desktop that behaves like the operating system towards the engine: windows with
// classes, rectangles, owning threads and monitors, key states, a cursor, a foreground window, a
// virtual clock, low-level hooks that tests feed with events, and failures on demand. It logs
// every call the engine makes, in order.
//
// Constructing one installs it as the platform; destroying it waits for its real threads and puts
// the previous platform back. Build a fresh one per test.
//
// Threading model: every operation may be called from any thread; the state is behind one mutex,
// which is never held while engine code (an enumeration callback, a hook procedure, a thread
// body) runs.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace fake {

using platform::HookHandle;
using platform::MonitorHandle;
using platform::Point;
using platform::Rect;
using platform::ThreadId;
using platform::WindowHandle;

struct Window {
    WindowHandle handle = 0;
    std::string className;
    std::string title;
    Rect rect{0, 0, 800, 600};   // outer rectangle, frame included
    Point clientOrigin{0, 0};    // screen position of the client area's top left corner
    Point clientSize{800, 600};  // the client area's width and height: the outer size, unless framed
    ThreadId thread = 7;         // owning thread
    // The process that made it: by default one of this desktop's own that no other desktop's
    // window shares (so that nothing the engine remembers of a window outlives its test), whose
    // program cannot be read. AddProcess makes one with a program.
    platform::ProcessId process = 0;
    bool visible = true;
    bool cloaked = false;  // on another virtual desktop
    WindowHandle owner = 0;
    std::intptr_t exStyle = 0;  // WS_EX_* bits
    std::set<std::string> marks;  // SetPropA's names
    MonitorHandle monitor = kPrimaryMonitor;
    // Minimised: GetWindowRect and ClientToScreen report it where Windows parks minimised windows,
    // GetClientRect an empty client area, and `rect` is where it comes back to. SwitchToThisWindow
    // and ShowWindow(SW_RESTORE) restore it, as on Windows.
    bool minimised = false;
    // Maximised: `rect` fills its monitor's work area, and ShowWindow(SW_RESTORE) puts it back at
    // `restored`. As on Windows, a move by SetWindowPos keeps it maximised: restored from minimised
    // it then comes back filling the work area again.
    bool maximised = false;
    Rect restored;
    // As under an X window manager: maximised, the window has no frame; ShowWindow only asks for
    // its restoration, which comes at LandRestorations(); a move sent meanwhile is carried out
    // after it, its client area sized by the frame that the window had when the move was sent.
    bool restoresLater = false;
    Rect restoredFrame;                        // kept by the desktop: the frame's width on each side
    bool restorationAsked = false;             // kept by the desktop
    std::optional<Rect> moveAfterRestoration;  // kept by the desktop
    // Its process runs with a higher integrity level than the program: the system then keeps
    // input from the hooks while it is in front.
    bool higherIntegrity = false;
    // SetWindowPos answers true (the move was posted to the window's thread) and nothing moves,
    // as a window of higher rights or a window manager that keeps its place.
    bool refusesMoves = false;
    // The smallest client area that the window lets itself be resized to.
    Point minimumClientSize{0, 0};
    // Place in the z-order: the higher, the nearer the top. Added windows and activated ones go
    // on top.
    double z = 0;

    static constexpr MonitorHandle kPrimaryMonitor = 1;
};

// An event that a hook procedure passed on to the next hook.
struct PassedEvent {
    int hookType = 0;
    int code = 0;
    std::uintptr_t messageKind = 0;
    std::uint32_t value = 0;  // vkCode of a keyboard event, mouseData of a mouse event
    friend bool operator==(const PassedEvent& a, const PassedEvent& b) {
        return a.hookType == b.hookType && a.code == b.code && a.messageKind == b.messageKind &&
               a.value == b.value;
    }
};

struct MessageBox {
    std::string text;
    std::string caption;
    std::uint32_t style = 0;
};

enum class ThreadMode {
    Queued,  // held until RunQueuedThreads, on the test's own thread, one after another
    Real,    // a real detached thread each
    Fail,    // no thread can be started
};

class FakeDesktop final : public platform::Platform {
public:
    static constexpr int kAlways = -1;
    static constexpr ThreadId kMainThread = 1;
    static constexpr platform::ProcessId kProcess = 4242;
    static constexpr WindowHandle kConsoleWindow = 0xC0C0;

    FakeDesktop();
    ~FakeDesktop() override;
    FakeDesktop(const FakeDesktop&) = delete;
    FakeDesktop& operator=(const FakeDesktop&) = delete;

    // --- Scripting -------------------------------------------------------------------------
    Window& AddWindow(WindowHandle handle, std::string className, Rect rect = {0, 0, 800, 600});
    void RemoveWindow(WindowHandle handle);
    // A new process that runs the program at `path` (empty: one whose program cannot be read),
    // with an id that no process of any desktop made before has had.
    platform::ProcessId AddProcess(std::string path);
    // `work` is the monitor's work area: the whole monitor unless given.
    void AddMonitor(MonitorHandle monitor, Rect rect, Rect work = {});
    // The windows from the top of the z-order down.
    std::vector<WindowHandle> ZOrder() const;
    // The window's outer rectangle now (an empty one when it does not exist).
    Rect WindowRect(WindowHandle handle) const;
    // The player drags the window: it moves as the system moves it, without a call of the engine.
    void MoveByHand(WindowHandle handle, Rect rect);
    // The player maximises or minimises the window.
    void MaximiseByHand(WindowHandle handle);
    void MinimiseByHand(WindowHandle handle);
    // The window manager restores the windows that were asked to be restored (restoresLater).
    void LandRestorations();
    void SetForeground(WindowHandle window);
    WindowHandle Foreground() const;
    void SetKeyDown(int virtualKey, bool down = true);
    // The low bit of GetKeyState: a lock key's light. The fake does not toggle it by itself.
    void SetKeyToggled(int virtualKey, bool toggled = true);
    void SetCursor(Point point);
    Point Cursor() const;
    void SetNow(std::uint32_t tickCount);
    std::uint32_t Now() const;
    // How far the clock moves on every GetTickCount (default 1 ms), so retry loops see time pass.
    void SetTickPerRead(std::uint32_t milliseconds);
    // A sleep of more than 0 ms lasts a whole number of timer ticks of this length (default 1 ms;
    // Windows' default tick is 15.6 ms).
    void SetTimerTick(std::uint32_t milliseconds);
    // Virtual milliseconds spent asleep since the desktop was made: the rest of the time a retry
    // loop keeps the processor.
    std::uint64_t SleptMilliseconds() const;

    // Another process of the session holds the named mutex, as a copy of the program that runs.
    void HoldMutexElsewhere(std::string name);
    // CreateMutexA fails from now on: the name can neither be claimed nor found held.
    void FailMutexes();
    // The next `times` set-foreground calls fail (kAlways: all of them).
    void FailSetForeground(int times);
    // The window disappears just before the first later call of the named operation.
    void RemoveWindowBefore(WindowHandle handle, std::string operation);
    // Another window comes to the front just before the first later call of the named operation.
    void ChangeForegroundBefore(WindowHandle handle, std::string operation);
    void FailHookInstall(int hookType);
    // Every later SetWinEventHook for a range that holds `event` fails.
    void FailWinEventHook(std::uint32_t event);
    // The next call of the named operation throws, as an allocation deep in the system might.
    void ThrowBefore(std::string operation);
    void SetThreadMode(ThreadMode mode);
    std::size_t RunQueuedThreads();
    std::size_t QueuedThreads() const;
    void WaitForThreads();
    // From now on a real thread that sleeps stays asleep until ReleaseSleepers, so that a test
    // can keep switch threads in flight while it does something else. The clock stands still
    // meanwhile: however long the test takes, every request's delay is still ahead of it.
    void HoldSleepers();
    // Whether `count` threads are held asleep within the timeout.
    bool WaitForSleepers(std::size_t count, std::chrono::milliseconds timeout);
    void ReleaseSleepers();

    // Feeds one event of a physical device to the installed hooks, as the system would (code 0,
    // HC_ACTION; the newest hook first, and each CallNextHookEx calls the next older one of the
    // type before it returns), then to the raw input procedure, if one is registered, with the
    // device's handle; both with the clock's time (the raw report's moved by the raw input skew).
    // Returns false when no hook got it: none is installed, or a window with higher integrity is
    // in front. `extraInfo` is the record's dwExtraInfo.
    bool SendKey(std::uintptr_t messageKind, std::uint32_t vkCode, std::uintptr_t extraInfo = 0);
    bool SendMouse(std::uintptr_t messageKind, std::uint32_t mouseData = 0);
    // An event that another program injected with SendInput and a time of its own: the hook record
    // carries the injected flag and that time, the raw report no device and the clock's time.
    bool SendInjectedKey(std::uintptr_t messageKind, std::uint32_t vkCode, std::uint32_t time);
    bool SendInjectedMouse(std::uintptr_t messageKind, std::uint32_t time);
    // Feeds every key sent with SendInput since the last call to the keyboard hook, as the system
    // feeds injected input to it, with the extra information that the sender gave. Alt sent as
    // VK_MENU arrives as the left Alt key (VK_LMENU), as the X11 seam reports it. Returns how many
    // were fed.
    std::size_t DeliverSentInput();
    // The raw reports' time minus the hook records' time, for every later event (default 0).
    void SetRawInputSkew(std::int32_t milliseconds);
    // Runs `action` (outside the desktop's lock) just before the next UnhookWindowsHookEx: while a
    // reinstallation has the old and the new hook installed side by side.
    void RunBeforeNextUnhook(std::function<void()> action);
    // Runs `action` (outside the desktop's lock) inside the next CallNextHookEx: as when the system,
    // tired of waiting for a slow hook further down the chain, goes on to the next event.
    void RunDuringNextPassOn(std::function<void()> action);
    bool HookInstalled(int hookType) const;
    // The system removes the hook without telling anyone, as Windows does with a procedure that
    // was late; unhooking it afterwards fails. False when none was installed.
    bool DropHook(int hookType);
    // Tells every WinEvent procedure whose range holds `event` of it (on the caller's thread, as
    // the platform's window-event thread would): of a top-level window's own change when `object`
    // and `child` are winevent::ObjectIdWindow and ChildIdSelf, else of its part, the cursor or
    // the caret.
    void SendWinEvent(std::uint32_t event, WindowHandle window, std::int32_t object, std::int32_t child);
    // A top-level window's own location change: it moved or changed size.
    void SendWindowChange(WindowHandle window);
    // How many WinEvent hooks are set now.
    std::size_t WinEventHooks() const;
    // Delivers a WM_WTSSESSION_CHANGE or WM_POWERBROADCAST to the registered procedures.
    void SendNotice(std::uint32_t message, std::uintptr_t code);
    bool RawInputRegistered() const;
    // While on, raw input reports are held back; turning it off delivers them in one batch, late
    // after the hook calls of the same events, as a busy message queue does.
    void DelayRawInput(bool delayed);
    // Moves the clock on by `milliseconds`, running the timer procedure at each period that ends
    // on the way, at the time it ends.
    void Elapse(std::uint32_t milliseconds);
    std::intptr_t CallHook(int hookType, int code, std::uintptr_t messageKind, std::intptr_t record);

    // --- Observation -----------------------------------------------------------------------
    std::vector<std::string> Calls() const;
    // Only the calls of the named operations, in order.
    std::vector<std::string> CallsTo(const std::vector<std::string>& operations) const;
    std::size_t CountCalls(const std::string& operation) const;
    // The calls whose text begins so, arguments included: "SetWindowPos(32, ".
    std::size_t CountCallsStartingWith(const std::string& text) const;
    void ClearCalls();
    // Off: neither calls nor passed-on events are kept (for benchmarks).
    void SetLogging(bool enabled);
    std::vector<PassedEvent> PassedOn() const;
    std::vector<MessageBox> MessageBoxes() const;

    // --- The platform ----------------------------------------------------------------------
    bool EnumWindows(platform::EnumWindowsProc callback, std::intptr_t context) override;
    int GetClassNameA(WindowHandle window, char* buffer, int bufferSize) override;
    bool IsWindow(WindowHandle window) override;
    bool IsIconic(WindowHandle window) override;
    bool IsZoomed(WindowHandle window) override;
    bool IsWindowVisible(WindowHandle window) override;
    WindowHandle GetWindow(WindowHandle window, std::uint32_t command) override;
    std::intptr_t GetWindowLongPtrA(WindowHandle window, int index) override;
    WindowHandle GetForegroundWindow() override;
    bool AllowSetForegroundWindow(platform::ProcessId process) override;
    bool SetForegroundWindow(WindowHandle window) override;
    void SwitchToThisWindow(WindowHandle window, bool altTab) override;
    bool BringWindowToTop(WindowHandle window) override;
    bool ShowWindow(WindowHandle window, int command) override;
    bool SetWindowPos(WindowHandle window, WindowHandle insertAfter, int x, int y, int width, int height,
                      std::uint32_t flags) override;
    bool GetWindowRect(WindowHandle window, Rect& rect) override;
    bool GetWindowPlace(WindowHandle window, Rect& rect) override;
    bool GetClientRect(WindowHandle window, Rect& rect) override;
    bool ScreenToClient(WindowHandle window, Point& point) override;
    bool ClientToScreen(WindowHandle window, Point& point) override;
    MonitorHandle MonitorFromWindow(WindowHandle window, std::uint32_t flags) override;
    bool EnumDisplayMonitors(platform::EnumMonitorsProc callback, std::intptr_t context) override;
    bool GetMonitorInfoA(MonitorHandle monitor, platform::MonitorInfo& info) override;
    bool GetCursorPos(Point& point) override;
    bool SetCursorPos(int x, int y) override;
    std::int16_t GetKeyState(int virtualKey) override;
    std::uint32_t SendInput(const platform::KeyboardInput& input) override;
    HookHandle SetWindowsHookExA(int hookType, platform::HookProcedure procedure) override;
    bool UnhookWindowsHookEx(HookHandle hook) override;
    std::intptr_t CallNextHookEx(HookHandle hook, int code, std::uintptr_t messageKind,
                                 std::intptr_t record) noexcept override;
    int MessageBoxA(WindowHandle owner, const char* text, const char* caption, std::uint32_t style) override;
    bool RegisterRawInputDevices(platform::RawInputProcedure procedure) override;
    bool WTSRegisterSessionNotification(platform::SystemNoticeProcedure procedure) override;
    bool RegisterPowerSettingNotification(platform::SystemNoticeProcedure procedure) override;
    bool SetTimer(std::uint32_t milliseconds, platform::TimerProcedure procedure) override;
    HookHandle SetWinEventHook(std::uint32_t eventMin, std::uint32_t eventMax,
                               platform::WinEventProcedure procedure) override;
    bool UnhookWinEvent(HookHandle hook) override;
    bool RunsWithHigherIntegrity(WindowHandle window) override;
    bool IsWindowCloaked(WindowHandle window) override;
    // The owner or the extended style of a window added here; owned windows rise with their owner.
    bool SetWindowLongPtrA(WindowHandle window, int index, std::intptr_t value) override;
    bool CreateMutexA(const char* name, bool& alreadyExists) override;
    bool SetPropA(WindowHandle window, const char* name) override;
    bool GetPropA(WindowHandle window, const char* name) override;
    bool AllocConsole() override;
    WindowHandle GetConsoleWindow() override;
    bool FreeConsole() override;
    platform::ProcessId GetCurrentProcessId() override;
    ThreadId GetCurrentThreadId() override;
    ThreadId GetWindowThreadProcessId(WindowHandle window) override;
    platform::ProcessId GetWindowProcessId(WindowHandle window) override;
    int QueryFullProcessImageNameUtf8(platform::ProcessId process, char* buffer, int bufferSize) override;
    bool GetProcessTimes(platform::ProcessId process, std::uint64_t& creationTime) override;
    bool AttachThreadInput(ThreadId thread, ThreadId attachTo, bool attach) override;
    std::uint32_t GetTickCount() override;
    void Sleep(std::uint32_t milliseconds) override;
    bool SwitchToThread() override;
    bool StartThread(std::function<void()> body) override;

private:
    struct Hook {
        int type = 0;
        platform::HookProcedure procedure = nullptr;
    };
    struct RealThreads;

    // Records the call and fires a scripted disappearance; the caller holds mutex_.
    void Record(const char* operation, std::initializer_list<std::int64_t> arguments = {});
    const Window* Find(WindowHandle handle) const;
    // Foreground and top of the z-order; the caller holds mutex_.
    void Activate(WindowHandle handle);
    // Moves and resizes as SetWindowPos does, the frame kept; the caller holds mutex_.
    static void Place(Window& window, int x, int y, int width, int height, std::uint32_t flags);
    void FillWorkArea(Window& window) const;
    // Back from minimised, maximised again if it was.
    void Unminimise(Window& window) const;
    static void Unmaximise(Window& window);
    struct RawReport {
        std::uint32_t deviceType;
        std::uintptr_t device;
        std::uint32_t time;
    };
    // Runs the hook procedures of the type and then the witness, as the system delivers an event.
    bool Deliver(int hookType, RawReport report, std::uintptr_t messageKind, std::intptr_t record);
    // The installed hook of the type that comes after `newerThan` in the chain (0: the newest).
    HookHandle NextHook(int hookType, HookHandle newerThan) const;

    mutable std::mutex mutex_;
    platform::Platform* previous_ = nullptr;
    std::map<WindowHandle, Window> windows_;
    std::map<platform::ProcessId, std::string> processes_;  // id -> program path
    platform::ProcessId ownProcess_ = 0;                    // the windows' process by default
    struct Monitor {
        Rect bounds;
        Rect work;
    };
    std::map<MonitorHandle, Monitor> monitors_;
    double topZ_ = 0;
    std::map<int, bool> keysDown_;
    std::map<int, bool> keysToggled_;
    std::map<HookHandle, Hook> hooks_;
    std::vector<int> failingHookTypes_;
    std::vector<std::string> heldMutexes_;
    bool mutexesFail_ = false;
    platform::RawInputProcedure rawInput_ = nullptr;
    bool rawInputDelayed_ = false;
    std::vector<RawReport> delayedRawInput_;
    std::int32_t rawInputSkew_ = 0;
    std::function<void()> beforeNextUnhook_;
    std::function<void()> duringNextPassOn_;
    platform::SystemNoticeProcedure sessionNotices_ = nullptr;
    platform::SystemNoticeProcedure powerNotices_ = nullptr;
    platform::TimerProcedure timer_ = nullptr;
    struct WinEventHook {
        std::uint32_t eventMin = 0;
        std::uint32_t eventMax = 0;
        platform::WinEventProcedure procedure = nullptr;
    };
    std::map<HookHandle, WinEventHook> winEventHooks_;
    std::vector<std::uint32_t> failingWinEvents_;
    std::uint32_t timerPeriod_ = 0;
    std::uint32_t timerDue_ = 0;
    // Looked up by the operation's name at every call: std::less<> finds without making a string.
    std::multimap<std::string, WindowHandle, std::less<>> removals_;
    std::multimap<std::string, WindowHandle, std::less<>> foregroundChanges_;
    std::vector<std::string> throwing_;
    WindowHandle foreground_ = 0;
    WindowHandle console_ = 0;
    Point cursor_;
    std::uint32_t now_ = 1'000'000;
    std::uint32_t tickPerRead_ = 1;
    std::uint32_t timerTick_ = 1;
    std::uint64_t slept_ = 0;
    int setForegroundFailures_ = 0;
    HookHandle nextHook_ = 0x100;
    ThreadMode threadMode_ = ThreadMode::Queued;
    std::deque<std::function<void()>> queuedThreads_;
    ThreadId nextThread_ = 1000;
    std::shared_ptr<RealThreads> realThreads_;
    bool holdSleepers_ = false;
    std::size_t heldSleepers_ = 0;
    std::condition_variable sleepersChanged_;
    bool logging_ = true;
    std::vector<std::string> calls_;
    std::vector<PassedEvent> passedOn_;
    std::vector<platform::KeyboardInput> sentInput_;
    std::vector<MessageBox> messageBoxes_;
};

}  // namespace fake
