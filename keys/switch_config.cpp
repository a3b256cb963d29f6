#include "keys/switch_config.h"

#include <atomic>
#include <cstdint>
#include <iterator>
#include <thread>

#include "keys/nth_window_keys.h"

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

// Written under the lock; each word on its own, so a reader racing a change of settings may judge one
// key by the old list, as it would a moment earlier.
void PublishSwitchingKeys(const SwitchConfig& config) {
    using namespace switch_config_detail;
    std::uint64_t words[kKeyCodes / kBitsPerWord] = {};
    const auto mark = [&words](std::int32_t code) {
        if (code > 0 && static_cast<std::uint32_t>(code) < kKeyCodes) {
            words[code / kBitsPerWord] |= std::uint64_t{1} << (code % kBitsPerWord);
        }
    };
    for (const std::vector<KeyBinding>* list : {&config.switchKeys, &config.switchBackKeys}) {
        for (const KeyBinding& binding : *list) {
            mark(binding.code);
        }
    }
    for (const CycleGroup& group : config.cycleGroups) {
        mark(group.next.code);
        mark(group.back.code);
    }
    for (const KeyBinding* single : {&config.lastWindowKey, &config.skipKey, &config.arrangeKey}) {
        mark(single->code);
    }
    if (config.switchToNthKey.code != 0) {
        const KeyRange keys = NthWindowKeys(config.switchToNthKey.code);
        for (std::int32_t code = keys.first; code <= keys.last; ++code) {
            mark(code);
        }
    }
    for (std::size_t i = 0; i < std::size(words); ++i) {
        g_switchingKeys[i].store(words[i], std::memory_order_relaxed);
    }
}
}  // namespace

std::atomic<std::uint64_t> switch_config_detail::g_switchingKeys[kKeyCodes / kBitsPerWord] = {};

SwitchConfig GetSwitchConfig() {
    std::lock_guard<std::mutex> lock(g_switchConfigMutex);
    return g_switchConfig;
}

void SetSwitchConfig(const SwitchConfig& config) {
    std::shared_ptr<const SwitchConfig> shared = std::make_shared<const SwitchConfig>(config);
    std::lock_guard<std::mutex> lock(g_switchConfigMutex);
    g_switchConfig = config;
    g_sharedSwitchConfig.swap(shared);
    PublishSwitchingKeys(config);
    g_publishedCount.fetch_add(1, std::memory_order_release);
}  // the record replaced is released here, after the lock

// The hooks ask for the record at every event they evaluate, all on the thread that installed
// them, and a new one is published only when the player changes a setting. So the first thread
// that asks keeps a reference of its own to the newest record, and takes the lock only when one
// more has been published since; any other thread takes the lock each time. (A thread_local copy
// would serve every thread, but a thread_local with a destructor is not safe in the detached switch
// threads with every runtime the program is built with.)
namespace {
std::atomic<std::thread::id> g_keepingThread{};
// Used by the keeping thread only; never destroyed, like the records above.
std::shared_ptr<const SwitchConfig>& g_kept = *new std::shared_ptr<const SwitchConfig>();
std::uint64_t g_keptCount = 0;
}  // namespace

std::shared_ptr<const SwitchConfig> SharedSwitchConfig() {
    const std::thread::id self = std::this_thread::get_id();
    // A plain load at every call; the claim, a locked exchange, only until some thread has made it.
    std::thread::id keeper = g_keepingThread.load(std::memory_order_relaxed);
    if (keeper == std::thread::id{} &&
        g_keepingThread.compare_exchange_strong(keeper, self, std::memory_order_relaxed)) {
        keeper = self;
    }
    if (keeper != self) {
        std::lock_guard<std::mutex> lock(g_switchConfigMutex);
        return g_sharedSwitchConfig;
    }
    if (g_publishedCount.load(std::memory_order_acquire) != g_keptCount) {
        std::lock_guard<std::mutex> lock(g_switchConfigMutex);
        g_kept = g_sharedSwitchConfig;
        g_keptCount = g_publishedCount.load(std::memory_order_relaxed);
    }
    return g_kept;
}
