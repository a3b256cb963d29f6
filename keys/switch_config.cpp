#include "keys/switch_config.h"

// Deliberately leaked: see the header.
SwitchConfig& g_switchConfig = *new SwitchConfig();
std::mutex& g_switchConfigMutex = *new std::mutex();

SwitchConfig GetSwitchConfig() {
    std::lock_guard<std::mutex> lock(g_switchConfigMutex);
    return g_switchConfig;
}

void SetSwitchConfig(const SwitchConfig& config) {
    std::lock_guard<std::mutex> lock(g_switchConfigMutex);
    g_switchConfig = config;
}
