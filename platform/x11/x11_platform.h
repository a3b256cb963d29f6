#pragma once

// The operating-system seam on a native Linux desktop: an X11 server with an EWMH window manager.
//
// The event loop that runs the hook procedures is the caller's: it watches ConnectionFd() for
// input (a QSocketNotifier, or poll) and calls ProcessPendingEvents() on the GUI thread whenever
// the descriptor is readable, and only then. The descriptor is readable whenever events wait, on
// the socket or in Xlib's queue (x11_platform.cpp says how the seam keeps that true).
//
// Threading model: as the seam requires. The window, cursor, key-state and time operations may be
// called from any thread; the hook operations, ConnectionFd and ProcessPendingEvents belong to
// the GUI thread. This header pulls in no X11 header, so Qt code may include it.

#include "platform/platform.h"

namespace platform::x11 {

class X11Platform : public Platform {
public:
    // Connects to `displayName` (null: $DISPLAY); null when the display cannot be opened. The
    // object is never destroyed: detached switch threads may still use it after main returns.
    static X11Platform* Open(const char* displayName);

    virtual int ConnectionFd() const noexcept = 0;
    virtual void ProcessPendingEvents() noexcept = 0;

    // Whether the window manager left the last activation request unanswered: half a second later
    // the target is not in front, and either nothing changed in front or the target was marked as
    // demanding attention. sway does so by default, turning each switch into an "urgent" hint.
    // Judged once per request; the answer holds until a later request is judged. GUI thread only.
    virtual bool ActivationRequestsRefused() noexcept = 0;
    // The X server is Xwayland: the compositor owns the pointer and a program cannot move it, so
    // SetCursorPos leaves it alone (a warp would only move X's idea of it, and the next motion would
    // put it back somewhere else).
    virtual bool CursorCannotBeMoved() const noexcept = 0;
    // The server closed the connection that input arrives on, or it failed: no more events will
    // come. The caller must end the program; nothing of the seam's input side works any longer.
    virtual bool InputConnectionLost() const noexcept = 0;
};

}  // namespace platform::x11
