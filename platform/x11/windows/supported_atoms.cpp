/*
 * Answers whether an atom is in the window manager's list from a copy kept under a mutex, reading
 * the list from the server when no valid copy is held.
 */
#include "platform/x11/windows/supported_atoms.h"

#include <algorithm>

namespace platform::x11 {

bool SupportedAtoms::Supports(Display* display, const Atoms& atoms, Atom atom) {
    const auto named = [atom](const std::vector<std::uint32_t>& list) {
        return std::find(list.begin(), list.end(), static_cast<std::uint32_t>(atom)) != list.end();
    };
    std::uint32_t generation = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (known_) {
            return named(supported_);
        }
        // Remembered so that a Forget during the unlocked read can be noticed afterwards.
        generation = generation_;
    }
    // Read without the lock: the event thread must never wait for another connection's answer.
    std::vector<std::uint32_t> supported = ReadSupported(display, atoms);
    const bool answer = named(supported);
    std::lock_guard<std::mutex> lock(mutex_);
    // A list overtaken by a change still answers this call but is not stored, so the next call
    // reads again.
    if (generation == generation_) {
        supported_ = std::move(supported);
        known_ = true;
    }
    return answer;
}

void SupportedAtoms::Forget() noexcept {
    std::lock_guard<std::mutex> lock(mutex_);
    ++generation_;
    known_ = false;
}

}  // namespace platform::x11
