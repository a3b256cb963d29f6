#include "keys/switch_config.h"

// Deliberately leaked: see the header.
SwitchConfig& g_switchConfig = *new SwitchConfig();
std::mutex& g_switchConfigMutex = *new std::mutex();

namespace {
// Guarded by g_switchConfigMutex; always holds the same value as g_switchConfig.
std::shared_ptr<const SwitchConfig>& g_sharedSwitchConfig =
    *new std::shared_ptr<const SwitchConfig>(std::make_shared<const SwitchConfig>());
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
}  // the record replaced is released here, after the lock

std::shared_ptr<const SwitchConfig> SharedSwitchConfig() {
    std::lock_guard<std::mutex> lock(g_switchConfigMutex);
    return g_sharedSwitchConfig;
}
