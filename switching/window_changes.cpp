#include "switching/window_changes.h"

#include <atomic>
#include <cstddef>

#include "platform/os_codes.h"
#include "platform/platform.h"

namespace {

struct EventRange {
    std::uint32_t first;
    std::uint32_t last;
};

// What can move, resize, show, hide, minimise, restore or bring forward a top-level window, each
// range holding nothing else: every event of a range costs a message to the watching thread,
// wanted or not. A window that closes is hidden first; a drag is a run of location changes.
constexpr EventRange kWatchedEvents[] = {
    {winevent::SystemForeground, winevent::SystemForeground},
    {winevent::SystemMinimizeStart, winevent::SystemMinimizeEnd},
    {winevent::ObjectShow, winevent::ObjectHide},
    {winevent::ObjectLocationChange, winevent::ObjectLocationChange},
};
constexpr std::size_t kRanges = sizeof kWatchedEvents / sizeof kWatchedEvents[0];

std::atomic<std::uint32_t> g_changes{0};
bool g_watching = false;
platform::HookHandle g_hooks[kRanges] = {};  // all 0 while the platform's own notices come instead
// Set on the GUI thread, read where the notices are delivered.
std::atomic<WindowChangeListener> g_listener{nullptr};
std::atomic<void*> g_listenerContext{nullptr};

void CountChange() noexcept {
    g_changes.fetch_add(1, std::memory_order_relaxed);
    if (const WindowChangeListener listener = g_listener.load(std::memory_order_acquire)) {
        listener(g_listenerContext.load(std::memory_order_acquire));
    }
}

// On the platform's window-event thread, for every event in the ranges, of any window and any of
// its parts: only a window's own events count, the cursor's and the caret's never.
void CountWindowEvent(std::uint32_t, platform::WindowHandle window, std::int32_t object,
                      std::int32_t child) noexcept {
    if (window != 0 && object == winevent::ObjectIdWindow && child == winevent::ChildIdSelf) {
        CountChange();
    }
}

void UnhookWindowEvents() {
    for (platform::HookHandle& hook : g_hooks) {
        if (hook != 0) {
            platform::Os().UnhookWinEvent(hook);
            hook = 0;
        }
    }
}

// All ranges or none.
bool HookWindowEvents() {
    for (std::size_t i = 0; i < kRanges; ++i) {
        g_hooks[i] =
            platform::Os().SetWinEventHook(kWatchedEvents[i].first, kWatchedEvents[i].last, CountWindowEvent);
        if (g_hooks[i] == 0) {
            UnhookWindowEvents();
            return false;
        }
    }
    return true;
}

}  // namespace

bool WatchWindowChanges(bool watch) {
    if (watch && !g_watching) {
        g_watching = HookWindowEvents() || platform::Os().SetWinEventHook(CountChange);
        CountChange();  // whatever happened while nobody was told is news
    } else if (!watch && g_watching) {
        if (g_hooks[0] != 0) {
            UnhookWindowEvents();
        } else {
            platform::Os().SetWinEventHook(nullptr);
        }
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
    g_listener.store(nullptr, std::memory_order_release);
    g_listenerContext.store(context, std::memory_order_release);
    g_listener.store(listener, std::memory_order_release);
}
