/*
 * Shows a small fixed-size window with a text and an OK button, drawn with plain Xlib calls, and
 * runs its own event loop until the user dismisses it. The window is created with its properties
 * first and mapped afterwards, and its content is painted only in answer to Expose events. A key,
 * a click on the button, the window manager's close request or the window's destruction ends the
 * loop.
 */
#include "platform/x11/windows/message_box.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <cstdio>
#include <cstring>

namespace platform::x11 {
namespace {

constexpr int kIdOk = 1;
constexpr int kWidth = 360;
constexpr int kHeight = 100;
constexpr int kMargin = 20;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 26;
// Centres the button: (360 - 80) / 2 = 140. With kButtonY = 100 - 26 - 12 = 62 it covers x 140 to
// 219 and y 62 to 87, which is what both Draw and IsOnButton work from.
constexpr int kButtonX = (kWidth - kButtonWidth) / 2;
constexpr int kButtonY = kHeight - kButtonHeight - 12;

int TextLength(const char* text) {
    return static_cast<int>(std::strlen(text));
}

// Repaints everything on each call, since the server need not keep the content of a covered
// window. XDrawString takes y as the baseline of the text, hence the offsets added to the margin
// and the button's top.
void Draw(Display* display, Window window, GC gc, const char* text) {
    XClearWindow(display, window);
    XDrawString(display, window, gc, kMargin, kMargin + 12, text, TextLength(text));
    XDrawRectangle(display, window, gc, kButtonX, kButtonY, kButtonWidth, kButtonHeight);
    XDrawString(display, window, gc, kButtonX + kButtonWidth / 2 - 6, kButtonY + 17, "OK", 2);
}

bool IsOnButton(const XButtonEvent& click) {
    return click.x >= kButtonX && click.x < kButtonX + kButtonWidth && click.y >= kButtonY &&
           click.y < kButtonY + kButtonHeight;
}

// XLookupKeysym wants a non-const event, so it gets a copy. Index 0 takes the key's unshifted
// symbol, so held modifiers make no difference.
bool ClosesBox(const XKeyEvent& key) {
    XKeyEvent copy = key;
    const KeySym keysym = XLookupKeysym(&copy, 0);
    return keysym == XK_Return || keysym == XK_KP_Enter || keysym == XK_Escape || keysym == XK_space;
}

Window CreateBoxWindow(Display* display, const char* caption, Atom deleteWindow) {
    const int screen = DefaultScreen(display);
    const Window window = XCreateSimpleWindow(display, RootWindow(display, screen),
                                              (DisplayWidth(display, screen) - kWidth) / 2,
                                              (DisplayHeight(display, screen) - kHeight) / 2, kWidth, kHeight,
                                              1, BlackPixel(display, screen), WhitePixel(display, screen));
    // StructureNotifyMask brings the DestroyNotify that ends the loop when the window disappears;
    // without it the loop would wait on.
    XSelectInput(display, window, ExposureMask | KeyPressMask | ButtonReleaseMask | StructureNotifyMask);
    XStoreName(display, window, caption);
    XClassHint classHint{const_cast<char*>("tarnwhistle"), const_cast<char*>("Tarnwhistle")};
    XSetClassHint(display, window, &classHint);
    XSizeHints size{};
    size.flags = PPosition | PMinSize | PMaxSize;
    // Equal minimum and maximum sizes ask the window manager not to resize the box, as the layout
    // is made of constants.
    size.min_width = size.max_width = kWidth;
    size.min_height = size.max_height = kHeight;
    XSetWMNormalHints(display, window, &size);
    const Atom windowType = XInternAtom(display, "_NET_WM_WINDOW_TYPE", False);
    Atom dialog = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DIALOG", False);
    // Format 32 data is handed to Xlib as an array of longs, which is the size of an Atom, so the
    // address of dialog can be passed as it is.
    XChangeProperty(display, window, windowType, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&dialog), 1);
    Atom protocols[] = {deleteWindow};
    // With WM_DELETE_WINDOW announced, the window manager sends a ClientMessage on closing instead
    // of cutting the connection.
    XSetWMProtocols(display, window, protocols, 1);
    return window;
}

}  // namespace

int ShowMessageBox(const char* displayName, const char* text, const char* caption) {
    // Written before the display is opened, so the message is still readable when no box can be
    // shown.
    std::fprintf(stderr, "%s: %s\n", caption, text);
    Display* display = XOpenDisplay(displayName);
    if (display == nullptr) {
        return 0;
    }
    const Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    const Window window = CreateBoxWindow(display, caption, deleteWindow);
    const GC gc = DefaultGC(display, DefaultScreen(display));
    XMapRaised(display, window);
    bool destroyed = false;
    for (bool open = true; open;) {
        XEvent event;
        XNextEvent(display, &event);
        switch (event.type) {
            case Expose:
                Draw(display, window, gc, text);
                break;
            case KeyPress:
                open = !ClosesBox(event.xkey);
                break;
            case ButtonRelease:
                open = !IsOnButton(event.xbutton);
                break;
            case ClientMessage:
                // Other client messages leave the box open; the first data item tells which
                // protocol is meant.
                open = static_cast<Atom>(event.xclient.data.l[0]) != deleteWindow;
                break;
            case DestroyNotify:  // destroyed from outside, as a session ends
                open = false;
                destroyed = true;
                break;
            default:
                break;
        }
    }
    // Destroying a window that is already gone would raise a BadWindow error, which Xlib's default
    // handler answers by ending the process.
    if (!destroyed) {
        XDestroyWindow(display, window);
    }
    XCloseDisplay(display);
    return kIdOk;
}

}  // namespace platform::x11
