// Runs the engine on the X11 platform without the main window: publishes a switching
// configuration as the main window would, installs the hooks and drives the X event loop until
// SIGTERM or SIGINT. The end-to-end tests start it; it also lets a developer try the switching on
// a real desktop.
//
// Usage: tarnwhistle_x11_harness [--method 0..4] [--move-mouse] [--keys "MOUSEWHEEL,SPACE"]
//                                 [--nth "SHIFT CONTROL F1"] [--click-with-mod] [--time-holds]
//                                 [--programs "Wow.exe,WowClassic.exe"] [--screen-order] [--cycling]
// With --arrange N it only times N applications of a layout to the game windows open (Grid and
// Stacked in turn, so that every window moves each time): from the request until every window is
// where it was sent, printed as "arranged W windows in T ms" each, then ends.
// --programs names the game programs, separated by commas (default: the program's first-run list).
// --screen-order numbers the windows by their places ("Screen order") instead of their handles.
// --cycling publishes a team's cycling keys for three windows: SPACE and the wheel turned down
// next, B and the wheel turned up back, L the last window, S skip, and two groups: windows 1 and 3
// on F5, windows 2 and 3 on F6 with SHIFT F6 back.
// Key texts are upper-case entries separated by commas, each of words separated by spaces:
// modifier words (ALT, SHIFT, CONTROL, WHATEVER) and one key name. Prints "ready" once the hooks
// are installed. With --time-holds it also prints "hold <ms>" for each SPACE release and wheel
// event: how long the hook procedure held it.

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>

#include "app/first_run_game_programs.h"
#include "input/hooks.h"
#include "keys/key_names.h"
#include "keys/switch_config.h"
#include "platform/x11/x11_platform.h"
#include "switching/game_programs.h"
#include "switching/game_windows.h"
#include "switching/synthesised_keys.h"
#include "switching/window_arrangement.h"
#include "tests/hook_hold_timer.h"

namespace {

volatile std::sig_atomic_t g_stopRequested = 0;

void RequestStop(int) {
    g_stopRequested = 1;
}

[[noreturn]] void Usage(const char* problem) {
    std::fprintf(stderr, "tarnwhistle_x11_harness: %s\n", problem);
    std::exit(2);
}

KeyBinding ParseEntry(const std::string& entry) {
    KeyBinding binding;
    std::istringstream words(entry);
    for (std::string word; words >> word;) {
        if (word == "ALT") {
            binding.modifiers.insert(Modifier::Alt);
        } else if (word == "SHIFT") {
            binding.modifiers.insert(Modifier::Shift);
        } else if (word == "CONTROL") {
            binding.modifiers.insert(Modifier::Control);
        } else if (word == "WHATEVER") {
            binding.whatever = true;
        } else if ((binding.code = KeyCodeFromName(word)) == 0) {
            Usage(("no key named " + word).c_str());
        }
    }
    return binding;
}

std::vector<std::string> ParsePrograms(const std::string& text) {
    std::vector<std::string> programs;
    std::istringstream entries(text);
    for (std::string entry; std::getline(entries, entry, ',');) {
        const auto first = entry.find_first_not_of(' ');
        if (first != std::string::npos) {
            programs.push_back(entry.substr(first, entry.find_last_not_of(' ') + 1 - first));
        }
    }
    return programs;
}

std::vector<KeyBinding> ParseKeyList(const std::string& text) {
    std::vector<KeyBinding> bindings;
    std::istringstream entries(text);
    for (std::string entry; std::getline(entries, entry, ',');) {
        bindings.push_back(ParseEntry(entry));
    }
    return bindings;
}

KeyBinding Wheel(WheelTurn turn) {
    KeyBinding wheel = ParseEntry("MOUSEWHEEL");
    wheel.turn = turn;
    return wheel;
}

void PublishCyclingKeys(SwitchConfig& config) {
    config.switchKeys = {ParseEntry("SPACE"), Wheel(WheelTurn::Down)};
    config.switchBackKeys = {ParseEntry("B"), Wheel(WheelTurn::Up)};
    config.lastWindowKey = ParseEntry("L");
    config.skipKey = ParseEntry("S");
    config.cycleGroups = {{{1, 3}, ParseEntry("F5"), KeyBinding{}},
                          {{2, 3}, ParseEntry("F6"), ParseEntry("SHIFT F6")}};
}

// The defaults of a first start on Linux: key list "MOUSEWHEEL, SPACE", N-th window
// "shift control F1", the game programs of the first-run list.
SwitchConfig ParseOptions(int argc, char** argv, bool& timeHolds, int& arrangeRounds) {
    SwitchConfig config;
    config.switchKeys = ParseKeyList("MOUSEWHEEL,SPACE");
    config.switchToNthKey = ParseEntry("SHIFT CONTROL F1");
    config.gamePrograms = ParsePrograms(kFirstRunGamePrograms);
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        const bool hasValue = i + 1 < argc;
        if (option == "--time-holds") {
            timeHolds = true;
        } else if (option == "--move-mouse") {
            config.moveMouse = true;
        } else if (option == "--click-with-mod") {
            config.switchClickWithMod = true;
        } else if (option == "--method" && hasValue) {
            config.switchMethod = static_cast<SwitchMethod>(std::atoi(argv[++i]));
        } else if (option == "--keys" && hasValue) {
            config.switchKeys = ParseKeyList(argv[++i]);
        } else if (option == "--nth" && hasValue) {
            config.switchToNthKey = ParseEntry(argv[++i]);
        } else if (option == "--arrange" && hasValue) {
            arrangeRounds = std::atoi(argv[++i]);
        } else if (option == "--programs" && hasValue) {
            config.gamePrograms = ParsePrograms(argv[++i]);
        } else if (option == "--cycling") {
            PublishCyclingKeys(config);
        } else if (option == "--screen-order") {
            config.windowOrder = WindowOrder::ByPlace;
        } else {
            Usage(("unknown option " + option).c_str());
        }
    }
    return config;
}

void TimeArrangements(int rounds) {
    for (int round = 0; round < rounds; ++round) {
        const Layout layout = round % 2 == 0 ? Layout::Grid : Layout::Stacked;
        const GameWindowList windows = CollectGameWindows();
        const auto start = std::chrono::steady_clock::now();
        RequestArrangement();
        FollowArrangement(windows, layout, WindowOrder::ByHandle);
        const auto deadline = start + std::chrono::seconds(3);
        while (!ArrangementLanded() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        std::printf("arranged %zu windows in %.1f ms%s\n", windows.size(), ms, ArrangementLanded() ? "" : " (not landed)");
        std::fflush(stdout);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the window manager settles
    }
    FollowArrangement({}, Layout::Leave, WindowOrder::ByHandle);
}

// As the program's event loop: events are read when the descriptor says they wait, and only then;
// between them the status tick makes the reads it makes in the program, the game windows in the
// order of the player's numbering, on this thread. Ends at SIGTERM or SIGINT, or when the input
// connection is lost.
void RunEventLoop(platform::x11::X11Platform& desktop, WindowOrder order) {
    constexpr auto kStatusTick = std::chrono::milliseconds(200);  // the main window's
    // The stop signals are let in only while the loop waits, so that none falls between its test
    // and the wait.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    sigset_t whileWaiting;
    sigprocmask(SIG_BLOCK, &stopSignals, &whileWaiting);

    GameWindowList tickWindows;
    auto nextTick = std::chrono::steady_clock::now();
    pollfd connection{desktop.ConnectionFd(), POLLIN, 0};
    while (g_stopRequested == 0 && !desktop.InputConnectionLost()) {
        const auto untilTick = std::max(std::chrono::steady_clock::duration::zero(),
                                        nextTick - std::chrono::steady_clock::now());
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(untilTick);
        const timespec timeout{static_cast<time_t>(seconds.count()),
                               static_cast<long>(std::chrono::nanoseconds(untilTick - seconds).count())};
        if (ppoll(&connection, 1, &timeout, &whileWaiting) > 0) {
            desktop.ProcessPendingEvents();
        }
        if (std::chrono::steady_clock::now() >= nextTick) {
            CollectGameWindows(tickWindows, order);
            nextTick = std::chrono::steady_clock::now() + kStatusTick;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    bool timeHolds = false;
    int arrangeRounds = 0;
    const SwitchConfig config = ParseOptions(argc, argv, timeHolds, arrangeRounds);
    platform::x11::X11Platform* desktop = platform::x11::X11Platform::Open(nullptr);
    if (desktop == nullptr) {
        std::fprintf(stderr, "tarnwhistle_x11_harness: cannot open the X display\n");
        return 1;
    }
    platform::InstallPlatform(desktop);
    SetSwitchConfig(config);
    FollowGamePrograms(config.gamePrograms);
    if (arrangeRounds > 0) {
        TimeArrangements(arrangeRounds);
        return 0;
    }

    struct sigaction stop {};
    stop.sa_handler = RequestStop;
    sigaction(SIGTERM, &stop, nullptr);
    sigaction(SIGINT, &stop, nullptr);

    if (timeHolds) {
        InstallTimedHooks();
    } else {
        InstallHooks();
    }
    std::printf("ready\n");
    std::fflush(stdout);

    RunEventLoop(*desktop, config.windowOrder);
    RemoveHooks();
    OwnKeys().Close();  // as the program does: nothing that a switch pressed stays down
    return 0;
}
