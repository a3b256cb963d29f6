#pragma once

// The up/down and toggle state of every virtual key, kept from the observed event stream the way
// Windows keeps it for a hook thread: an event's own change is recorded after the hook procedures
// have seen it, so they read the state from before the event.
//
// Threading model: written only by the thread that reads the input events (the GUI thread); read
// from any thread, switch threads included. Each key is one atomic byte, so a reader never waits.

#include <array>
#include <atomic>
#include <cstdint>

namespace platform::x11 {

class KeyState {
public:
    void Press(std::uint8_t virtualKey) noexcept;
    void Release(std::uint8_t virtualKey) noexcept;

    // As GetKeyState: negative while the key is down, low bit set while it is toggled on. The
    // generic Shift, Control and Alt codes answer for either of their two side-specific keys.
    std::int16_t Query(int virtualKey) const noexcept;

private:
    static constexpr std::uint8_t kDown = 0x80;
    static constexpr std::uint8_t kToggled = 0x01;

    std::uint8_t Bits(int virtualKey) const noexcept;

    std::array<std::atomic<std::uint8_t>, 256> keys_{};
};

}  // namespace platform::x11
