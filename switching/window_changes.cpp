#include "switching/window_changes.h"

#include <atomic>

#include "platform/platform.h"

namespace {

std::atomic<std::uint32_t> g_changes{0};
bool g_watching = false;
WindowChangeListener g_listener = nullptr;
void* g_listenerContext = nullptr;

void CountChange() noexcept {
    g_changes.fetch_add(1, std::memory_order_relaxed);
    if (g_listener != nullptr) {
        g_listener(g_listenerContext);
    }
}

}  // namespace

bool WatchWindowChanges(bool watch) {
    if (watch && !g_watching) {
        g_watching = platform::Os().SetWinEventHook(CountChange);
        CountChange();  // whatever happened while nobody was told is news
    } else if (!watch && g_watching) {
        platform::Os().SetWinEventHook(nullptr);
        g_watching = false;
    }
    return g_watching;
}

bool WatchingWindowChanges() {
    return g_watching;
}

std::uint32_t WindowChangeCount() {
    return g_changes.load(std::memory_order_relaxed);
}

void ListenToWindowChanges(WindowChangeListener listener, void* context) {
    g_listener = listener;
    g_listenerContext = context;
}
