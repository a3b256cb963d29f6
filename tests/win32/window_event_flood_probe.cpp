// How long a low-level keyboard hook waits for its keys while other programs flood this one with
// window events, with the WinEvent hook set through the seam (on the seam's own event thread, as
// the program sets it) or on the thread of the low-level hook.
//   win32_window_event_flood [--on-hook-thread]
// Keys (F24, marked with the time they were sent) are injected from another thread, 300 while all
// is quiet and 300 while four child processes (this program with --flood) create and destroy
// windows as fast as they can: a window's creation is the one WinEvent that Wine reports; on Windows the
// cursor's and the windows' location changes flood a hook in the same way.
// Output, per phase: "<phase> keys N median_us P50 p99_us P99 max_us MAX window_events E".

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32/win32_platform.h"

namespace {

constexpr int kKeysPerPhase = 300;
constexpr int kFloods = 4;
constexpr ULONG_PTR kMark = 0xF1D00000'00000000ULL;  // high bits of the extra information
constexpr ULONG_PTR kTimeBits = 0x0000FFFF'FFFFFFFFULL;

std::atomic<int> g_windowEvents{0};
std::vector<double> g_latencies;  // microseconds; the hook's thread only
double g_ticksPerMicrosecond = 1;

LONGLONG Now() {
    LARGE_INTEGER count;
    QueryPerformanceCounter(&count);
    return count.QuadPart;
}

LRESULT CALLBACK TimeKey(int code, WPARAM messageKind, LPARAM record) {
    const auto& key = *reinterpret_cast<const KBDLLHOOKSTRUCT*>(record);
    if (code >= 0 && (key.dwExtraInfo & ~kTimeBits) == kMark) {
        const auto sent = static_cast<LONGLONG>(key.dwExtraInfo & kTimeBits);
        g_latencies.push_back(static_cast<double>((Now() & static_cast<LONGLONG>(kTimeBits)) - sent) /
                              g_ticksPerMicrosecond);
    }
    return CallNextHookEx(nullptr, code, messageKind, record);
}

// What the watch does with an event: a filter and a count.
void CountEvent(std::uint32_t, platform::WindowHandle window, std::int32_t object,
                std::int32_t child) noexcept {
    if (window != 0 && object == OBJID_WINDOW && child == CHILDID_SELF) {
        g_windowEvents.fetch_add(1, std::memory_order_relaxed);
    }
}

void CALLBACK CountNativeEvent(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD,
                               DWORD) {
    CountEvent(event, reinterpret_cast<platform::WindowHandle>(window), object, child);
}

[[noreturn]] void Flood() {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "FloodWindow";
    RegisterClassA(&windowClass);
    for (;;) {
        DestroyWindow(CreateWindowExA(0, windowClass.lpszClassName, "", WS_POPUP, 0, 0, 10, 10, nullptr,
                                      nullptr, windowClass.hInstance, nullptr));
    }
}

void InjectKeys(DWORD hookThread, const PROCESS_INFORMATION* floods) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = VK_F24;
    for (int i = 0; i < 2 * kKeysPerPhase; ++i) {
        if (i == kKeysPerPhase) {
            for (int flood = 0; flood < kFloods; ++flood) {
                ResumeThread(floods[flood].hThread);
            }
            Sleep(500);  // the flood under way
        }
        input.ki.dwFlags = (i % 2 == 0) ? 0 : KEYEVENTF_KEYUP;
        input.ki.dwExtraInfo = kMark | (static_cast<ULONG_PTR>(Now()) & kTimeBits);
        SendInput(1, &input, sizeof input);
        Sleep(5);
    }
    PostThreadMessageA(hookThread, WM_QUIT, 0, 0);
}

void Report(const char* phase, std::vector<double> latencies, int events) {
    std::sort(latencies.begin(), latencies.end());
    const auto at = [&](std::size_t percent) { return latencies[percent * (latencies.size() - 1) / 100]; };
    std::printf("%s keys %zu median_us %.0f p99_us %.0f max_us %.0f window_events %d\n", phase,
                latencies.size(), at(50), at(99), latencies.back(), events);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--flood") == 0) {
        Flood();
    }
    const bool onHookThread = argc > 1 && std::strcmp(argv[1], "--on-hook-thread") == 0;
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    g_ticksPerMicrosecond = static_cast<double>(frequency.QuadPart) / 1e6;
    g_latencies.reserve(2 * kKeysPerPhase);

    // Under Wine the hooks see input only while a window of this prefix has the focus.
    const HWND window = CreateWindowExA(0, "STATIC", "probe", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200,
                                        100, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    SetForegroundWindow(window);
    const HHOOK keyboard = SetWindowsHookExA(WH_KEYBOARD_LL, TimeKey, nullptr, 0);
    Win32Platform os;
    platform::HookHandle seamHook = 0;
    if (onHookThread) {
        SetWinEventHook(EVENT_OBJECT_CREATE, EVENT_OBJECT_CREATE, nullptr, CountNativeEvent, 0, 0,
                        WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS);
    } else {
        seamHook = os.SetWinEventHook(EVENT_OBJECT_CREATE, EVENT_OBJECT_CREATE, CountEvent);
    }

    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, sizeof path);
    std::string command = std::string("\"") + path + "\" --flood";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION floods[kFloods]{};
    bool started = keyboard != nullptr && (onHookThread || seamHook != 0);
    for (PROCESS_INFORMATION& flood : floods) {
        started = started && CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE,
                                            CREATE_SUSPENDED, nullptr, nullptr, &startup, &flood) != FALSE;
    }
    if (!started) {
        std::fprintf(stderr, "set-up failed\n");
        return 1;
    }
    std::thread injector(InjectKeys, GetCurrentThreadId(), floods);
    int quietEvents = -1;
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        DispatchMessageA(&message);
        if (quietEvents < 0 && g_latencies.size() >= kKeysPerPhase) {
            quietEvents = g_windowEvents.load();
        }
    }
    injector.join();
    for (const PROCESS_INFORMATION& flood : floods) {
        TerminateProcess(flood.hProcess, 0);
    }
    const std::size_t quietKeys = std::min<std::size_t>(g_latencies.size(), kKeysPerPhase);
    Report("quiet", {g_latencies.begin(), g_latencies.begin() + static_cast<std::ptrdiff_t>(quietKeys)},
           std::max(quietEvents, 0));
    Report(onHookThread ? "flood_on_hook_thread" : "flood_on_event_thread",
           {g_latencies.begin() + static_cast<std::ptrdiff_t>(quietKeys), g_latencies.end()},
           g_windowEvents.load() - std::max(quietEvents, 0));
    return 0;
}
