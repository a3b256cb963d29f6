/*
 * Stands in for the operating system under the tests: constructing a desktop installs it as the
 * platform, and destroying it puts the previous one back. Tests script windows, input, faults and
 * a virtual clock; the engine's platform calls read and change that same state under one mutex,
 * after Record has fired the faults armed for the call and logged it. Callbacks into the engine
 * are copied out under the mutex and called once it is released, because they call back into the
 * platform and the mutex is not recursive. Threads that the engine starts are queued, run for real
 * or refused, as the thread mode says.
 */
#include "fake/fake_desktop.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <new>
#include <stdexcept>
#include <thread>

#include "platform/os_codes.h"

namespace fake {

namespace {

// What GetCurrentThreadId reports. RunQueuedThreads swaps it around each body it runs on the
// caller's thread; a real thread sets it once, at its start.
thread_local ThreadId t_currentThread = FakeDesktop::kMainThread;
// Set only in threads that StartThread launches for real. Sleep tests it, so that the test's own
// thread is not parked waiting for a release that only it would give.
thread_local bool t_isRealThread = false;
// The hook whose procedure runs on this thread, as the system knows it: CallNextHookEx goes on from
// there, whatever handle the procedure hands it.
thread_local HookHandle t_runningHook = 0;
// Kept beside the handle because a hook can be removed while its procedure runs; CallNextHookEx
// then finds no entry to read the type from and falls back on this one.
thread_local int t_runningHookType = 0;

// Any value but 0 marks a report as coming from a device. The injected senders report device 0,
// and Deliver applies the raw input skew only to the others.
constexpr std::uintptr_t kKeyboardDevice = 0xD1;
constexpr std::uintptr_t kMouseDevice = 0xD2;

// Builds the log text that tests compare as a whole: SendInput with 18, 0, 2, 0, 0 becomes
// "SendInput(18, 0, 2, 0, 0)", and a call without arguments ends in "()". Numbers are decimal, so
// window 0x20 appears as 32.
std::string Format(const char* operation, std::initializer_list<std::int64_t> arguments) {
    std::string text = operation;
    text += '(';
    bool first = true;
    for (std::int64_t argument : arguments) {
        // The longest piece is a separator of 2 characters, 20 for the lowest 64-bit number and
        // the terminator: 23 in all.
        char number[32];
        std::snprintf(number, sizeof number, "%s%lld", first ? "" : ", ", static_cast<long long>(argument));
        text += number;
        first = false;
    }
    text += ')';
    return text;
}

// A braced list refuses an implicit narrowing from unsigned to signed, so handles pass through
// here. One with its top bit set would be logged as a negative number.
std::int64_t Arg(std::uint64_t value) {
    return static_cast<std::int64_t>(value);
}

}  // namespace

// Shared with every real thread, so that a thread finishing after the desktop is gone never
// touches freed memory.
struct FakeDesktop::RealThreads {
    // Guards `running` alone. StartThread takes it while holding the desktop's mutex_, so code
    // that holds this one must not go on to take mutex_.
    std::mutex mutex;
    std::condition_variable finished;
    // Real threads started whose body has not returned yet. Queued threads are not counted.
    int running = 0;
};

// Installing comes last, when the primary monitor and the own process already exist. The platform
// it replaces is kept, so desktops can nest as long as they are destroyed in the reverse order.
FakeDesktop::FakeDesktop() : realThreads_(std::make_shared<RealThreads>()) {
    monitors_[Window::kPrimaryMonitor] = Monitor{Rect{0, 0, 1920, 1080}, Rect{0, 0, 1920, 1080}};
    // AddWindow gives this process to each window it adds; a test that wants another sets it
    // through the returned reference.
    ownProcess_ = AddProcess("");
    previous_ = platform::InstallPlatform(this);
}

FakeDesktop::~FakeDesktop() {
    // The order matters: a thread held in Sleep never finishes, so waiting before the release
    // would hang. The desktop stays installed until the wait is over, because the threads still
    // call the platform.
    ReleaseSleepers();
    WaitForThreads();
    platform::InstallPlatform(previous_);
}

// --- Scripting -------------------------------------------------------------------------------

Window& FakeDesktop::AddWindow(WindowHandle handle, std::string className, Rect rect) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Adding a handle that exists already reuses its entry: the fields below are set afresh, while
    // others, such as the owner or the minimised state, keep their values.
    Window& window = windows_[handle];
    window.handle = handle;
    window.className = std::move(className);
    window.rect = rect;
    // A new window has no frame: its client area covers it entirely. Moving clientOrigin or
    // changing clientSize afterwards creates one, and Place keeps whatever difference it finds.
    window.clientOrigin = {rect.left, rect.top};
    window.clientSize = {rect.right - rect.left, rect.bottom - rect.top};
    window.process = ownProcess_;
    window.z = ++topZ_;
    // The caller uses the reference without the lock, so a window should be set up before real
    // threads run, and the reference dropped before the window is removed.
    return window;
}

platform::ProcessId FakeDesktop::AddProcess(std::string path) {
    // Shared by all desktops of the test process, so ids go on from one desktop to the next
    // (10000, 10004, 10008) and GetProcessTimes can use them as distinct start times.
    static std::atomic<platform::ProcessId> nextProcess{10'000};
    const platform::ProcessId process = nextProcess.fetch_add(4);  // Windows' ids are multiples of 4
    std::lock_guard<std::mutex> lock(mutex_);
    processes_[process] = std::move(path);
    return process;
}

void FakeDesktop::RemoveWindow(WindowHandle handle) {
    std::lock_guard<std::mutex> lock(mutex_);
    windows_.erase(handle);
    // The foreground must not go on naming a window that is gone; 0 means that nothing is in
    // front.
    if (foreground_ == handle) {
        foreground_ = 0;
    }
}

void FakeDesktop::AddMonitor(MonitorHandle monitor, Rect rect, Rect work) {
    std::lock_guard<std::mutex> lock(mutex_);
    // An empty or inverted work area counts as not given: the whole monitor is then usable.
    const bool noWork = work.right <= work.left || work.bottom <= work.top;
    monitors_[monitor] = Monitor{rect, noWork ? rect : work};
}

std::vector<WindowHandle> FakeDesktop::ZOrder() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // The pointers hold only while the lock does, so the handles are copied out before returning.
    std::vector<const Window*> sorted;
    for (const auto& entry : windows_) {
        sorted.push_back(&entry.second);
    }
    std::sort(sorted.begin(), sorted.end(), [](const Window* a, const Window* b) { return a->z > b->z; });
    std::vector<WindowHandle> handles;
    for (const Window* window : sorted) {
        handles.push_back(window->handle);
    }
    return handles;
}

// Reads the stored rectangle without logging a call. Unlike GetWindowRect it gives the real place
// of a minimised window too; an unknown handle gives a default Rect.
Rect FakeDesktop::WindowRect(WindowHandle handle) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const Window* found = Find(handle);
    return found == nullptr ? Rect{} : found->rect;
}

// Moves a window as its user would: nothing is logged, and neither refusesMoves nor a pending
// restoration stands in the way. The minimum client size still holds. No window event is sent; a
// test that needs one calls SendWindowChange.
void FakeDesktop::MoveByHand(WindowHandle handle, Rect rect) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (const auto found = windows_.find(handle); found != windows_.end()) {
        Place(found->second, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, 0);
    }
}

void FakeDesktop::MaximiseByHand(WindowHandle handle) {
    std::lock_guard<std::mutex> lock(mutex_);
    // A window that is maximised already is left alone; a second pass would overwrite the saved
    // rectangle with the maximised one.
    if (const auto found = windows_.find(handle); found != windows_.end() && !found->second.maximised) {
        Window& window = found->second;
        window.restored = window.rect;
        // Not a rectangle but the frame's thickness on each side, measured before the window is
        // moved. A window (0, 0, 520, 440) with a 500 x 400 client area at (10, 30) gives 10, 30,
        // 10, 10.
        window.restoredFrame =
            Rect{window.clientOrigin.x - window.rect.left, window.clientOrigin.y - window.rect.top,
                 window.rect.right - window.clientOrigin.x - window.clientSize.x,
                 window.rect.bottom - window.clientOrigin.y - window.clientSize.y};
        window.maximised = true;
        FillWorkArea(window);
        // FillWorkArea keeps the frame and shrinks the client area to fit. This kind of window
        // drops its frame while maximised, so its client area is stretched over the whole window
        // here.
        if (window.restoresLater) {
            window.clientOrigin = Point{window.rect.left, window.rect.top};
            window.clientSize =
                Point{window.rect.right - window.rect.left, window.rect.bottom - window.rect.top};
        }
    }
}

// Carries out what ShowWindow only noted for windows that restore later, together with the last
// move that SetWindowPos noted meanwhile. Until a test calls this, such a window stays maximised.
void FakeDesktop::LandRestorations() {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& [handle, window] : windows_) {
        if (!window.restorationAsked) {
            continue;
        }
        const Rect& frame = window.restoredFrame;
        // Back in its size before, its frame round it; then the move, its client area as asked.
        Point client{window.restored.right - window.restored.left - frame.left - frame.right,
                     window.restored.bottom - window.restored.top - frame.top - frame.bottom};
        Point corner{window.restored.left, window.restored.top};
        // The move was asked of a window without a frame, so its size becomes the client size and
        // the frame is added outside it. With a frame of 10, 30, 10, 10, a move to (0, 0, 600,
        // 500) ends as the window (0, 0, 620, 540).
        if (window.moveAfterRestoration) {
            const Rect& move = *window.moveAfterRestoration;
            client = Point{move.right - move.left, move.bottom - move.top};
            corner = Point{move.left, move.top};
        }
        window.clientOrigin = Point{corner.x + frame.left, corner.y + frame.top};
        window.clientSize = client;
        window.rect = Rect{corner.x, corner.y, corner.x + frame.left + client.x + frame.right,
                           corner.y + frame.top + client.y + frame.bottom};
        window.maximised = false;
        // Both notes are used up here, or a later call would restore the window again or repeat an
        // old move at the next restoration.
        window.restorationAsked = false;
        window.moveAfterRestoration.reset();
    }
}

void FakeDesktop::MinimiseByHand(WindowHandle handle) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (const auto found = windows_.find(handle); found != windows_.end()) {
        // The rectangle and the maximised flag stay as they are; Unminimise relies on them to
        // bring the window back as it was.
        found->second.minimised = true;
    }
}

// Caller holds mutex_. The frame stays inside the work area, so the client area is what shrinks. A
// window on a monitor that is not in the list keeps its place.
void FakeDesktop::FillWorkArea(Window& window) const {
    const auto monitor = monitors_.find(window.monitor);
    if (monitor != monitors_.end()) {
        const Rect& work = monitor->second.work;
        Place(window, work.left, work.top, work.right - work.left, work.bottom - work.top, 0);
    }
}

void FakeDesktop::Unminimise(Window& window) const {
    window.minimised = false;
    // The work area may have changed while the window was minimised, so a maximised one is fitted
    // to it again.
    if (window.maximised) {
        FillWorkArea(window);
    }
}

// Caller holds mutex_. Returns to the rectangle that MaximiseByHand saved; a test that sets
// `maximised` directly has to set `restored` as well.
void FakeDesktop::Unmaximise(Window& window) {
    window.maximised = false;
    const Rect& back = window.restored;
    Place(window, back.left, back.top, back.right - back.left, back.bottom - back.top, 0);
}

// Caller holds mutex_. An unknown handle still becomes the foreground, without any window being
// raised, so the platform calls that must fail for a missing window check for it first.
void FakeDesktop::Activate(WindowHandle handle) {
    foreground_ = handle;
    if (const auto found = windows_.find(handle); found != windows_.end()) {
        found->second.z = ++topZ_;
    }
    for (auto& entry : windows_) {
        // Owned windows are raised after their owner and so end up above it. An owner of 0 means
        // none: without the second test, activating 0 would raise each window that has no owner.
        if (entry.second.owner == handle && handle != 0) {
            entry.second.z = ++topZ_;
        }
    }
}

// Caller holds mutex_. Takes the outer size of the window, and keeps the frame by taking it off
// the client area. The move is done before the sizing, which then works from the new top left
// corner.
void FakeDesktop::Place(Window& window, int x, int y, int width, int height, std::uint32_t flags) {
    if ((flags & os::SwpNoMove) == 0) {
        const int dx = x - window.rect.left;
        const int dy = y - window.rect.top;
        window.rect = Rect{x, y, window.rect.right + dx, window.rect.bottom + dy};
        window.clientOrigin = Point{window.clientOrigin.x + dx, window.clientOrigin.y + dy};
    }
    if ((flags & os::SwpNoSize) == 0) {
        const int frameWidth = (window.rect.right - window.rect.left) - window.clientSize.x;
        const int frameHeight = (window.rect.bottom - window.rect.top) - window.clientSize.y;
        // The minimum applies to the client area, and the window grows to match. With a frame of
        // 20 x 40 in total and a minimum of 400 x 300, asking for 320 x 240 gives a client area of
        // 400 x 300 in a window of 420 x 340.
        window.clientSize = Point{std::max(width - frameWidth, window.minimumClientSize.x),
                                  std::max(height - frameHeight, window.minimumClientSize.y)};
        window.rect.right = window.rect.left + window.clientSize.x + frameWidth;
        window.rect.bottom = window.rect.top + window.clientSize.y + frameHeight;
    }
}

// Puts a window in front as a fact of the scene: no call is logged, no scripted failure applies,
// and the handle may be 0 or unknown.
void FakeDesktop::SetForeground(WindowHandle window) {
    std::lock_guard<std::mutex> lock(mutex_);
    Activate(window);
}

WindowHandle FakeDesktop::Foreground() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return foreground_;
}

void FakeDesktop::SetKeyDown(int virtualKey, bool down) {
    std::lock_guard<std::mutex> lock(mutex_);
    keysDown_[virtualKey] = down;
}

void FakeDesktop::SetKeyToggled(int virtualKey, bool toggled) {
    std::lock_guard<std::mutex> lock(mutex_);
    keysToggled_[virtualKey] = toggled;
}

void FakeDesktop::SetCursor(Point point) {
    std::lock_guard<std::mutex> lock(mutex_);
    cursor_ = point;
}

Point FakeDesktop::Cursor() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return cursor_;
}

// Sets the clock without running the timer, which fires only in Elapse. The timer's due time does
// not move along.
void FakeDesktop::SetNow(std::uint32_t tickCount) {
    std::lock_guard<std::mutex> lock(mutex_);
    now_ = tickCount;
}

std::uint32_t FakeDesktop::Now() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return now_;
}

// Lets the clock advance at each GetTickCount, so that a loop polling the clock against a deadline
// ends although no real time passes in the fake.
void FakeDesktop::SetTickPerRead(std::uint32_t milliseconds) {
    std::lock_guard<std::mutex> lock(mutex_);
    tickPerRead_ = milliseconds;
}

// The step to which Sleep rounds up. It must not be 0, because Sleep divides by it.
void FakeDesktop::SetTimerTick(std::uint32_t milliseconds) {
    std::lock_guard<std::mutex> lock(mutex_);
    timerTick_ = milliseconds;
}

std::uint64_t FakeDesktop::SleptMilliseconds() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return slept_;
}

// A positive count is used up one failed call at a time, a negative one never runs out, and 0 ends
// the failures.
void FakeDesktop::FailSetForeground(int times) {
    std::lock_guard<std::mutex> lock(mutex_);
    setForegroundFailures_ = times;
}

// Armed for the next call of `operation`, given by its bare name such as "GetClientRect". Record
// fires it once and forgets it.
void FakeDesktop::RemoveWindowBefore(WindowHandle handle, std::string operation) {
    std::lock_guard<std::mutex> lock(mutex_);
    removals_.emplace(std::move(operation), handle);
}

void FakeDesktop::ChangeForegroundBefore(WindowHandle handle, std::string operation) {
    std::lock_guard<std::mutex> lock(mutex_);
    foregroundChanges_.emplace(std::move(operation), handle);
}

// Not used up: each later installation of this type fails as well, for the life of the desktop.
void FakeDesktop::FailHookInstall(int hookType) {
    std::lock_guard<std::mutex> lock(mutex_);
    failingHookTypes_.push_back(hookType);
}

void FakeDesktop::FailWinEventHook(std::uint32_t event) {
    std::lock_guard<std::mutex> lock(mutex_);
    failingWinEvents_.push_back(event);
}

// Works once per entry: arming the same operation twice makes its next two calls throw.
void FakeDesktop::ThrowBefore(std::string operation) {
    std::lock_guard<std::mutex> lock(mutex_);
    throwing_.push_back(std::move(operation));
}

// Decides about threads started from now on; those already queued stay queued until
// RunQueuedThreads.
void FakeDesktop::SetThreadMode(ThreadMode mode) {
    std::lock_guard<std::mutex> lock(mutex_);
    threadMode_ = mode;
}

// Runs the queued bodies in their order on the calling thread, each under a thread id of its own,
// and returns how many ran. The queue is looked at again after each body, so threads started by a
// body run in the same call.
std::size_t FakeDesktop::RunQueuedThreads() {
    std::size_t ran = 0;
    for (;;) {
        std::function<void()> body;
        ThreadId id = 0;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (queuedThreads_.empty()) {
                return ran;
            }
            body = std::move(queuedThreads_.front());
            queuedThreads_.pop_front();
            id = nextThread_++;
        }
        const ThreadId caller = t_currentThread;
        t_currentThread = id;
        // Runs without the lock, since the body makes platform calls that take it.
        body();
        t_currentThread = caller;
        ++ran;
    }
}

std::size_t FakeDesktop::QueuedThreads() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return queuedThreads_.size();
}

// Waits for real threads only, and without a time limit. Sleepers that are held have to be
// released first.
void FakeDesktop::WaitForThreads() {
    std::unique_lock<std::mutex> lock(realThreads_->mutex);
    realThreads_->finished.wait(lock, [this] { return realThreads_->running == 0; });
}

// Holds real threads at their next Sleep. Meanwhile the clock stands still for them: a held sleep
// adds no time, and GetTickCount stops stepping.
void FakeDesktop::HoldSleepers() {
    std::lock_guard<std::mutex> lock(mutex_);
    holdSleepers_ = true;
}

// True once at least `count` threads are parked in Sleep at the same time, false on timeout. The
// timeout is real time, not the virtual clock.
bool FakeDesktop::WaitForSleepers(std::size_t count, std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(mutex_);
    return sleepersChanged_.wait_for(lock, timeout, [&] { return heldSleepers_ >= count; });
}

void FakeDesktop::ReleaseSleepers() {
    std::lock_guard<std::mutex> lock(mutex_);
    // The flag has to change before the wake-up, as each sleeper tests it again. Calling
    // HoldSleepers right after this can catch threads that have not woken yet, and they stay
    // parked.
    holdSleepers_ = false;
    sleepersChanged_.notify_all();
}

// Sends a key as a device would. The record lives on this stack frame and hooks get its address as
// an integer, so a procedure must not keep it after returning.
bool FakeDesktop::SendKey(std::uintptr_t messageKind, std::uint32_t vkCode, std::uintptr_t extraInfo) {
    platform::KeyboardRecord record;
    record.vkCode = vkCode;
    record.extraInfo = extraInfo;
    record.time = Now();
    // The raw report carries the same time as the hook's record until SetRawInputSkew shifts it.
    const RawReport report{notice::RawKeyboard, kKeyboardDevice, record.time};
    return Deliver(os::HookKeyboardLowLevel, report, messageKind, reinterpret_cast<std::intptr_t>(&record));
}

bool FakeDesktop::SendMouse(std::uintptr_t messageKind, std::uint32_t mouseData) {
    platform::MouseRecord record;
    record.mouseData = mouseData;
    record.time = Now();
    const RawReport report{notice::RawMouse, kMouseDevice, record.time};
    return Deliver(os::HookMouseLowLevel, report, messageKind, reinterpret_cast<std::intptr_t>(&record));
}

// The record has the time that the sender claims, while the raw report has the clock's time and
// device 0, so a test can let the two disagree.
bool FakeDesktop::SendInjectedKey(std::uintptr_t messageKind, std::uint32_t vkCode, std::uint32_t time) {
    platform::KeyboardRecord record;
    record.vkCode = vkCode;
    record.flags = os::KeyboardInjected;
    record.time = time;
    const RawReport report{notice::RawKeyboard, 0, Now()};
    return Deliver(os::HookKeyboardLowLevel, report, messageKind, reinterpret_cast<std::intptr_t>(&record));
}

bool FakeDesktop::SendInjectedMouse(std::uintptr_t messageKind, std::uint32_t time) {
    platform::MouseRecord record;
    record.flags = os::MouseInjected;
    record.time = time;
    const RawReport report{notice::RawMouse, 0, Now()};
    return Deliver(os::HookMouseLowLevel, report, messageKind, reinterpret_cast<std::intptr_t>(&record));
}

void FakeDesktop::SetRawInputSkew(std::int32_t milliseconds) {
    std::lock_guard<std::mutex> lock(mutex_);
    rawInputSkew_ = milliseconds;
}

// Runs once, before the hook is taken off and without the lock, so input that the action sends
// still reaches that hook.
void FakeDesktop::RunBeforeNextUnhook(std::function<void()> action) {
    std::lock_guard<std::mutex> lock(mutex_);
    beforeNextUnhook_ = std::move(action);
}

// Runs once, after CallNextHookEx has noted the event and before the next hook of the chain gets
// it. The action may use the desktop freely.
void FakeDesktop::RunDuringNextPassOn(std::function<void()> action) {
    std::lock_guard<std::mutex> lock(mutex_);
    duringNextPassOn_ = std::move(action);
}

// Takes one input event to the hook chain first and then to the raw input procedure. The result
// says whether a hook got the event, not what the hook answered.
bool FakeDesktop::Deliver(int hookType, RawReport report, std::uintptr_t messageKind, std::intptr_t record) {
    bool withheld = false;
    platform::RawInputProcedure witness = nullptr;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const Window* front = Find(foreground_);
        // While a window of higher integrity is in front, the hooks do not get the event, but raw
        // input still does.
        withheld = front != nullptr && front->higherIntegrity;
        if (report.device != 0) {
            // The unsigned addition wraps, so a negative skew works too: -5 becomes 4294967291,
            // and adding it moves the time back by 5.
            report.time += static_cast<std::uint32_t>(rawInputSkew_);
        }
        witness = rawInput_;
        if (witness != nullptr && rawInputDelayed_) {
            // Kept for DelayRawInput(false). Without a registered procedure the report is dropped,
            // not stored.
            delayedRawInput_.push_back(report);
            witness = nullptr;
        }
    }
    // Checked outside the block above because HookInstalled takes the mutex itself.
    const bool hooked = !withheld && HookInstalled(hookType);
    if (hooked) {
        CallHook(hookType, 0, messageKind, record);
    }
    if (witness != nullptr) {
        witness(report.deviceType, report.device, report.time);
    }
    return hooked;
}

// Removes the hooks of a type without logging anything, as Windows does to a low-level hook that
// answers too slowly. The engine is left with a stale handle, for which UnhookWindowsHookEx
// returns false.
bool FakeDesktop::DropHook(int hookType) {
    std::lock_guard<std::mutex> lock(mutex_);
    bool dropped = false;
    for (auto it = hooks_.begin(); it != hooks_.end();) {
        if (it->second.type == hookType) {
            it = hooks_.erase(it);
            dropped = true;
        } else {
            ++it;
        }
    }
    return dropped;
}

void FakeDesktop::SendNotice(std::uint32_t message, std::uintptr_t code) {
    platform::SystemNoticeProcedure session = nullptr;
    platform::SystemNoticeProcedure power = nullptr;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        session = sessionNotices_;
        power = powerNotices_;
    }
    // Each of the two messages goes only to the procedure registered for its kind; another message
    // reaches neither.
    if (message == wm::WtsSessionChange && session != nullptr) {
        session(message, code);
    }
    if (message == wm::PowerBroadcast && power != nullptr) {
        power(message, code);
    }
}

// Turning the delay on only sets the flag. Turning it off delivers the stored reports in the order
// they arrived, to the procedure registered now, which need not be the one registered back then;
// with none registered they are lost.
void FakeDesktop::DelayRawInput(bool delayed) {
    std::vector<RawReport> batch;
    platform::RawInputProcedure witness = nullptr;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        rawInputDelayed_ = delayed;
        if (!delayed) {
            batch.swap(delayedRawInput_);
            witness = rawInput_;
        }
    }
    for (const RawReport& report : batch) {
        if (witness != nullptr) {
            witness(report.deviceType, report.device, report.time);
        }
    }
}

bool FakeDesktop::RawInputRegistered() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return rawInput_ != nullptr;
}

// Advances the clock and runs the timer at each due time on the way, the clock standing at that
// time. A period of 100 started at 0 and Elapse(250) give runs at 100 and 200, and the next one is
// due at 300.
void FakeDesktop::Elapse(std::uint32_t milliseconds) {
    std::unique_lock<std::mutex> lock(mutex_);
    const std::uint32_t end = now_ + milliseconds;
    // Wrapping tick counts compare by their difference.
    while (timer_ != nullptr && static_cast<std::int32_t>(end - timerDue_) >= 0) {
        now_ = timerDue_;
        // Moved on before the procedure runs, so that a due time set by the procedure through
        // SetTimer is not overwritten.
        timerDue_ += timerPeriod_;
        const platform::TimerProcedure procedure = timer_;
        lock.unlock();
        procedure();
        lock.lock();
    }
    // Time that the procedures slept counts within the interval: the clock ends exactly
    // `milliseconds` after it began.
    now_ = end;
}

// Input that the engine sends waits until a test calls this, and only then comes back through the
// hooks, marked as injected. The list is emptied first, so input sent during delivery waits for
// the next call.
std::size_t FakeDesktop::DeliverSentInput() {
    std::vector<platform::KeyboardInput> sent;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        sent.swap(sentInput_);
    }
    for (const platform::KeyboardInput& input : sent) {
        platform::KeyboardRecord record;
        // A low-level hook sees the left or right Alt key, not the general one that was sent.
        record.vkCode = input.virtualKey == vk::Menu ? vk::LMenu : input.virtualKey;
        record.flags = os::KeyboardInjected;
        // A time of 0 asks the system to stamp the event itself.
        record.time = input.time != 0 ? input.time : Now();
        record.extraInfo = input.extraInfo;
        const RawReport report{notice::RawKeyboard, 0, Now()};
        Deliver(os::HookKeyboardLowLevel, report,
                (input.flags & os::KeyEventKeyUp) != 0 ? wm::KeyUp : wm::KeyDown,
                reinterpret_cast<std::intptr_t>(&record));
    }
    return sent.size();
}

bool FakeDesktop::HookInstalled(int hookType) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::any_of(hooks_.begin(), hooks_.end(),
                       [&](const auto& entry) { return entry.second.type == hookType; });
}

// Caller holds mutex_. Finds the newest hook of a type that is older than `newerThan`, where 0
// starts at the top of the chain and a result of 0 means its end. With hooks 5 and 7 of one type,
// 0 gives 7, 7 gives 5, and 5 gives 0.
HookHandle FakeDesktop::NextHook(int hookType, HookHandle newerThan) const {
    // Handles grow with every installation: the chain runs from the highest handle down.
    for (auto it = hooks_.rbegin(); it != hooks_.rend(); ++it) {
        if (it->second.type == hookType && (newerThan == 0 || it->first < newerThan)) {
            return it->first;
        }
    }
    return 0;
}

// Enters the chain at its newest hook only. Older hooks run when that procedure passes the event
// on through CallNextHookEx.
std::intptr_t FakeDesktop::CallHook(int hookType, int code, std::uintptr_t messageKind,
                                    std::intptr_t record) {
    HookHandle hook = 0;
    platform::HookProcedure procedure = nullptr;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        hook = NextHook(hookType, 0);
        if (hook != 0) {
            procedure = hooks_.at(hook).procedure;
        }
    }
    if (procedure == nullptr) {
        throw std::logic_error("no hook of this type is installed");
    }
    // Saved because calls can nest: a procedure that causes another event on this thread must find
    // its own hook again afterwards.
    const HookHandle outerHook = t_runningHook;
    const int outerType = t_runningHookType;
    t_runningHook = hook;
    t_runningHookType = hookType;
    const std::intptr_t result = procedure(code, messageKind, record);
    t_runningHook = outerHook;
    t_runningHookType = outerType;
    return result;
}

// --- Observation -----------------------------------------------------------------------------

std::vector<std::string> FakeDesktop::Calls() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
}

std::vector<std::string> FakeDesktop::CallsTo(const std::vector<std::string>& operations) const {
    std::vector<std::string> selected;
    for (const std::string& call : Calls()) {
        // Cut at the parenthesis so that whole names are compared: asking for GetWindow must not
        // also select GetWindowRect.
        const std::string name = call.substr(0, call.find('('));
        if (std::find(operations.begin(), operations.end(), name) != operations.end()) {
            selected.push_back(call);
        }
    }
    return selected;
}

std::size_t FakeDesktop::CountCalls(const std::string& operation) const {
    return CallsTo({operation}).size();
}

// Matches a prefix of the logged text, so it can include the first arguments, which CountCalls
// cannot.
std::size_t FakeDesktop::CountCallsStartingWith(const std::string& text) const {
    const std::vector<std::string> calls = Calls();
    return static_cast<std::size_t>(std::count_if(
        calls.begin(), calls.end(), [&text](const std::string& call) { return call.rfind(text, 0) == 0; }));
}

void FakeDesktop::ClearCalls() {
    // Only the call log is emptied; the events noted by CallNextHookEx stay in passedOn_.
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.clear();
}

void FakeDesktop::SetLogging(bool enabled) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Turns off both the call log and the list of passed events. Scripted faults go on firing.
    logging_ = enabled;
}

std::vector<PassedEvent> FakeDesktop::PassedOn() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return passedOn_;
}

std::vector<MessageBox> FakeDesktop::MessageBoxes() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return messageBoxes_;
}

// --- Internals -------------------------------------------------------------------------------

void FakeDesktop::Record(const char* operation, std::initializer_list<std::int64_t> arguments) {
    // Caller holds mutex_. Each platform method gets here before its own work, so a window removed
    // now is already missing when the method looks it up. All removals armed for the operation
    // fire together.
    if (!removals_.empty()) {
        const auto range = removals_.equal_range(operation);
        for (auto it = range.first; it != range.second; ++it) {
            windows_.erase(it->second);
            if (foreground_ == it->second) {
                foreground_ = 0;
            }
        }
        removals_.erase(range.first, range.second);
    }
    // One foreground change is used up per call, so several armed for the same operation take
    // effect one call after another.
    if (const auto change = foregroundChanges_.find(operation); change != foregroundChanges_.end()) {
        Activate(change->second);
        foregroundChanges_.erase(change);
    }
    if (logging_) {
        calls_.push_back(Format(operation, arguments));
    }
    const auto thrower = std::find(throwing_.begin(), throwing_.end(), operation);
    // Thrown after the call was logged, so the failed call still shows in the log, while the
    // calling method has done none of its own work. CallNextHookEx is noexcept: a throw armed for
    // it ends the process.
    if (thrower != throwing_.end()) {
        throwing_.erase(thrower);
        throw std::bad_alloc();
    }
}

// Caller holds mutex_ and uses the pointer only as long as it does, since another thread may erase
// the window afterwards.
const Window* FakeDesktop::Find(WindowHandle handle) const {
    const auto found = windows_.find(handle);
    return found == windows_.end() ? nullptr : &found->second;
}

// --- The platform ----------------------------------------------------------------------------

bool FakeDesktop::EnumWindows(platform::EnumWindowsProc callback, std::intptr_t context) {
    std::vector<WindowHandle> handles;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        Record("EnumWindows");
        handles.reserve(windows_.size());  // one allocation, as a system's own list would cost
        // Like Windows, top of the Z order first: never the handle order the engine must produce.
        for (auto it = windows_.rbegin(); it != windows_.rend(); ++it) {
            handles.push_back(it->first);
        }
        // The reversed list is split in the middle, so the order is neither rising nor falling:
        // 0x10, 0x20, 0x30, 0x99 come out as 0x20, 0x10, 0x99, 0x30.
        std::rotate(handles.begin(), handles.begin() + static_cast<std::ptrdiff_t>(handles.size() / 2),
                    handles.end());
    }
    // Walks a snapshot: a window may disappear between the listing and its callback, so the
    // callback has to cope with a dead handle. Returning false ends the walk.
    for (WindowHandle handle : handles) {
        if (!callback(handle, context)) {
            break;
        }
    }
    return true;
}

int FakeDesktop::GetClassNameA(WindowHandle window, char* buffer, int bufferSize) {
    std::lock_guard<std::mutex> lock(mutex_);
    Record("GetClassNameA", {Arg(window)});
    const Window* found = Find(window);
    if (found == nullptr || bufferSize <= 0) {
        return 0;
    }
    // A name that is too long is cut to leave room for the terminator: "GxWindowClass" in a buffer
    // of 8 becomes "GxWindo", and the result is 7.
    const std::size_t length = std::min(found->className.size(), static_cast<std::size_t>(bufferSize - 1));
    std::memcpy(buffer, found->className.data(), length);
    buffer[length] = '\0';
    return static_cast<int>(length);
}

bool FakeDesktop::IsIconic(WindowHandle window) {
    std::lock_guard<std::mutex> lock(mutex_);
    Record("IsIconic", {Arg(window)});
    const Window* found = Find(window);
    return found != nullptr && found->minimised;
}

bool FakeDesktop::IsZoomed(WindowHandle window) {
    std::lock_guard<std::mutex> lock(mutex_);
    Record("IsZoomed", {Arg(window)});
    const Window* found = Find(window);
    return found != nullptr && found->maximised;
}

bool FakeDesktop::IsWindowVisible(WindowHandle window) {
    std::lock_guard<std::mutex> lock(mutex_);
    Record("IsWindowVisible", {Arg(window)});
    const Window* found = Find(window);
    return found != nullptr && found->visible;
}

WindowHandle FakeDesktop::GetWindow(WindowHandle window, std::uint32_t command) {
    std::lock_guard<std::mutex> lock(mutex_);
    Record("GetWindow", {Arg(window), command});
    const Window* found = Find(window);
    if (found == nullptr) {
        return 0;
    }
    if (command == os::GetWindowPrevious) {
        const Window* above = nullptr;
        for (const auto& entry : windows_) {
            // The next window up is the lowest of those above this one. The topmost window has
            // none, which gives 0.
            if (entry.second.z > found->z && (above == nullptr || entry.second.z < above->z)) {
                above = &entry.second;
            }
        }
        return above == nullptr ? 0 : above->handle;
    }
    return command == os::GetWindowOwner ? found->owner : 0;
}

std::intptr_t FakeDesktop::GetWindowLongPtrA(WindowHandle window, int index) {
    std::lock_guard<std::mutex> lock(mutex_);
    Record("GetWindowLongPtrA", {Arg(window), index});
    const Window* found = Find(window);
    // Other indexes read as 0, the owner's included; the owner is read through GetWindow.
    return found != nullptr && index == os::WindowLongExStyle ? found->exStyle : 0;
}

bool FakeDesktop::IsWindow(WindowHandle window) {
    std::lock_guard<std::mutex> lock(mutex_);
    Record("IsWindow", {Arg(window)});
    return Find(window) != nullptr;
}

WindowHandle FakeDesktop::GetForegroundWindow() {
    std::lock_guard<std::mutex> lock(mutex_);
    Record("GetForegroundWindow");
    return foreground_;
}

bool FakeDesktop::AllowSetForegroundWindow(platform::ProcessId process) {
    std::lock_guard<std::mutex> lock(mutex_);
    Record("AllowSetForegroundWindow", {process});
    return true;
}

bool FakeDesktop::SetForegroundWindow(WindowHandle window) {
    std::lock_guard<std::mutex> lock(mutex_);
    Record("SetForegroundWindow", {Arg(window)});
    // A missing window fails before the scripted failures are looked at, so it uses none of them
    // up.
    if (Find(window) == nullptr) {
        return false;
    }
    if (setForegroundFailures_ != 0) {
        if (setForegroundFailures_ > 0) {
            --setForegroundFailures_;
        }
        return false;
    }
    Activate(window);
    return true;
}

// Not subject to FailSetForeground, and it restores a minimised window, which SetForegroundWindow
// does not do here.
void FakeDesktop::SwitchToThisWindow(WindowHandle window, bool altTab) {
    std::lock_guard<std::mutex> lock(mutex_);
    Record("SwitchToThisWindow", {Arg(window), altTab});
    if (const auto found = windows_.find(window); found != windows_.end()) {
        if (found->second.minimised) {
            Unminimise(found->second);
        }
        Activate(window);
    }
}

bool FakeDesktop::BringWindowToTop(WindowHandle window) {
    std::lock_guard<std::mutex> lock(mutex_);
    Record("BringWindowToTop", {Arg(window)});
    if (Find(window) == nullptr) {
        return false;
    }
    // Brings the window to the foreground as well as to the top, whatever FailSetForeground says.
    Activate(window);
    return true;
}

bool FakeDesktop::ShowWindow(WindowHandle window, int command) {
    std::lock_guard<std::mutex> lock(mutex_);
    Record("ShowWindow", {Arg(window), command});
    const auto found = windows_.find(window);
    if (found == windows_.end()) {
        return false;
    }
    Window& shown = found->second;
    // Such a window accepts the request and stays maximised; LandRestorations does the work later.
    // A minimised one takes the ordinary path below, as it first has to come back from being
    // minimised.
    if (shown.restoresLater && shown.maximised && !shown.minimised &&
        (command == os::ShowCommandRestore || command == os::ShowCommandShowNoActivate)) {
        shown.restorationAsked = true;
        return true;
    }
    // One step at a time: a window both minimised and maximised comes back maximised at the first
    // call, and only a second one gives it its smaller size.
    if (command == os::ShowCommandRestore) {
        // A minimised window comes back as it was, a maximised one to its size before.
        if (shown.minimised) {
            Unminimise(shown);
        } else if (shown.maximised) {
            Unmaximise(shown);
        }
    } else if (command == os::ShowCommandShowNoActivate) {
        // Back to its size before, minimised or maximised.
        shown.minimised = false;
        if (shown.maximised) {
            Unmaximise(shown);
        }
    }
    return true;
}

bool FakeDesktop::SetWindowPos(WindowHandle window, WindowHandle insertAfter, int x, int y, int width,
                               int height, std::uint32_t flags) {
    std::lock_guard<std::mutex> lock(mutex_);
    Record("SetWindowPos", {Arg(window), Arg(insertAfter), x, y, width, height, flags});
    const auto found = windows_.find(window);
    if (found == windows_.end()) {
        // The console's window is not in windows_. Moving it succeeds while a console is open and
        // changes nothing.
        return window != 0 && window == console_;
    }
    Window& placed = found->second;
    // Reports success although neither place nor Z order changes, so the caller learns of it only
    // by reading the rectangle back.
    if (placed.refusesMoves) {
        return true;
    }
    // Only noted until the restoration lands. A later move replaces an earlier one, and the flags
    // and the Z order are ignored.
    if (placed.restorationAsked) {
        placed.moveAfterRestoration = Rect{x, y, x + width, y + height};  // no frame, maximised
        return true;
    }
    Place(placed, x, y, width, height, flags);
    if ((flags & os::SwpNoZOrder) == 0) {
        // Just below `insertAfter`: halfway to the next window down.
        const Window* above = Find(insertAfter);
        if (insertAfter == os::WindowTop || above == nullptr) {
            placed.z = ++topZ_;
        } else {
            // Starts one below `above` and rises to the nearest window under it. With `above` at 5
            // and others at 4.5 and 3, the new place is 4.75. The window being moved is skipped,
            // as its old place is about to be given up.
            double below = above->z - 1;
            for (const auto& entry : windows_) {
                if (entry.second.z < above->z && entry.second.z > below && entry.first != window) {
                    below = entry.second.z;
                }
            }
            placed.z = (above->z + below) / 2;
        }
    }
    return true;
}

bool FakeDesktop::GetClientRect(WindowHandle window, Rect& rect) {
    std::lock_guard<std::mutex> lock(mutex_);
    Record("GetClientRect", {Arg(window)});
    const Window* found = Find(window);
    if (found == nullptr) {
        return false;
    }
    // A minimised window has an empty client area, so callers that divide by its size have to
    // expect 0.
    rect = found->minimised ? Rect{} : Rect{0, 0, found->clientSize.x, found->clientSize.y};
    return true;
}

bool FakeDesktop::GetWindowRect(WindowHandle window, Rect& rect) {
    std::lock_guard<std::mutex> lock(mutex_);
    Record("GetWindowRect", {Arg(window)});
    const Window* found = Find(window);
    if (found == nullptr) {
        return false;
    }
    // Windows parks a minimised window off every screen, with the size of its caption.
    rect = found->minimised ? Rect{-32000, -32000, -31840, -31972} : found->rect;
    return true;
}

bool FakeDesktop::GetWindowPlace(WindowHandle window, Rect& rect) {
    std::lock_guard<std::mutex> lock(mutex_);
    Record("GetWindowPlace", {Arg(window)});
    const Window* found = Find(window);
    if (found == nullptr) {
        return false;
    }
    // The stored rectangle even while the window is minimised, where GetWindowRect gives the
    // parking place instead.
    rect = found->rect;
    return true;
}

bool FakeDesktop::ScreenToClient(WindowHandle window, Point& point) {
    std::lock_guard<std::mutex> lock(mutex_);
    Record("ScreenToClient", {Arg(window), point.x, point.y});
    const Window* found = Find(window);
    if (found == nullptr) {
        return false;
    }
    // With the client area starting at (10, 30), the screen point (510, 430) becomes (500, 400).
    point.x -= found->clientOrigin.x;
    point.y -= found->clientOrigin.y;
    return true;
}

bool FakeDesktop::ClientToScreen(WindowHandle window, Point& point) {
    std::lock_guard<std::mutex> lock(mutex_);
    Record("ClientToScreen", {Arg(window), point.x, point.y});
    const Window* found = Find(window);
    if (found == nullptr) {
        return false;
    }
    // A minimised window's client area is parked off screen too, so its points land near (-32000,
    // -32000) and not where the window will come back.
    const Point origin = found->minimised ? Point{-32000, -32000} : found->clientOrigin;
    point.x += origin.x;
    point.y += origin.y;
    return true;
}

MonitorHandle FakeDesktop::MonitorFromWindow(WindowHandle window, std::uint32_t flags) {
    std::lock_guard<std::mutex> lock(mutex_);
    Record("MonitorFromWindow", {Arg(window), flags});
    const Window* found = Find(window);
    if (found != nullptr && monitors_.count(found->monitor) != 0) {
        return found->monitor;
    }
    // Reached for a missing window or an unlisted monitor. Only the flag for the primary monitor
    // gives a fallback; with other flags the answer is 0.
    return flags == os::MonitorDefaultToPrimary ? Window::kPrimaryMonitor : 0;
}

bool FakeDesktop::EnumDisplayMonitors(platform::EnumMonitorsProc callback, std::intptr_t context) {
    std::vector<MonitorHandle> monitors;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        Record("EnumDisplayMonitors");
        for (const auto& entry : monitors_) {
            monitors.push_back(entry.first);
        }
    }
    for (const MonitorHandle monitor : monitors) {
        if (!callback(monitor, context)) {
            break;
        }
    }
    return true;
}

bool FakeDesktop::GetMonitorInfoA(MonitorHandle monitor, platform::MonitorInfo& info) {
    std::lock_guard<std::mutex> lock(mutex_);
    Record("GetMonitorInfoA", {Arg(monitor), info.size});
    const auto found = monitors_.find(monitor);
    // The caller has to fill in the size field before the call, as Windows demands; otherwise the
    // call fails and `info` is left as it was.
    if (found == monitors_.end() || info.size != 40) {
        return false;
    }
    info.monitor = found->second.bounds;
    info.work = found->second.work;
    return true;
}

bool FakeDesktop::GetCursorPos(Point& point) {
    std::lock_guard<std::mutex> lock(mutex_);
    Record("GetCursorPos");
    point = cursor_;
    return true;
}

bool FakeDesktop::SetCursorPos(int x, int y) {
    std::lock_guard<std::mutex> lock(mutex_);
    Record("SetCursorPos", {x, y});
    cursor_ = {x, y};
    return true;
}

std::int16_t FakeDesktop::GetKeyState(int virtualKey) {
    std::lock_guard<std::mutex> lock(mutex_);
    Record("GetKeyState", {virtualKey});
    const auto down = keysDown_.find(virtualKey);
    const auto toggled = keysToggled_.find(virtualKey);
    // A key that is held sets the top bit and so makes the result negative; the toggle state is
    // the lowest bit. Held and toggled together give -32767.
    const int downBits = down != keysDown_.end() && down->second ? -0x8000 : 0;
    const int toggledBit = toggled != keysToggled_.end() && toggled->second ? 1 : 0;
    return static_cast<std::int16_t>(downBits | toggledBit);
}

std::uint32_t FakeDesktop::SendInput(const platform::KeyboardInput& input) {
    std::lock_guard<std::mutex> lock(mutex_);
    Record("SendInput", {input.virtualKey, input.scanCode, input.flags, input.time, Arg(input.extraInfo)});
    // Nothing reaches the hooks yet: the input waits for DeliverSentInput, which lets a test
    // choose the moment.
    sentInput_.push_back(input);
    return 1;
}

HookHandle FakeDesktop::SetWindowsHookExA(int hookType, platform::HookProcedure procedure) {
    std::lock_guard<std::mutex> lock(mutex_);
    Record("SetWindowsHookExA", {hookType});
    if (std::find(failingHookTypes_.begin(), failingHookTypes_.end(), hookType) != failingHookTypes_.end()) {
        return 0;
    }
    // Handles have to grow with each installation, since NextHook takes the order of the chain
    // from them.
    const HookHandle hook = nextHook_++;
    hooks_[hook] = Hook{hookType, procedure};
    return hook;
}

bool FakeDesktop::UnhookWindowsHookEx(HookHandle hook) {
    std::function<void()> before;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Taken out under the lock, which makes it run once, and called without it, so that the
        // action can send input or call the platform.
        before.swap(beforeNextUnhook_);
    }
    if (before) {
        before();
    }
    std::lock_guard<std::mutex> lock(mutex_);
    Record("UnhookWindowsHookEx", {Arg(hook)});
    // False when the hook is gone already, for instance after DropHook.
    return hooks_.erase(hook) != 0;
}

std::intptr_t FakeDesktop::CallNextHookEx(HookHandle hook, int code, std::uintptr_t messageKind,
                                          std::intptr_t record) noexcept {
    HookHandle next = 0;
    platform::HookProcedure procedure = nullptr;
    std::function<void()> during;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        during.swap(duringNextPassOn_);
        Record("CallNextHookEx", {Arg(hook), code, static_cast<std::int64_t>(messageKind)});
        const auto found = hooks_.find(hook);
        // The handle is used only to name the type in the notes below; which hook comes next
        // depends on the one running on this thread.
        const int type = found != hooks_.end() ? found->second.type : t_runningHookType;
        std::uint32_t value = 0;
        // With a negative code a hook must not look at the record, so it is not read here either
        // and the value stays 0.
        if (code >= 0 && type == os::HookKeyboardLowLevel) {
            value = reinterpret_cast<const platform::KeyboardRecord*>(record)->vkCode;
        } else if (code >= 0 && type == os::HookMouseLowLevel) {
            value = reinterpret_cast<const platform::MouseRecord*>(record)->mouseData;
        }
        if (logging_) {
            passedOn_.push_back(PassedEvent{type, code, messageKind, value});
        }
        // Outside a running hook procedure there is no chain to go on with, and the call returns
        // 0.
        if (t_runningHook != 0) {
            next = NextHook(t_runningHookType, t_runningHook);
            procedure = next != 0 ? hooks_.at(next).procedure : nullptr;
        }
    }
    if (during) {
        during();
    }
    if (procedure == nullptr) {
        return 0;
    }
    // The next hook of the chain runs before this call returns, on this same thread.
    const HookHandle caller = t_runningHook;
    // Moved along the chain so that the next procedure, when it passes the event on, goes to the
    // hook after itself and not back to itself. The type needs no change, as a chain has only one.
    t_runningHook = next;
    const std::intptr_t result = procedure(code, messageKind, record);
    t_runningHook = caller;
    return result;
}

bool FakeDesktop::RegisterRawInputDevices(platform::RawInputProcedure procedure) {
    std::lock_guard<std::mutex> lock(mutex_);
    Record("RegisterRawInputDevices", {procedure != nullptr});
    // A null procedure ends the registration. The two notice registrations below work the same
    // way.
    rawInput_ = procedure;
    return true;
}

bool FakeDesktop::WTSRegisterSessionNotification(platform::SystemNoticeProcedure procedure) {
    std::lock_guard<std::mutex> lock(mutex_);
    Record("WTSRegisterSessionNotification", {procedure != nullptr});
    sessionNotices_ = procedure;
    return true;
}

bool FakeDesktop::RegisterPowerSettingNotification(platform::SystemNoticeProcedure procedure) {
    std::lock_guard<std::mutex> lock(mutex_);
    Record("RegisterPowerSettingNotification", {procedure != nullptr});
    powerNotices_ = procedure;
    return true;
}

bool FakeDesktop::SetTimer(std::uint32_t milliseconds, platform::TimerProcedure procedure) {
    std::lock_guard<std::mutex> lock(mutex_);
    Record("SetTimer", {milliseconds, procedure != nullptr});
    // There is one timer, and each call replaces it. A period of 0 has to stop it: Elapse would
    // otherwise never get past a due time that does not advance.
    timer_ = milliseconds == 0 ? nullptr : procedure;
    timerPeriod_ = milliseconds;
    timerDue_ = now_ + milliseconds;
    return true;
}

HookHandle FakeDesktop::SetWinEventHook(std::uint32_t eventMin, std::uint32_t eventMax,
                                        platform::WinEventProcedure procedure) {
    std::lock_guard<std::mutex> lock(mutex_);
    Record("SetWinEventHook", {eventMin, eventMax});
    // One failing event inside the range is enough to refuse the whole hook.
    const bool failing =
        std::any_of(failingWinEvents_.begin(), failingWinEvents_.end(),
                    [&](std::uint32_t event) { return eventMin <= event && event <= eventMax; });
    if (procedure == nullptr || eventMin > eventMax || failing) {
        return 0;
    }
    const HookHandle hook = nextHook_++;
    winEventHooks_[hook] = WinEventHook{eventMin, eventMax, procedure};
    return hook;
}

bool FakeDesktop::UnhookWinEvent(HookHandle hook) {
    std::lock_guard<std::mutex> lock(mutex_);
    Record("UnhookWinEvent", {Arg(hook)});
    return winEventHooks_.erase(hook) == 1;
}

void FakeDesktop::SendWinEvent(std::uint32_t event, WindowHandle window, std::int32_t object,
                               std::int32_t child) {
    // The procedures are copied first, so one that is unhooked by an earlier procedure in the same
    // round still gets this event.
    std::vector<platform::WinEventProcedure> procedures;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const auto& entry : winEventHooks_) {
            if (entry.second.eventMin <= event && event <= entry.second.eventMax) {
                procedures.push_back(entry.second.procedure);
            }
        }
    }
    for (platform::WinEventProcedure procedure : procedures) {
        procedure(event, window, object, child);
    }
}

void FakeDesktop::SendWindowChange(WindowHandle window) {
    SendWinEvent(winevent::ObjectLocationChange, window, winevent::ObjectIdWindow, winevent::ChildIdSelf);
}

std::size_t FakeDesktop::WinEventHooks() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return winEventHooks_.size();
}

bool FakeDesktop::IsWindowCloaked(WindowHandle window) {
    std::lock_guard<std::mutex> lock(mutex_);
    Record("IsWindowCloaked", {Arg(window)});
    const Window* found = Find(window);
    return found != nullptr && found->cloaked;
}

bool FakeDesktop::SetWindowLongPtrA(WindowHandle window, int index, std::intptr_t value) {
    std::lock_guard<std::mutex> lock(mutex_);
    Record("SetWindowLongPtrA", {Arg(window), index, value});
    const auto found = windows_.find(window);
    // Only the owner and the extended style can be written; another index fails, as a missing
    // window does.
    if (found == windows_.end() || (index != os::WindowLongOwner && index != os::WindowLongExStyle)) {
        return false;
    }
    if (index == os::WindowLongOwner) {
        found->second.owner = static_cast<WindowHandle>(value);
    } else {
        found->second.exStyle = value;
    }
    return true;
}

bool FakeDesktop::RunsWithHigherIntegrity(WindowHandle window) {
    std::lock_guard<std::mutex> lock(mutex_);
    Record("RunsWithHigherIntegrity", {Arg(window)});
    const Window* found = Find(window);
    return found != nullptr && found->higherIntegrity;
}

// Makes CreateMutexA report the name as existing already, as if another process held it.
void FakeDesktop::HoldMutexElsewhere(std::string name) {
    std::lock_guard<std::mutex> lock(mutex_);
    heldMutexes_.push_back(std::move(name));
}

void FakeDesktop::FailMutexes() {
    std::lock_guard<std::mutex> lock(mutex_);
    mutexesFail_ = true;
}

bool FakeDesktop::CreateMutexA(const char* name, bool& alreadyExists) {
    std::lock_guard<std::mutex> lock(mutex_);
    Record("CreateMutexA");
    if (mutexesFail_) {
        alreadyExists = false;
        return false;
    }
    alreadyExists = std::find(heldMutexes_.begin(), heldMutexes_.end(), name) != heldMutexes_.end();
    // The name stays taken, so a second call with it on the same desktop reports that it exists.
    if (!alreadyExists) {
        heldMutexes_.emplace_back(name);
    }
    return true;
}

bool FakeDesktop::SetPropA(WindowHandle window, const char* name) {
    std::lock_guard<std::mutex> lock(mutex_);
    Record("SetPropA", {Arg(window)});
    const auto found = windows_.find(window);
    // insert returns the place of the element whether it is new or was there before, so setting a
    // mark twice succeeds both times.
    return found != windows_.end() && found->second.marks.insert(name).first != found->second.marks.end();
}

bool FakeDesktop::GetPropA(WindowHandle window, const char* name) {
    std::lock_guard<std::mutex> lock(mutex_);
    Record("GetPropA", {Arg(window)});
    const Window* found = Find(window);
    return found != nullptr && found->marks.count(name) != 0;
}

int FakeDesktop::MessageBoxA(WindowHandle owner, const char* text, const char* caption, std::uint32_t style) {
    std::lock_guard<std::mutex> lock(mutex_);
    Record("MessageBoxA", {Arg(owner), style});
    // Does not block as a real box would; the text is kept for MessageBoxes to return.
    messageBoxes_.push_back(MessageBox{text, caption, style});
    return 1;  // IDOK
}

bool FakeDesktop::AllocConsole() {
    std::lock_guard<std::mutex> lock(mutex_);
    Record("AllocConsole");
    // A process has one console at most, so a second allocation fails until FreeConsole is called.
    if (console_ != 0) {
        return false;
    }
    console_ = kConsoleWindow;
    return true;
}

WindowHandle FakeDesktop::GetConsoleWindow() {
    std::lock_guard<std::mutex> lock(mutex_);
    Record("GetConsoleWindow");
    return console_;
}

bool FakeDesktop::FreeConsole() {
    std::lock_guard<std::mutex> lock(mutex_);
    Record("FreeConsole");
    const bool had = console_ != 0;
    console_ = 0;
    return had;
}

platform::ProcessId FakeDesktop::GetCurrentProcessId() {
    std::lock_guard<std::mutex> lock(mutex_);
    Record("GetCurrentProcessId");
    return kProcess;
}

ThreadId FakeDesktop::GetCurrentThreadId() {
    std::lock_guard<std::mutex> lock(mutex_);
    Record("GetCurrentThreadId");
    return t_currentThread;
}

ThreadId FakeDesktop::GetWindowThreadProcessId(WindowHandle window) {
    std::lock_guard<std::mutex> lock(mutex_);
    Record("GetWindowThreadProcessId", {Arg(window)});
    const Window* found = Find(window);
    return found == nullptr ? 0 : found->thread;
}

platform::ProcessId FakeDesktop::GetWindowProcessId(WindowHandle window) {
    std::lock_guard<std::mutex> lock(mutex_);
    Record("GetWindowProcessId", {Arg(window)});
    const Window* found = Find(window);
    return found == nullptr ? 0 : found->process;
}

// A process's start time is its id: no two processes of any desktop share one.
bool FakeDesktop::GetProcessTimes(platform::ProcessId process, std::uint64_t& creationTime) {
    std::lock_guard<std::mutex> lock(mutex_);
    Record("GetProcessTimes", {process});
    if (processes_.count(process) == 0) {
        return false;
    }
    creationTime = process;
    return true;
}

int FakeDesktop::QueryFullProcessImageNameUtf8(platform::ProcessId process, char* buffer, int bufferSize) {
    std::lock_guard<std::mutex> lock(mutex_);
    Record("QueryFullProcessImageNameUtf8", {process});
    const auto found = processes_.find(process);
    // The path comes whole or not at all: one of 10 characters needs a buffer of at least 11, for
    // the terminator.
    if (found == processes_.end() || found->second.empty() ||
        found->second.size() >= static_cast<std::size_t>(bufferSize)) {
        return 0;
    }
    std::memcpy(buffer, found->second.c_str(), found->second.size() + 1);
    return static_cast<int>(found->second.size());
}

// Has no effect but the log entry, from which a test can check that each attachment is undone.
bool FakeDesktop::AttachThreadInput(ThreadId thread, ThreadId attachTo, bool attach) {
    std::lock_guard<std::mutex> lock(mutex_);
    Record("AttachThreadInput", {thread, attachTo, attach});
    return true;
}

std::uint32_t FakeDesktop::GetTickCount() {
    std::lock_guard<std::mutex> lock(mutex_);
    Record("GetTickCount");
    // The caller gets the time before the step, so the first read after SetNow returns exactly the
    // time that was set.
    const std::uint32_t now = now_;
    if (!holdSleepers_) {
        now_ += tickPerRead_;
    }
    return now;
}

void FakeDesktop::Sleep(std::uint32_t milliseconds) {
    std::unique_lock<std::mutex> lock(mutex_);
    Record("Sleep", {milliseconds});
    // Only real threads are held: queued ones run on the test's own thread.
    if (holdSleepers_ && t_isRealThread) {
        // Counted and announced before waiting, so that WaitForSleepers sees the arrival. The wait
        // gives up the mutex, which lets other threads reach this point too.
        ++heldSleepers_;
        sleepersChanged_.notify_all();
        sleepersChanged_.wait(lock, [this] { return !holdSleepers_; });
        --heldSleepers_;
    } else {
        // Rounded up to whole ticks: 50 ms with a tick of 16 takes 4 ticks, 64 ms. A sleep of 0
        // adds nothing.
        const std::uint32_t ticks = (milliseconds + timerTick_ - 1) / timerTick_;
        now_ += ticks * timerTick_;
        slept_ += ticks * timerTick_;
    }
}

bool FakeDesktop::SwitchToThread() {
    std::lock_guard<std::mutex> lock(mutex_);
    Record("SwitchToThread");
    return false;  // no other thread of the fake is ready to run
}

bool FakeDesktop::StartThread(std::function<void()> body) {
    std::lock_guard<std::mutex> lock(mutex_);
    Record("StartThread");
    // A refused thread drops its body. A queued one gets its id only when it runs; a real one gets
    // it below, before it starts.
    switch (threadMode_) {
        case ThreadMode::Fail:
            return false;
        case ThreadMode::Queued:
            queuedThreads_.push_back(std::move(body));
            return true;
        case ThreadMode::Real:
            break;
    }
    const ThreadId id = nextThread_++;
    std::shared_ptr<RealThreads> threads = realThreads_;
    {
        std::lock_guard<std::mutex> count(threads->mutex);
        // Counted before the thread exists, so that WaitForThreads cannot find 0 between the start
        // and the thread's first step.
        ++threads->running;
    }
    // Captures the shared block and not the desktop. The thread is detached, so the process can
    // exit while it still runs.
    std::thread([threads, id, body = std::move(body)] {
        t_currentThread = id;
        t_isRealThread = true;
        body();
        std::lock_guard<std::mutex> count(threads->mutex);
        // Last of all, after the body has returned: from here on the thread needs only the shared
        // block, and the desktop may be destroyed.
        --threads->running;
        threads->finished.notify_all();
    }).detach();
    return true;
}

}  // namespace fake
