#pragma once

// The window in front, its class name and its process, as the events read so far leave them. Windows answers
// "which window is in front, of which class" from memory; on X11 each answer is a round trip to
// the server, and the hook procedures ask it for every key and mouse event of the desktop,
// mouse moves included. The event connection watches _NET_ACTIVE_WINDOW and forgets both answers
// when it changes, so the hook procedures ask the server once per change instead of per event. A
// window keeps its process.
//
// Threading model: used on the event (GUI) thread only; other threads always ask the server.

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/platform.h"

namespace platform::x11 {

class FrontWindowCache {
public:
    void Forget() noexcept {
        windowKnown_ = false;
        classKnown_ = false;
        processKnown_ = false;
    }

    bool Window(WindowHandle& window) const noexcept {
        window = window_;
        return windowKnown_;
    }

    void RememberWindow(WindowHandle window) noexcept {
        window_ = window;
        windowKnown_ = true;
        classKnown_ = false;
        processKnown_ = false;
    }

    // The process of the window in front; false when not known.
    bool Process(WindowHandle window, ProcessId& process) const noexcept {
        process = process_;
        return processKnown_ && window == window_;
    }

    void RememberProcess(WindowHandle window, ProcessId process) noexcept {
        if (windowKnown_ && window == window_) {
            process_ = process;
            processKnown_ = true;
        }
    }

    // The class name of the window in front, copied as GetClassNameA would; -1 when not known.
    int CopyClassName(WindowHandle window, char* buffer, int bufferSize) const noexcept {
        if (!classKnown_ || window != window_ || bufferSize <= 0) {
            return -1;
        }
        const int length = std::min(classLength_, bufferSize - 1);
        std::memcpy(buffer, className_.data(), static_cast<std::size_t>(length));
        buffer[length] = '\0';
        return length;
    }

    void RememberClassName(WindowHandle window, const char* name, int length) noexcept {
        // A name too long for the room kept here is simply asked for again next time.
        if (windowKnown_ && window == window_ && length > 0 &&
            length <= static_cast<int>(className_.size())) {
            std::memcpy(className_.data(), name, static_cast<std::size_t>(length));
            classLength_ = length;
            classKnown_ = true;
        }
    }

private:
    WindowHandle window_ = 0;
    bool windowKnown_ = false;
    std::array<char, 256> className_{};
    int classLength_ = 0;
    bool classKnown_ = false;
    ProcessId process_ = 0;
    bool processKnown_ = false;
};

}  // namespace platform::x11
