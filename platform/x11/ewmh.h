#pragma once

// The window manager's view of the desktop, read from and requested through the EWMH and ICCCM
// properties of the root window and the client windows.
//
// Threading model: none of its own. Every function uses the connection it is given; the caller
// keeps that connection to one thread at a time.

#include <X11/Xlib.h>

#include <cstdint>
#include <vector>

namespace platform::x11 {

struct Atoms {
    Atom netActiveWindow;
    Atom netClientList;
    Atom netFrameExtents;
    Atom netRestackWindow;
    Atom netWmPid;
    Atom wmState;
};

Atoms InternAtoms(Display* display);

// The managed top-level windows: _NET_CLIENT_LIST, or without an EWMH window manager the client
// windows (those with WM_STATE) among the root's children and grandchildren.
std::vector<Window> ReadTopLevelWindows(Display* display, const Atoms& atoms);

// 0 when the property is unset or names no window.
Window ReadActiveWindow(Display* display, const Atoms& atoms);

// Copies the class part of WM_CLASS, byte for byte and zero-terminated, truncated to the buffer;
// returns its length, 0 when the window has no class.
int ReadClassName(Display* display, Window window, char* buffer, int bufferSize);

// _NET_FRAME_EXTENTS: left, right, top, bottom; all 0 when the window has no frame.
struct FrameExtents {
    long left = 0;
    long right = 0;
    long top = 0;
    long bottom = 0;
};
FrameExtents ReadFrameExtents(Display* display, const Atoms& atoms, Window window);

// _NET_WM_PID, 0 when unknown.
std::uint32_t ReadProcessId(Display* display, const Atoms& atoms, Window window);

// Sends a client message about `window` to the window manager, as a pager would (source 2).
void RequestActivation(Display* display, const Atoms& atoms, Window window);
void RequestRaise(Display* display, const Atoms& atoms, Window window);

}  // namespace platform::x11
