#pragma once

// The real Win32 seam with what a test of the engine needs on top: hook installations that fail on
// demand, message boxes recorded instead of shown, the test's own input events as the hook
// procedures pass them on, and a count of the switch threads that have run to their end.
//
// Threading model: hooks and message boxes are used on the GUI thread only, so their records are
// plain; switch threads are counted atomically.

#include <atomic>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/win32/win32_platform.h"

struct ShownMessageBox {
    platform::WindowHandle owner;
    std::string text;
    std::string caption;
    std::uint32_t style;

    friend bool operator==(const ShownMessageBox& a, const ShownMessageBox& b) {
        return a.owner == b.owner && a.text == b.text && a.caption == b.caption && a.style == b.style;
    }
};

// One injected event as a hook procedure handed it to the next hook.
struct PassedOnEvent {
    int hookType;
    std::uintptr_t messageKind;
    // The key's virtual-key code, or the high word of the mouse record's mouseData.
    std::uint32_t code;

    friend bool operator==(const PassedOnEvent& a, const PassedOnEvent& b) {
        return a.hookType == b.hookType && a.messageKind == b.messageKind && a.code == b.code;
    }
};

class RecordingPlatform final : public platform::Platform {
public:
    void FailHookInstallation(int hookType) { failingHookTypes_.insert(hookType); }

    const std::vector<ShownMessageBox>& messageBoxes() const { return messageBoxes_; }
    const std::vector<PassedOnEvent>& passedOn() const { return passedOn_; }
    // Each hook handle given to UnhookWindowsHookEx, with the system's answer.
    const std::vector<std::pair<platform::HookHandle, bool>>& unhooked() const { return unhooked_; }
    // The hook of this type installed last (0: none).
    platform::HookHandle installedHook(int hookType) const;
    int switchThreadsStarted() const { return threadsStarted_.load(); }
    int switchThreadsFinished() const { return threadsFinished_.load(); }
    // Forgets the records and the failures asked for; the thread counts go on.
    void Reset();

    bool EnumWindows(platform::EnumWindowsProc callback, std::intptr_t context) override;
    int GetClassNameA(platform::WindowHandle window, char* buffer, int bufferSize) override;
    bool IsWindow(platform::WindowHandle window) override;
    bool IsIconic(platform::WindowHandle window) override;
    bool IsZoomed(platform::WindowHandle window) override;
    bool IsWindowVisible(platform::WindowHandle window) override;
    platform::WindowHandle GetWindow(platform::WindowHandle window, std::uint32_t command) override;
    std::intptr_t GetWindowLongPtrA(platform::WindowHandle window, int index) override;
    platform::WindowHandle GetForegroundWindow() override;
    bool AllowSetForegroundWindow(platform::ProcessId process) override;
    bool SetForegroundWindow(platform::WindowHandle window) override;
    void SwitchToThisWindow(platform::WindowHandle window, bool altTab) override;
    bool BringWindowToTop(platform::WindowHandle window) override;
    bool ShowWindow(platform::WindowHandle window, int command) override;
    bool SetWindowPos(platform::WindowHandle window, platform::WindowHandle insertAfter, int x, int y,
                      int width, int height, std::uint32_t flags) override;

    bool GetWindowRect(platform::WindowHandle window, platform::Rect& rect) override;
    bool GetWindowPlace(platform::WindowHandle window, platform::Rect& rect) override;
    bool GetClientRect(platform::WindowHandle window, platform::Rect& rect) override;
    bool ScreenToClient(platform::WindowHandle window, platform::Point& point) override;
    bool ClientToScreen(platform::WindowHandle window, platform::Point& point) override;
    platform::MonitorHandle MonitorFromWindow(platform::WindowHandle window, std::uint32_t flags) override;
    bool EnumDisplayMonitors(platform::EnumMonitorsProc callback, std::intptr_t context) override;
    bool GetMonitorInfoA(platform::MonitorHandle monitor, platform::MonitorInfo& info) override;
    bool GetCursorPos(platform::Point& point) override;
    bool SetCursorPos(int x, int y) override;

    std::int16_t GetKeyState(int virtualKey) override;
    std::uint32_t SendInput(const platform::KeyboardInput& input) override;

    platform::HookHandle SetWindowsHookExA(int hookType, platform::HookProcedure procedure) override;
    bool UnhookWindowsHookEx(platform::HookHandle hook) override;
    std::intptr_t CallNextHookEx(platform::HookHandle hook, int code, std::uintptr_t messageKind,
                                 std::intptr_t record) noexcept override;
    int MessageBoxA(platform::WindowHandle owner, const char* text, const char* caption,
                    std::uint32_t style) override;
    bool RegisterRawInputDevices(platform::RawInputProcedure procedure) override;
    bool WTSRegisterSessionNotification(platform::SystemNoticeProcedure procedure) override;
    bool RegisterPowerSettingNotification(platform::SystemNoticeProcedure procedure) override;
    bool SetTimer(std::uint32_t milliseconds, platform::TimerProcedure procedure) override;
    platform::HookHandle SetWinEventHook(std::uint32_t eventMin, std::uint32_t eventMax,
                                         platform::WinEventProcedure procedure) override;
    bool UnhookWinEvent(platform::HookHandle hook) override;
    bool RunsWithHigherIntegrity(platform::WindowHandle window) override;
    bool IsWindowCloaked(platform::WindowHandle window) override;
    bool SetWindowLongPtrA(platform::WindowHandle window, int index, std::intptr_t value) override;

    bool AllocConsole() override;
    platform::WindowHandle GetConsoleWindow() override;
    bool FreeConsole() override;

    platform::ProcessId GetCurrentProcessId() override;
    platform::ThreadId GetCurrentThreadId() override;
    platform::ThreadId GetWindowThreadProcessId(platform::WindowHandle window) override;
    platform::ProcessId GetWindowProcessId(platform::WindowHandle window) override;
    int QueryFullProcessImageNameUtf8(platform::ProcessId process, char* buffer, int bufferSize) override;
    bool GetProcessTimes(platform::ProcessId process, std::uint64_t& creationTime) override;
    bool AttachThreadInput(platform::ThreadId thread, platform::ThreadId attachTo, bool attach) override;
    std::uint32_t GetTickCount() override;
    void Sleep(std::uint32_t milliseconds) override;
    bool SwitchToThread() override;
    bool StartThread(std::function<void()> body) override;

private:
    void RecordIfInjected(platform::HookHandle hook, std::uintptr_t messageKind, std::intptr_t record);

    Win32Platform real_;
    std::set<int> failingHookTypes_;
    std::vector<std::pair<int, platform::HookHandle>> installed_;
    std::vector<ShownMessageBox> messageBoxes_;
    std::vector<PassedOnEvent> passedOn_;
    std::vector<std::pair<platform::HookHandle, bool>> unhooked_;
    std::atomic<int> threadsStarted_{0};
    std::atomic<int> threadsFinished_{0};
};
