#pragma once

// System-wide keyboard and mouse events, observed through XInput2 raw events on the root window
// and handed to the installed hook procedures as the Win32 low-level hooks would hand them over.
// Nothing is grabbed or consumed: every event still reaches its window.
//
// Threading model: owns the events connection and is used only by the thread that drives the
// event loop (the GUI thread), which is where the hook procedures then run. The key state it keeps
// is read from other threads through KeyState. Which calls may use the connection, and when:
// x11_platform.cpp.

#include <X11/Xlib.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "platform/x11/input/events_descriptor.h"
#include "platform/x11/input/injection_marker.h"
#include "platform/x11/input/key_state.h"
#include "platform/x11/input/keyboard_map.h"
#include "platform/x11/windows/client_list_cache.h"
#include "platform/x11/windows/front_window_cache.h"
#include "platform/x11/windows/supported_atoms.h"

namespace platform::x11 {

class RawInputSource {
public:
    RawInputSource(Display* display, KeyState& keyState, FrontWindowCache& frontWindow,
                   InjectionMarker& injectionMarker, ClientListCache& clients, SupportedAtoms& supported);
    RawInputSource(const RawInputSource&) = delete;
    RawInputSource& operator=(const RawInputSource&) = delete;

    // False when the server lacks XInput2; no events are then ever selected.
    bool IsAvailable() const noexcept { return xinputOpcode_ >= 0; }

    // Null removes the procedure; the raw events of a device are selected only while it has one.
    void SetKeyboardProcedure(HookProcedure procedure);
    void SetMouseProcedure(HookProcedure procedure);

    // Called once per batch of events in which a child of the root (a window manager's frame or
    // an unmanaged window) was moved, resized, mapped or unmapped, or the window in front changed;
    // null stops watching for those.
    void SetWindowChangeProcedure(WindowChangeProcedure procedure);

    // Readable while events wait, on the socket or in Xlib's queue.
    int ConnectionFd() const noexcept { return descriptor_.Fd(); }
    // Reads what the server has sent so far and runs the hook procedures for it, in order, until
    // Xlib's queue is empty. Never waits for new events. Reads nothing once the connection is lost.
    void ProcessPendingEvents() noexcept;
    // The server closed the connection or it failed. An idle player's connection is merely quiet:
    // only the socket's end or error counts, never a time without events.
    bool ConnectionLost() const noexcept { return lost_; }
    // Whether the caller is the thread that reads the events (and runs the hook procedures).
    bool OnEventThread() const noexcept { return eventThread_.load() == std::this_thread::get_id(); }
    // How many changes of the window in front the events read so far told of; any thread.
    std::uint32_t FrontChanges() const noexcept { return frontChanges_.load(std::memory_order_relaxed); }

private:
    void SelectRawEvents();
    void WatchKeyboard();
    void ReloadKeyboard();
    bool ConnectionAlive() const noexcept;
    void FindInjectingDevices();
    void HandleRawEvent(const XGenericEventCookie& cookie);
    void DeliverKey(int keycode, bool press, std::uint32_t time, bool injected,
                    std::uintptr_t extraInfo) noexcept;
    void ReportKey(VirtualKey key, std::uint32_t scanCode, bool press, std::uint32_t time, bool injected,
                   std::uintptr_t extraInfo) noexcept;
    void DeliverButton(int button, bool press, std::uint32_t time, bool injected) noexcept;
    void DeliverMouse(std::uintptr_t messageKind, std::uint32_t mouseData, std::uint32_t time,
                      bool injected) noexcept;

    Display* display_;
    EventsDescriptor descriptor_;
    WindowChangeProcedure windowChange_ = nullptr;
    Window root_;
    KeyState& keyState_;
    FrontWindowCache& frontWindow_;
    InjectionMarker& injectionMarker_;
    ClientListCache& clients_;
    SupportedAtoms& supported_;
    Atom activeWindowAtom_;
    Atom supportedAtom_;
    std::atomic<std::thread::id> eventThread_{};
    std::atomic<std::uint32_t> frontChanges_{0};
    KeyboardMap keyboardMap_;
    // Set by a change of the keyboard description; the map is read again before the next key.
    bool keyboardMapStale_ = false;
    // Whether the left Control reported with AltGr's press was this program's own report, and so
    // is reported released with AltGr.
    bool altGrControl_ = false;
    int xinputOpcode_ = -1;
    bool lost_ = false;
    int xkbEventBase_ = -1;
    unsigned numLockMask_ = 0;
    bool numLockOn_ = false;
    std::vector<int> injectingDevices_;  // the XTest devices: their events count as injected
    HookProcedure keyboardProcedure_ = nullptr;
    HookProcedure mouseProcedure_ = nullptr;
};

}  // namespace platform::x11
