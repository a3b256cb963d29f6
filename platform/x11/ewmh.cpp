/*
 * Reads window information from an X server and asks the window manager to activate or raise
 * windows. Every property read goes through one helper that owns the returned memory and reports
 * no elements when the property is missing or of another type, so callers need only check the
 * count or the pointer. The requests travel as client messages to the root window. The atoms must
 * be interned first, on the same display that is passed with them later.
 */
#include "platform/x11/ewmh.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace platform::x11 {
namespace {

constexpr long kPagerSource = 2;  // EWMH source indication: a pager or similar tool acting for the user
constexpr long kRestackAbove = Above;

struct XFreeDeleter {
    void operator()(unsigned char* data) const { XFree(data); }
};

// One property value as the server returned it; `items` counts elements of its format (for
// format 32 each element is a long, whatever the size of a long).
struct Property {
    // Xlib allocates this buffer, so it has to be released with XFree rather than delete.
    std::unique_ptr<unsigned char, XFreeDeleter> data;
    unsigned long items = 0;

    // T must match the property's format: long for format 32, char for format 8. The pointer lives
    // only as long as this Property.
    template <typename T>
    const T* As() const {
        return reinterpret_cast<const T*>(data.get());
    }
};

// A maxLongs limit counts 32-bit units, and a longer value is cut off there without notice. The
// buffer is owned before any check, so it is released on every path.
Property ReadProperty(Display* display, Window window, Atom property, Atom type, long maxLongs) {
    Atom actualType = None;
    int actualFormat = 0;
    unsigned long items = 0;
    unsigned long bytesAfter = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, window, property, 0, maxLongs, False, type, &actualType,
                                          &actualFormat, &items, &bytesAfter, &data);
    Property result;
    result.data.reset(data);
    // On a type mismatch the server still names the actual type, so data can be non-null while
    // items stays 0.
    if (status == Success && actualType == type && data != nullptr) {
        result.items = items;
    }
    return result;
}

// Asks for zero length, since only existence matters: Xlib allocates one extra byte even for an
// empty value, so the pointer is null only when nothing was read.
bool HasProperty(Display* display, Window window, Atom property) {
    return ReadProperty(display, window, property, AnyPropertyType, 0).data != nullptr;
}

std::vector<Window> Children(Display* display, Window window) {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    std::vector<Window> result;
    // A window without children yields a null list, which gives an empty result just as a failed
    // query does.
    if (XQueryTree(display, window, &root, &parent, &children, &count) != 0 && children != nullptr) {
        result.assign(children, children + count);
        XFree(children);
    }
    return result;
}

// Looks at most two levels below the root. A child that carries the property itself is taken as
// the client, and its own children are not searched.
std::vector<Window> ClientsByWmState(Display* display, const Atoms& atoms) {
    std::vector<Window> clients;
    for (Window child : Children(display, DefaultRootWindow(display))) {
        if (HasProperty(display, child, atoms.wmState)) {
            clients.push_back(child);
            continue;
        }
        // A reparenting window manager puts the client inside a frame of its own.
        for (Window grandchild : Children(display, child)) {
            if (HasProperty(display, grandchild, atoms.wmState)) {
                clients.push_back(grandchild);
            }
        }
    }
    return clients;
}

// The window field names the window concerned; the event itself goes to the root, where the mask
// selects the window manager. The event is only queued here, so callers flush.
void SendToWindowManager(Display* display, Window window, Atom messageType, long first, long second,
                         long third) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = messageType;
    event.xclient.format = 32;
    event.xclient.data.l[0] = first;
    event.xclient.data.l[1] = second;
    event.xclient.data.l[2] = third;
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);
}

}  // namespace

// The result is filled by position, so the names must stay in the order of the fields of Atoms.
// Passing False creates names that do not exist yet.
Atoms InternAtoms(Display* display) {
    const char* names[] = {"_NET_ACTIVE_WINDOW",  "_NET_CLIENT_LIST", "_NET_FRAME_EXTENTS",
                           "_NET_RESTACK_WINDOW", "_NET_WM_PID",      "WM_STATE"};
    Atom atoms[std::size(names)] = {};
    XInternAtoms(display, const_cast<char**>(names), static_cast<int>(std::size(names)), False, atoms);
    return {atoms[0], atoms[1], atoms[2], atoms[3], atoms[4], atoms[5]};
}

std::vector<Window> ReadTopLevelWindows(Display* display, const Atoms& atoms) {
    constexpr long kMaxWindows = 4096;
    const Property list =
        ReadProperty(display, DefaultRootWindow(display), atoms.netClientList, XA_WINDOW, kMaxWindows);
    // Only a missing property leads to the fallback; a list that is present but empty gives an
    // empty result.
    if (list.data == nullptr) {
        return ClientsByWmState(display, atoms);
    }
    const long* windows = list.As<long>();
    return std::vector<Window>(windows, windows + list.items);
}

Window ReadActiveWindow(Display* display, const Atoms& atoms) {
    const Property active =
        ReadProperty(display, DefaultRootWindow(display), atoms.netActiveWindow, XA_WINDOW, 1);
    return active.items == 1 ? static_cast<Window>(active.As<long>()[0]) : 0;
}

// Copies the class name, cut to fit and always terminated, and returns its length. For "foo",
// zero, "Bar", zero, items is 8 and the class starts at index 4: a buffer of 3 receives "Ba" and
// the result is 2.
int ReadClassName(Display* display, Window window, char* buffer, int bufferSize) {
    if (bufferSize <= 0) {
        return 0;
    }
    buffer[0] = '\0';
    constexpr long kMaxLongs = 1024;
    const Property wmClass = ReadProperty(display, window, XA_WM_CLASS, XA_STRING, kMaxLongs);
    // WM_CLASS holds the instance name and the class name, each followed by a zero byte.
    const char* text = wmClass.As<char>();
    const char* end = text + wmClass.items;
    const char* instanceEnd = std::find(text, end, '\0');
    if (instanceEnd == end) {
        return 0;
    }
    const char* className = instanceEnd + 1;
    const auto length = std::min<std::ptrdiff_t>(std::find(className, end, '\0') - className, bufferSize - 1);
    std::memcpy(buffer, className, static_cast<std::size_t>(length));
    buffer[length] = '\0';
    return static_cast<int>(length);
}

FrameExtents ReadFrameExtents(Display* display, const Atoms& atoms, Window window) {
    const Property extents = ReadProperty(display, window, atoms.netFrameExtents, XA_CARDINAL, 4);
    // Anything but four values counts as no extents.
    if (extents.items != 4) {
        return {};
    }
    const long* values = extents.As<long>();
    return {values[0], values[1], values[2], values[3]};
}

std::uint32_t ReadProcessId(Display* display, const Atoms& atoms, Window window) {
    const Property pid = ReadProperty(display, window, atoms.netWmPid, XA_CARDINAL, 1);
    return pid.items == 1 ? static_cast<std::uint32_t>(pid.As<long>()[0]) : 0;
}

void RequestActivation(Display* display, const Atoms& atoms, Window window) {
    // The third field would name our own active window; we have none.
    SendToWindowManager(display, window, atoms.netActiveWindow, kPagerSource, CurrentTime, None);
    XFlush(display);
}

void RequestRaise(Display* display, const Atoms& atoms, Window window) {
    // A window manager restacks on the EWMH request; without one the plain raise does it.
    SendToWindowManager(display, window, atoms.netRestackWindow, kPagerSource, None, kRestackAbove);
    XRaiseWindow(display, window);
    XFlush(display);
}

}  // namespace platform::x11
