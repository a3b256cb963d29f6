// What the window costs: parsing a key text (at every keystroke in a key field) and one status
// tick (five times a second). Run on demand: ./tests/benchmarks/shell_benchmarks.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimerEvent>
#include <atomic>
#include <cstdlib>
#include <new>

#include "app/main_window.h"
#include "benchmarks/fixed_iterations.h"
#include "fake/fake_desktop.h"
#include "keys/key_text_parser.h"
#include "switching/game_windows.h"

// Every allocation of the process is counted, so that a benchmark can report its allocations per
// iteration next to its time.
namespace {
std::atomic<std::uint64_t> g_allocations{0};
}  // namespace

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

namespace {

// Reports the allocations that the benchmark's iterations made, per iteration.
class AllocationCount {
public:
    explicit AllocationCount(benchmark::State& state) : state_(state), start_(g_allocations.load()) {}
    ~AllocationCount() {
        state_.counters["allocations"] = benchmark::Counter(static_cast<double>(g_allocations.load() - start_),
                                                            benchmark::Counter::kAvgIterations);
    }

private:
    benchmark::State& state_;
    std::uint64_t start_;
};

// Entries of every kind the language has, repeated: names, modifiers, numbers, mouse events.
QString KeyText(std::int64_t entries) {
    static const char* const kEntries[] = {"alt A", "SPACE",      "control shift F10", "whatever E",
                                           "0x20",  "MOUSEWHEEL", "NUMPAD7",           "shift TAB"};
    QString text;
    for (std::int64_t i = 0; i < entries; ++i) {
        text += QLatin1String(kEntries[i % 8]);
        text += i % 3 == 0 ? QLatin1Char(',') : QLatin1Char('\n');
    }
    return text;
}

void BM_ParseKeyBindingList(benchmark::State& state) {
    const QString text = KeyText(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(ParseKeyBindingList(text));
    }
    state.SetComplexityN(state.range(0));
}

// The floor: the Qt string work that any parse of the text must do, upper-casing and splitting.
void BM_Floor_UpperCaseAndSplit(benchmark::State& state) {
    const QString text = KeyText(state.range(0));
    static const QRegularExpression kSeparators(QStringLiteral("\n|,"));
    for (auto _ : state) {
        benchmark::DoNotOptimize(text.toUpper().split(kSeparators, Qt::SkipEmptyParts));
    }
    state.SetComplexityN(state.range(0));
}

// A window over a desktop of 200 top-level windows, 20 of them game windows.
struct TickingWindow {
    TickingWindow() {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, store.path());
        desktop.SetLogging(false);
        for (int i = 0; i < 200; ++i) {
            desktop.AddWindow(static_cast<platform::WindowHandle>(0x1000 + i * 8),
                              i % 10 == 0 ? "GxWindowClass" : "ForeignWindowClass");
        }
    }
    QTemporaryDir store;
    fake::FakeDesktop desktop;
};

void BM_StatusTick(benchmark::State& state) {
    TickingWindow ticking;
    MainWindow window;
    // Any id but 0: the window's layout takes timer events of id 0 as its own idle timer's.
    QTimerEvent tick(0x7FFFFFFF);
    QCoreApplication::sendEvent(&window, &tick);  // the first tick writes the status line
    const AllocationCount allocations(state);
    for (auto _ : state) {
        QCoreApplication::sendEvent(&window, &tick);
    }
}

// The floor of a tick: its enumeration of the desktop, with the game programs that the window's
// first tick published.
void BM_Floor_StatusTickEnumeration(benchmark::State& state) {
    TickingWindow ticking;
    MainWindow window;
    QTimerEvent tick(0x7FFFFFFF);
    QCoreApplication::sendEvent(&window, &tick);
    GameWindowList windows;
    const AllocationCount allocations(state);
    for (auto _ : state) {
        CollectGameWindows(windows, WindowOrder::ByHandle);
        benchmark::DoNotOptimize(windows.data());
    }
}

}  // namespace

BENCHMARK(BM_Floor_UpperCaseAndSplit)->Arg(10)->Arg(1000)->Arg(100000)->Complexity(benchmark::oN);
BENCHMARK(BM_ParseKeyBindingList)->Arg(10)->Arg(1000)->Arg(100000)->Complexity(benchmark::oN);
BENCHMARK(BM_Floor_StatusTickEnumeration)->Apply(FixedWhenCounting);
BENCHMARK(BM_StatusTick)->Apply(FixedWhenCounting);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
