#include "platform/platform.h"

#include <atomic>

namespace platform {
namespace {
std::atomic<Platform*> g_installedPlatform{nullptr};
}  // namespace

Platform& Os() noexcept {
    return *g_installedPlatform.load(std::memory_order_acquire);
}

Platform* InstallPlatform(Platform* platform) noexcept {
    return g_installedPlatform.exchange(platform, std::memory_order_acq_rel);
}

}  // namespace platform
