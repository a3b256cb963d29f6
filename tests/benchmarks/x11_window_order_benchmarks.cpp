// What numbering the game windows by place costs on a real X server: the window list with and
// without one rectangle read per game window. Run on demand on a desktop with game windows open,
// e.g. under Xvfb with openbox and tarnwhistle_test_windows --count 3 --class GxWindowClass:
//   DISPLAY=:N ./tests/benchmarks/x11_window_order_benchmarks

#include <benchmark/benchmark.h>

#include <cstdio>

#include "platform/x11/x11_platform.h"
#include "switching/game_windows.h"

namespace {

void CollectInOrder(benchmark::State& state, WindowOrder order) {
    std::size_t windows = 0;
    for (auto _ : state) {
        windows = CollectGameWindows(order).size();
        benchmark::DoNotOptimize(windows);
    }
    state.counters["game_windows"] = static_cast<double>(windows);
}

void BM_CollectGameWindows_ByHandle(benchmark::State& state) {
    CollectInOrder(state, WindowOrder::ByHandle);
}

void BM_CollectGameWindows_ByPlace(benchmark::State& state) {
    CollectInOrder(state, WindowOrder::ByPlace);
}

// One rectangle read alone: what the order by place adds per game window.
void BM_GetWindowRect(benchmark::State& state) {
    const GameWindowList windows = CollectGameWindows(WindowOrder::ByHandle);
    if (windows.empty()) {
        state.SkipWithError("no game window on this display");
        return;
    }
    platform::Rect rect;
    for (auto _ : state) {
        benchmark::DoNotOptimize(platform::Os().GetWindowRect(windows.front(), rect));
    }
}

}  // namespace

BENCHMARK(BM_CollectGameWindows_ByHandle);
BENCHMARK(BM_CollectGameWindows_ByPlace);
BENCHMARK(BM_GetWindowRect);

int main(int argc, char** argv) {
    platform::x11::X11Platform* desktop = platform::x11::X11Platform::Open(nullptr);
    if (desktop == nullptr) {
        std::fprintf(stderr, "x11_window_order_benchmarks: cannot open the X display\n");
        return 1;
    }
    platform::InstallPlatform(desktop);
    desktop->ProcessPendingEvents();  // fills the window list and the classes
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
