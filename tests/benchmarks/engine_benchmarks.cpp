// What the engine costs per input event and per window enumeration, on the fake desktop with its
// call log off. Run on demand: build with -DTARNWHISTLE_BENCHMARKS=ON, then
// ./tests/benchmarks/engine_benchmarks.

#include <benchmark/benchmark.h>

#include <cstring>

#include "benchmarks/fixed_iterations.h"
#include "fake/fake_desktop.h"
#include "input/hooks.h"
#include "keys/switch_config.h"
#include "platform/os_codes.h"
#include "switching/game_programs.h"
#include "switching/game_windows.h"
#include "switching/switch_request.h"
#include "switching/window_arrangement.h"

namespace {

constexpr platform::WindowHandle kGameWindow = 0x10;
constexpr platform::WindowHandle kProgramWindow = 0x30;  // a game window by its program only
constexpr platform::WindowHandle kForeignWindow = 0x99;

bool IsGameWindowIndex(std::int64_t index) {
    return index % 10 == 0;
}

// Two game windows, one foreign window, the default key list published and both hooks installed.
struct HookedDesktop {
    explicit HookedDesktop(platform::WindowHandle front) {
        desktop.SetLogging(false);
        desktop.SetThreadMode(fake::ThreadMode::Fail);  // measure the request, not thread creation
        desktop.AddWindow(kGameWindow, "GxWindowClass");
        desktop.AddWindow(0x20, "GxWindowClass");
        desktop.AddWindow(kForeignWindow, "ForeignWindowClass");
        desktop.AddWindow(kProgramWindow, "ClientFrame").process =
            desktop.AddProcess("C:\\Games\\World of Warcraft\\_retail_\\Wow.exe");
        desktop.SetForeground(front);
        SwitchConfig config;
        config.switchKeys = {KeyBinding{7, {}, false}, KeyBinding{32, {}, false}};
        config.switchToNthKey = KeyBinding{112, {Modifier::Alt, Modifier::Control}, false};
        config.gamePrograms = {"Wow.exe", "WowClassic.exe"};
        SetSwitchConfig(config);
        FollowGamePrograms(config.gamePrograms);
        InstallHooks();
    }
    ~HookedDesktop() {
        RemoveHooks();
        FollowGamePrograms({});
    }

    fake::FakeDesktop desktop;
};

void KeyEvent(benchmark::State& state, platform::WindowHandle front, std::uintptr_t kind, std::uint32_t key) {
    HookedDesktop hooked(front);
    platform::KeyboardRecord record;
    record.vkCode = key;
    for (auto _ : state) {
        benchmark::DoNotOptimize(KeyboardHookProc(0, kind, reinterpret_cast<std::intptr_t>(&record)));
    }
}

void MouseMove(benchmark::State& state, platform::WindowHandle front) {
    HookedDesktop hooked(front);
    platform::MouseRecord record;
    for (auto _ : state) {
        benchmark::DoNotOptimize(MouseHookProc(0, wm::MouseMove, reinterpret_cast<std::intptr_t>(&record)));
    }
}

void BM_GameInFront_MouseMove(benchmark::State& state) {
    MouseMove(state, kGameWindow);
}
void BM_GameInFront_NonMatchingKeyRelease(benchmark::State& state) {
    KeyEvent(state, kGameWindow, wm::KeyUp, 0x41);
}
void BM_GameInFront_MatchingKeyRelease(benchmark::State& state) {
    KeyEvent(state, kGameWindow, wm::KeyUp, 0x20);
}
void BM_ProgramInFront_MouseMove(benchmark::State& state) {
    MouseMove(state, kProgramWindow);
}
void BM_ProgramInFront_NonMatchingKeyRelease(benchmark::State& state) {
    KeyEvent(state, kProgramWindow, wm::KeyUp, 0x41);
}
void BM_ForeignInFront_MouseMove(benchmark::State& state) {
    MouseMove(state, kForeignWindow);
}
void BM_ForeignInFront_KeyRelease(benchmark::State& state) {
    KeyEvent(state, kForeignWindow, wm::KeyUp, 0x20);
}

// The floors: the platform calls that a hook procedure must make, on their own. For a key event:
// one foreground query, one process id read, which tells whether the answer kept for the window in
// front still holds, and passing the event on.
void Floor(benchmark::State& state, platform::WindowHandle front) {
    HookedDesktop hooked(front);
    platform::MouseRecord record;
    for (auto _ : state) {
        const platform::WindowHandle window = platform::Os().GetForegroundWindow();
        benchmark::DoNotOptimize(platform::Os().GetWindowProcessId(window));
        benchmark::DoNotOptimize(
            platform::Os().CallNextHookEx(0, 0, wm::MouseMove, reinterpret_cast<std::intptr_t>(&record)));
    }
}

// Five framed game windows, Grid and Stacked applied afresh in turn so that every window moves.
struct ArrangedDesktop {
    ArrangedDesktop() {
        desktop.SetLogging(false);
        for (platform::WindowHandle window = 0x10; window <= 0x50; window += 0x10) {
            fake::Window& added = desktop.AddWindow(window, "GxWindowClass", {0, 0, 656, 519});
            added.clientOrigin = {8, 31};
            added.clientSize = {640, 480};
        }
        windows = CollectGameWindows();
    }
    ~ArrangedDesktop() { FollowArrangement({}, Layout::Leave, WindowOrder::ByHandle); }

    fake::FakeDesktop desktop;
    GameWindowList windows;
};

void BM_ArrangeFiveWindows(benchmark::State& state) {
    ArrangedDesktop arranged;
    int round = 0;
    for (auto _ : state) {
        RequestArrangement();
        FollowArrangement(arranged.windows, ++round % 2 == 0 ? Layout::Grid : Layout::Stacked, WindowOrder::ByHandle);
    }
}
// What an application must ask and do: the window in front and the work area once, and for each
// window whether it is minimised, its frame (outer rectangle, client area and its corner) and
// place, and one move.
void BM_Floor_ArrangeFiveWindows(benchmark::State& state) {
    ArrangedDesktop arranged;
    platform::Rect rect;
    platform::Point corner;
    platform::MonitorInfo info;
    for (auto _ : state) {
        const platform::WindowHandle front = platform::Os().GetForegroundWindow();
        platform::Os().GetMonitorInfoA(platform::Os().MonitorFromWindow(front, os::MonitorDefaultToPrimary), info);
        for (const platform::WindowHandle window : arranged.windows) {
            benchmark::DoNotOptimize(platform::Os().IsIconic(window));
            platform::Os().GetWindowRect(window, rect);
            platform::Os().GetClientRect(window, rect);
            platform::Os().ClientToScreen(window, corner);
            platform::Os().GetWindowPlace(window, rect);
            platform::Os().SetWindowPos(window, 0, 0, 0, 640, 480, os::SwpNoZOrder | os::SwpNoActivate);
        }
    }
}
// A status tick with the layout in force and nothing moved: one place read per window.
void BM_ArrangementTick_FiveWindows(benchmark::State& state) {
    ArrangedDesktop arranged;
    for (int tick = 0; tick < kSettleTicks + 1; ++tick) {
        FollowArrangement(arranged.windows, Layout::Grid, WindowOrder::ByHandle);
    }
    for (auto _ : state) {
        FollowArrangement(arranged.windows, Layout::Grid, WindowOrder::ByHandle);
    }
}
void BM_Floor_ArrangementTick_FiveWindows(benchmark::State& state) {
    ArrangedDesktop arranged;
    platform::Rect rect;
    for (auto _ : state) {
        for (const platform::WindowHandle window : arranged.windows) {
            benchmark::DoNotOptimize(platform::Os().GetWindowPlace(window, rect));
        }
    }
}

void BM_Floor_GameInFront(benchmark::State& state) {
    Floor(state, kGameWindow);
}
// A mouse move, which never switches, and a key of no list need nothing but to be passed on.
void BM_Floor_MouseMove(benchmark::State& state) {
    HookedDesktop hooked(kGameWindow);
    platform::MouseRecord record;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            platform::Os().CallNextHookEx(0, 0, wm::MouseMove, reinterpret_cast<std::intptr_t>(&record)));
    }
}
// The class of every listed window has to be read, once.
bool ReadEachClassName(platform::WindowHandle window, std::intptr_t) noexcept {
    char name[1024] = {};
    benchmark::DoNotOptimize(platform::Os().GetClassNameA(window, name, sizeof name));
    benchmark::ClobberMemory();
    return true;
}

// With game programs listed, a window that its class does not make a game window needs to be
// shown, and its process id, to find what is known of its program.
bool ReadEachClassNameAndProcess(platform::WindowHandle window, std::intptr_t) noexcept {
    char name[1024] = {};
    platform::Os().GetClassNameA(window, name, sizeof name);
    benchmark::ClobberMemory();
    if (std::strcmp(name, "GxWindowClass") != 0 && platform::Os().IsWindowVisible(window)) {
        benchmark::DoNotOptimize(platform::Os().GetWindowProcessId(window));
    }
    return true;
}

// A release that switches makes every call of the floor's, then reads the modifiers' state, lists
// the windows with their class reads (and, for a window that its class does not make a game
// window, whether it is shown and its process), asks for the window in front, notes the time,
// allows the foreground change and starts the switch's thread with the request it carries.
void BM_Floor_MatchingKeyRelease(benchmark::State& state) {
    HookedDesktop hooked(kGameWindow);
    platform::KeyboardRecord record;
    for (auto _ : state) {
        benchmark::DoNotOptimize(platform::Os().GetWindowProcessId(platform::Os().GetForegroundWindow()));
        for (const int modifier : {vk::Menu, vk::Shift, vk::Control}) {
            benchmark::DoNotOptimize(platform::Os().GetKeyState(modifier));
        }
        platform::Os().EnumWindows(ReadEachClassNameAndProcess, 0);
        const platform::WindowHandle front = platform::Os().GetForegroundWindow();
        const std::uint32_t now = platform::Os().GetTickCount();
        platform::Os().AllowSetForegroundWindow(platform::Os().GetCurrentProcessId());
        const std::uint32_t delay = 50;
        const int method = 0;
        benchmark::DoNotOptimize(platform::Os().StartThread([front, now, delay, method] {
            benchmark::DoNotOptimize(front + now + delay + static_cast<std::uint32_t>(method));
        }));
        benchmark::DoNotOptimize(
            platform::Os().CallNextHookEx(0, 0, wm::KeyUp, reinterpret_cast<std::intptr_t>(&record)));
    }
}

void BM_Floor_ForeignInFront(benchmark::State& state) {
    Floor(state, kForeignWindow);
}

// A desktop of `count` top-level windows, one in ten a game window, as on a busy desktop with a
// few clients open.
void AddDesktopWindows(fake::FakeDesktop& desktop, std::int64_t count) {
    desktop.SetLogging(false);
    for (std::int64_t i = 0; i < count; ++i) {
        desktop.AddWindow(static_cast<platform::WindowHandle>(0x1000 + i * 8),
                          IsGameWindowIndex(i) ? "GxWindowClass" : "ForeignWindowClass");
    }
}

void BM_CollectGameWindows(benchmark::State& state) {
    fake::FakeDesktop desktop;
    AddDesktopWindows(desktop, state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(CollectGameWindows());
    }
    state.SetComplexityN(state.range(0));
}

void BM_SwitchToNextWindow(benchmark::State& state) {
    fake::FakeDesktop desktop;
    AddDesktopWindows(desktop, state.range(0));
    desktop.SetThreadMode(fake::ThreadMode::Fail);  // the request up to the thread's start
    desktop.SetForeground(0x1000);
    for (auto _ : state) {
        SwitchToNextWindow();
    }
    state.SetComplexityN(state.range(0));
}

// The floor of both: the enumeration and one class-name read per window.
void BM_Floor_Enumeration(benchmark::State& state) {
    fake::FakeDesktop desktop;
    AddDesktopWindows(desktop, state.range(0));
    for (auto _ : state) {
        platform::Os().EnumWindows(ReadEachClassName, 0);
    }
    state.SetComplexityN(state.range(0));
}

}  // namespace

BENCHMARK(BM_Floor_GameInFront)->Apply(FixedWhenCounting);
BENCHMARK(BM_Floor_MouseMove)->Apply(FixedWhenCounting);
BENCHMARK(BM_ArrangeFiveWindows)->Apply(FixedWhenCounting);
BENCHMARK(BM_Floor_ArrangeFiveWindows)->Apply(FixedWhenCounting);
BENCHMARK(BM_ArrangementTick_FiveWindows)->Apply(FixedWhenCounting);
BENCHMARK(BM_Floor_ArrangementTick_FiveWindows)->Apply(FixedWhenCounting);
BENCHMARK(BM_Floor_ForeignInFront)->Apply(FixedWhenCounting);
BENCHMARK(BM_Floor_MatchingKeyRelease)->Apply(FixedWhenCounting);
BENCHMARK(BM_GameInFront_MouseMove)->Apply(FixedWhenCounting);
BENCHMARK(BM_GameInFront_NonMatchingKeyRelease)->Apply(FixedWhenCounting);
BENCHMARK(BM_GameInFront_MatchingKeyRelease)->Apply(FixedWhenCounting);
BENCHMARK(BM_ProgramInFront_MouseMove)->Apply(FixedWhenCounting);
BENCHMARK(BM_ProgramInFront_NonMatchingKeyRelease)->Apply(FixedWhenCounting);
BENCHMARK(BM_ForeignInFront_MouseMove)->Apply(FixedWhenCounting);
BENCHMARK(BM_ForeignInFront_KeyRelease)->Apply(FixedWhenCounting);
BENCHMARK(BM_Floor_Enumeration)->Arg(20)->Arg(200)->Arg(2000)->Arg(20000)->Complexity(benchmark::oN);
BENCHMARK(BM_CollectGameWindows)->Arg(20)->Arg(200)->Arg(2000)->Arg(20000)->Complexity(benchmark::oN);
BENCHMARK(BM_SwitchToNextWindow)->Arg(20)->Arg(200)->Arg(2000)->Arg(20000)->Complexity(benchmark::oN);
