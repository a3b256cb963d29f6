#pragma once

// The platform seam on Windows: every operation is the Win32 call of the same name.
//
// Only one procedure per hook type can be installed at a time: the system calls a fixed
// trampoline per type, which looks the portable procedure up. Installing a second hook of a type
// redirects the first one's events to the new procedure as well.
//
// The raw input, session and power notices and the timer all arrive at one hidden window of the
// thread that registers the first of them (the GUI thread), and their procedures run there.

#include "platform/platform.h"

class Win32Platform final : public platform::Platform {
public:
    // Starts the thread that StartThread hands its bodies to (see thread_launcher.h).
    Win32Platform();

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
    bool SetWindowLongPtrA(platform::WindowHandle window, int index, std::intptr_t value) override;
    bool IsWindowCloaked(platform::WindowHandle window) override;
    bool CreateMutexA(const char* name, bool& alreadyExists) override;
    bool SetPropA(platform::WindowHandle window, const char* name) override;
    bool GetPropA(platform::WindowHandle window, const char* name) override;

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
};
