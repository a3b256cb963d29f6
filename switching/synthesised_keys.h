#pragma once

// The keys that this program presses itself. Every synthesised key goes through here, carrying
// the program's signature (os::OwnInputSignature) so that the hook procedures can tell it apart,
// and every press is remembered until its release, so that the program can let go of all of them
// when it ends.
//
// Threading model: any thread. One mutex orders presses, releases and the closing; it is held
// across the SendInput call, so no press can slip in after the closing has released everything.

#include <cstdint>
#include <map>
#include <mutex>

class SynthesisedKeys {
public:
    // Sends a press of the key; false (and nothing sent) once closed.
    bool Press(std::uint16_t virtualKey);
    // Sends the release of a key that Press pressed; nothing when the closing released it already.
    void Release(std::uint16_t virtualKey);
    // Releases every key still held down by Press; from then on Press sends nothing.
    void Close() noexcept;

private:
    std::mutex mutex_;
    bool closed_ = false;
    std::map<std::uint16_t, int> held_;  // presses not yet released, per key
};

// The program's one instance, never destroyed: switch threads may still use it after main returns.
SynthesisedKeys& OwnKeys() noexcept;
