#include "switching/synthesised_keys.h"

#include "platform/os_codes.h"
#include "platform/platform.h"

namespace {

void SendKey(std::uint16_t virtualKey, std::uint32_t flags) {
    platform::KeyboardInput input;
    input.virtualKey = virtualKey;
    input.flags = flags;
    input.extraInfo = os::OwnInputSignature;
    platform::Os().SendInput(input);
}

}  // namespace

bool SynthesisedKeys::Press(std::uint16_t virtualKey) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (closed_) {
        return false;
    }
    SendKey(virtualKey, 0);
    ++held_[virtualKey];
    return true;
}

void SynthesisedKeys::Release(std::uint16_t virtualKey) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto held = held_.find(virtualKey);
    if (held == held_.end()) {
        return;
    }
    // Counted down first: a release that throws must not be sent again by the closing.
    if (--held->second == 0) {
        held_.erase(held);
    }
    SendKey(virtualKey, os::KeyEventKeyUp);
}

void SynthesisedKeys::Close() noexcept {
    std::lock_guard<std::mutex> lock(mutex_);
    closed_ = true;
    for (const auto& held : held_) {
        try {
            SendKey(held.first, os::KeyEventKeyUp);  // one release lets go of a key, however often pressed
        } catch (...) {
            // Nothing more can be done for this key; the others still get theirs.
        }
    }
    held_.clear();
}

SynthesisedKeys& OwnKeys() noexcept {
    static auto* const keys = new SynthesisedKeys();
    return *keys;
}
