#pragma once

// The window manager's view of the desktop, read from and requested through the EWMH and ICCCM
// properties of the root window and the client windows.
//
// Threading model: none of its own. Every function uses the connection it is given; the caller
// keeps that connection to one thread at a time.

#include <X11/Xlib.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace platform::x11 {

struct Atoms {
    Atom netActiveWindow;
    Atom netClientList;
    Atom netCurrentDesktop;
    Atom netFrameExtents;
    Atom netMoveresizeWindow;
    Atom netRestackWindow;
    Atom netSupported;
    Atom netWmDesktop;
    Atom netWmPid;
    Atom netWmState;
    Atom netWmStateDemandsAttention;
    Atom netWmStateMaximizedHorz;
    Atom netWmStateMaximizedVert;
    Atom netWmWindowType;
    Atom netWmWindowTypeNormal;
    Atom netWorkarea;
    Atom wmState;
};

Atoms InternAtoms(Display* display);

// _NET_CLIENT_LIST; false when the window manager keeps none.
bool ReadClientList(Display* display, const Atoms& atoms, std::vector<Window>& clients);

// The managed top-level windows: _NET_CLIENT_LIST, or without an EWMH window manager the client
// windows (those with WM_STATE) among the root's children and grandchildren; with no window
// manager at all, the root's mapped children that name a class.
std::vector<Window> ReadTopLevelWindows(Display* display, const Atoms& atoms);

// The window in front as the window manager tells it in _NET_ACTIVE_WINDOW (0 when that names no
// window). Without that property (no EWMH window manager), the top-level window that holds the
// input focus; `fromWindowManager` says which of the two answered.
Window ReadActiveWindow(Display* display, const Atoms& atoms, bool& fromWindowManager);

// Copies the class name that stands for the window's Win32 class (see game_client_class.h),
// zero-terminated and truncated to the buffer; returns its length, 0 when the window has no class.
// `processName` is the name of the window's process (client_process.h), empty when not read.
int ReadClassName(Display* display, const Atoms& atoms, Window window, std::string_view processName,
                  char* buffer, int bufferSize);

// WM_TRANSIENT_FOR: the window that owns this one, None when no other does.
Window ReadTransientFor(Display* display, Window window);
// Whether _NET_WM_WINDOW_TYPE is unset or names a normal window first (not a dialog, a toolbar,
// a splash screen and the like).
bool IsTypedNormal(Display* display, const Atoms& atoms, Window window);

// ICCCM WM_STATE Iconic: the window manager shows the window minimised.
bool IsMinimised(Display* display, const Atoms& atoms, Window window);
// _NET_WM_STATE maximised either way: the window manager keeps it filling the work area in that
// direction, and moves none of it at a program's request.
bool IsMaximised(Display* display, const Atoms& atoms, Window window);
// Asks, as a pager would, for both maximised states to be removed: the window goes back to its
// size before.
void RequestUnmaximise(Display* display, const Atoms& atoms, Window window);

// Whether the window can be brought in front: it is on screen, minimised, or on another workspace
// (ICCCM WM_STATE Normal or Iconic); without a window manager, whether it is mapped.
bool IsShownOrMinimised(Display* display, const Atoms& atoms, Window window);

// _NET_FRAME_EXTENTS: left, right, top, bottom; all 0 when the window has no frame.
struct FrameExtents {
    long left = 0;
    long right = 0;
    long top = 0;
    long bottom = 0;
};
FrameExtents ReadFrameExtents(Display* display, const Atoms& atoms, Window window);

// Whether the window asks for the user's attention: the urgency hint of WM_HINTS or
// _NET_WM_STATE_DEMANDS_ATTENTION. Some compositors mark a window so instead of activating it.
bool IsDemandingAttention(Display* display, const Atoms& atoms, Window window);

// _NET_WM_PID, 0 when unknown.
std::uint32_t ReadProcessId(Display* display, const Atoms& atoms, Window window);

// A mark of the program's own on a window: a property named `name`. HasMark asks any window.
bool SetMark(Display* display, Window window, const char* name);
bool HasMark(Display* display, Window window, const char* name);


// Asks the window manager, as a pager would (source 2), to show the window's workspace, restore it
// if minimised and make it active; `time` is the server time of the user's input that asked for
// it (0: none known). Without a window manager that takes such requests, raises the window and
// gives it the input focus directly (`managerActivates`: whether it takes them, SupportedAtoms).
// True when the window's workspace was asked for first.
bool RequestActivation(Display* display, const Atoms& atoms, Window window, Time time, bool managerActivates);
void RequestRaise(Display* display, const Atoms& atoms, Window window);
// The atoms that _NET_SUPPORTED names.
std::vector<std::uint32_t> ReadSupported(Display* display, const Atoms& atoms);
// _NET_WORKAREA of the current workspace: the screen less the panels; false when not kept.
bool ReadWorkArea(Display* display, const Atoms& atoms, Rect& work);
// Asks, as a pager would, for the window to be moved and resized so that its whole frame takes
// `outer`: by _NET_MOVERESIZE_WINDOW when the window manager takes it (`viaWindowManager`), else
// by a configure request, which places the frame's corner (ICCCM NorthWest gravity).
void RequestMoveResize(Display* display, const Atoms& atoms, Window window, const Rect& outer,
                       bool viaWindowManager);
// The root's child just above the root's child that holds the window (its frame), None when that
// is on top or the window is gone.
Window ReadWindowAbove(Display* display, Window window);

}  // namespace platform::x11
