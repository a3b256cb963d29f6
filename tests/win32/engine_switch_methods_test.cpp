// The five switch methods on real windows, each driven the whole way from an injected key release:
// hook, trigger rule, window list, switch thread, method. Also measures how long that takes.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <thread>

#include "engine_on_win32_fixture.h"
#include "injected_input.h"
#include "input/hooks.h"
#include "switching/game_windows.h"
#include "switching/switch_methods.h"
#include "watched_window.h"

using namespace std::chrono_literals;

namespace {

// How many switches each method makes: TARNWHISTLE_LATENCY_SWITCHES, 20 unless set.
int Rounds() {
    const char* wanted = std::getenv("TARNWHISTLE_LATENCY_SWITCHES");
    const int rounds = wanted != nullptr ? std::atoi(wanted) : 0;
    return rounds > 0 ? rounds : 20;
}

struct MethodCase {
    const char* name;
    SwitchMethod method;
};

bool IsGuiProgram() {
    const auto* image = reinterpret_cast<const BYTE*>(GetModuleHandleA(nullptr));
    const auto* dosHeader = reinterpret_cast<const IMAGE_DOS_HEADER*>(image);
    const auto* peHeader = reinterpret_cast<const IMAGE_NT_HEADERS*>(image + dosHeader->e_lfanew);
    return peHeader->OptionalHeader.Subsystem == IMAGE_SUBSYSTEM_WINDOWS_GUI;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double NinetyFifthPercentile(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const auto rank = static_cast<std::size_t>(std::ceil(0.95 * static_cast<double>(values.size())));
    return values[rank - 1];
}

}  // namespace

class SwitchMethodOnWin32Test : public EngineOnWin32Test, public testing::WithParamInterface<MethodCase> {};

TEST_P(SwitchMethodOnWin32Test, EachSpaceReleaseBringsTheNextGameWindowToTheFront) {
    if (GetParam().method == SwitchMethod::Medium && !IsGuiProgram()) {
        // Its FreeConsole detaches a console program from its own console, and its next AllocConsole
        // then opens a new console window that keeps the foreground. The program is a GUI program.
        GTEST_SKIP() << "\"Medium\" is tested in the GUI-subsystem build of these tests";
    }
    WatchedWindow first("GxWindowClass", Slot(0));
    WatchedWindow second("GxWindowClassD3d", Slot(1));
    WatchedWindow third("GxWindowClass", Slot(2));
    const GameWindowList cycle = CollectGameWindows();
    ASSERT_EQ(cycle.size(), 3u);
    PublishKeyList({kSpace}, GetParam().method);
    ASSERT_TRUE(BringToFront(cycle[0]));
    InstallHooks();

    std::vector<double> latenciesMs;
    std::map<platform::WindowHandle, int> releasesInFront;
    const int rounds = Rounds();
    for (int round = 0; round < rounds; ++round) {
        const platform::WindowHandle front = cycle[static_cast<std::size_t>(round) % cycle.size()];
        const platform::WindowHandle next = cycle[static_cast<std::size_t>(round + 1) % cycle.size()];
        const Injection tap = InjectWhilePumping({KeyPress(kSpace), KeyRelease(kSpace)});
        ASSERT_EQ(tap.inserted, 2u);
        ASSERT_TRUE(WaitForForeground(next, 2s)) << "round " << round;
        latenciesMs.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - tap.lastSent)
                .count());
        ++releasesInFront[front];
        // The next tap must not meet this switch's own synthesised input ("Fast 3" sends Alt).
        ASSERT_TRUE(WaitForSwitchThreads());
    }
    // The release that asked for a switch still reached the window it was typed into.
    for (const WatchedWindow* window : {&first, &second, &third}) {
        EXPECT_EQ(window->Received(WM_KEYUP), releasesInFront[window->handle()]);
    }

    const double median = Median(latenciesMs);
    RecordProperty("median_switch_latency_ms", std::to_string(median));
    std::printf(
        "[ latency  ] %s: median %.1f ms, 95th percentile %.1f ms from SPACE release to foreground "
        "change (%d switches)\n",
        GetParam().name, median, NinetyFifthPercentile(latenciesMs), rounds);
}

INSTANTIATE_TEST_SUITE_P(Methods, SwitchMethodOnWin32Test,
                         testing::Values(MethodCase{"Fast1", SwitchMethod::Fast1},
                                         MethodCase{"Fast2", SwitchMethod::Fast2},
                                         MethodCase{"Fast3", SwitchMethod::Fast3},
                                         MethodCase{"Medium", SwitchMethod::Medium},
                                         MethodCase{"Slow", SwitchMethod::Slow}),
                         NameOfCase());

using FastOneOnWin32Test = EngineOnWin32Test;

TEST_F(FastOneOnWin32Test, EndsWellBeforeItsTimeLimitWhenTheTargetHasBeenDestroyed) {
    WatchedWindow window("GxWindowClass", Slot(0));
    const platform::WindowHandle gone = window.handle();
    window.Destroy();

    const auto start = std::chrono::steady_clock::now();
    std::thread switchThread([gone] { ActivateWindow(gone, SwitchMethod::Fast1); });
    switchThread.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(kFast1GiveUpMs / 2));
}
