// What the engine costs per input event and per window enumeration, on the fake desktop with its
// call log off. Run on demand: build with -DTARNWHISTLE_BENCHMARKS=ON, then
// ./tests/benchmarks/engine_benchmarks.

#include <benchmark/benchmark.h>

#include "fake/fake_desktop.h"
#include "input/hooks.h"
#include "keys/switch_config.h"
#include "platform/os_codes.h"
#include "switching/game_windows.h"

namespace {

constexpr platform::WindowHandle kGameWindow = 0x10;
constexpr platform::WindowHandle kForeignWindow = 0x99;

// Two game windows, one foreign window, the default key list published and both hooks installed.
struct HookedDesktop {
    explicit HookedDesktop(platform::WindowHandle front) {
        desktop.SetLogging(false);
        desktop.SetThreadMode(fake::ThreadMode::Fail);  // measure the request, not thread creation
        desktop.AddWindow(kGameWindow, "GxWindowClass");
        desktop.AddWindow(0x20, "GxWindowClass");
        desktop.AddWindow(kForeignWindow, "ForeignWindowClass");
        desktop.SetForeground(front);
        SwitchConfig config;
        config.switchKeys = {KeyBinding{7, {}, false}, KeyBinding{32, {}, false}};
        config.switchToNthKey = KeyBinding{112, {Modifier::Alt, Modifier::Control}, false};
        SetSwitchConfig(config);
        InstallHooks();
    }
    ~HookedDesktop() { RemoveHooks(); }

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
void BM_ForeignInFront_MouseMove(benchmark::State& state) {
    MouseMove(state, kForeignWindow);
}
void BM_ForeignInFront_KeyRelease(benchmark::State& state) {
    KeyEvent(state, kForeignWindow, wm::KeyUp, 0x20);
}

// The floors: the platform calls that a hook procedure must make, on their own: one foreground
// query, the class-name reads of the game-window test (one when a game client is in front, two
// when it is not) and passing the event on.
void Floor(benchmark::State& state, platform::WindowHandle front, int classReads) {
    HookedDesktop hooked(front);
    platform::MouseRecord record;
    for (auto _ : state) {
        const platform::WindowHandle window = hooked.desktop.GetForegroundWindow();
        for (int i = 0; i < classReads; ++i) {
            char name[1024] = {};
            benchmark::DoNotOptimize(hooked.desktop.GetClassNameA(window, name, sizeof name));
            benchmark::ClobberMemory();
        }
        benchmark::DoNotOptimize(
            hooked.desktop.CallNextHookEx(0, 0, wm::MouseMove, reinterpret_cast<std::intptr_t>(&record)));
    }
}

void BM_Floor_GameInFront(benchmark::State& state) {
    Floor(state, kGameWindow, 1);
}
void BM_Floor_ForeignInFront(benchmark::State& state) {
    Floor(state, kForeignWindow, 2);
}

void BM_CollectGameWindows(benchmark::State& state) {
    fake::FakeDesktop desktop;
    desktop.SetLogging(false);
    for (std::int64_t i = 0; i < state.range(0); ++i) {
        // One window in ten is a game window, as on a busy desktop with a few clients open.
        desktop.AddWindow(static_cast<platform::WindowHandle>(0x1000 + i * 8),
                          i % 10 == 0 ? "GxWindowClass" : "ForeignWindowClass");
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(CollectGameWindows());
    }
    state.SetComplexityN(state.range(0));
}

}  // namespace

BENCHMARK(BM_Floor_GameInFront);
BENCHMARK(BM_Floor_ForeignInFront);
BENCHMARK(BM_GameInFront_MouseMove);
BENCHMARK(BM_GameInFront_NonMatchingKeyRelease);
BENCHMARK(BM_GameInFront_MatchingKeyRelease);
BENCHMARK(BM_ForeignInFront_MouseMove);
BENCHMARK(BM_ForeignInFront_KeyRelease);
BENCHMARK(BM_CollectGameWindows)->Arg(20)->Arg(200)->Arg(2000)->Complexity(benchmark::oN);
