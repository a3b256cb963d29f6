#include "keys/switch_config.h"

#include <atomic>
#include <cstdint>

// Deliberately leaked: see the header.
SwitchConfig& g_switchConfig = *new SwitchConfig();
std::mutex& g_switchConfigMutex = *new std::mutex();

namespace {
// Guarded by g_switchConfigMutex; always holds the same value as g_switchConfig.
std::shared_ptr<const SwitchConfig>& g_sharedSwitchConfig =
    *new std::shared_ptr<const SwitchConfig>(std::make_shared<const SwitchConfig>());
// Counts the records published, so that a reader can tell without the lock that its copy is the
// newest. Written under the lock; trivially destructible, so it outlives every reader.
std::atomic<std::uint64_t> g_publishedCount{1};
}  // namespace

SwitchConfig GetSwitchConfig() {
    std::lock_guard<std::mutex> lock(g_switchConfigMutex);
    return g_switchConfig;
}

void SetSwitchConfig(const SwitchConfig& config) {
    std::shared_ptr<const SwitchConfig> shared = std::make_shared<const SwitchConfig>(config);
    std::lock_guard<std::mutex> lock(g_switchConfigMutex);
    g_switchConfig = config;
    g_sharedSwitchConfig.swap(shared);
    g_publishedCount.fetch_add(1, std::memory_order_release);
}  // the record replaced is released here, after the lock

// The hooks ask for the record at every event they evaluate, and a new one is published only when
// the player changes a setting: each thread keeps its own reference to the newest, and takes the
// lock only when one more has been published since.
std::shared_ptr<const SwitchConfig> SharedSwitchConfig() {
    thread_local std::shared_ptr<const SwitchConfig> kept;
    thread_local std::uint64_t keptCount = 0;
    if (g_publishedCount.load(std::memory_order_acquire) != keptCount) {
        std::lock_guard<std::mutex> lock(g_switchConfigMutex);
        kept = g_sharedSwitchConfig;
        keptCount = g_publishedCount.load(std::memory_order_relaxed);
    }
    return kept;
}
