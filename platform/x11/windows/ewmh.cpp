/*
 * Reads window manager state from X properties and sends requests to the manager as client
 * messages to the root window. Reads go through ReadProperty, which tells a missing property from
 * an empty or wrongly typed one, and several fall back on WM_STATE, the focus or the window tree
 * where no EWMH property exists. Requests are queued by Xlib, and most functions that send them
 * flush at the end. The atoms come from InternAtoms, which has to run before the functions that
 * take them. Nothing is kept between calls.
 */
#include "platform/x11/windows/ewmh.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>

#include "platform/x11/windows/game_client_class.h"

namespace platform::x11 {
namespace {

constexpr long kPagerSource = 2;  // EWMH source indication: a pager or similar tool acting for the user
constexpr long kRestackAbove = Above;
constexpr std::uint32_t kAllDesktops = 0xFFFFFFFF;  // _NET_WM_DESKTOP of a window shown on every workspace

// Memory that Xlib hands out has to go back through XFree, not delete.
struct XFreeDeleter {
    void operator()(unsigned char* data) const { XFree(data); }
};

// One property value as the server returned it; `items` counts elements of its format.
struct Property {
    // Null when the property does not exist or the read failed. An existing property gives a
    // pointer even when it has no elements, since Xlib allocates a spare byte.
    std::unique_ptr<unsigned char, XFreeDeleter> data;
    // Stays 0 unless the value has the type that was asked for, so checking it also checks the
    // type.
    unsigned long items = 0;

    const char* Text() const { return reinterpret_cast<const char*>(data.get()); }

    // Element `index` of a format-32 value (CARDINAL, WINDOW, ATOM). Xlib hands each one over in a
    // long, sign-extended where a long has 64 bits: 0xFFFFFFFF arrives as -1. The protocol's value
    // is the low 32 bits, unsigned.
    std::uint32_t Item32(unsigned long index) const {
        return static_cast<std::uint32_t>(reinterpret_cast<const long*>(data.get())[index]);
    }

    bool Contains32(std::uint32_t value) const {
        for (unsigned long i = 0; i < items; ++i) {
            if (Item32(i) == value) {
                return true;
            }
        }
        return false;
    }
};

// Reads at most maxLongs 32-bit units from the start of the value; a longer value is cut there. A
// property of another type comes back with data set and items 0, so callers can tell "there, but
// not usable" from "not there".
Property ReadProperty(Display* display, Window window, Atom property, Atom type, long maxLongs) {
    Atom actualType = None;
    int actualFormat = 0;
    unsigned long items = 0;
    unsigned long bytesAfter = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, window, property, 0, maxLongs, False, type, &actualType,
                                          &actualFormat, &items, &bytesAfter, &data);
    Property result;
    // Owned before the checks, so the memory is freed on each path.
    result.data.reset(data);
    if (status == Success && actualType == type && data != nullptr) {
        result.items = items;
    }
    return result;
}

// Asks for no data at all, only whether the property exists. AnyPropertyType never equals the
// actual type, so items stays 0 and the pointer alone gives the answer.
bool HasProperty(Display* display, Window window, Atom property) {
    return ReadProperty(display, window, property, AnyPropertyType, 0).data != nullptr;
}

// Direct children in stacking order, bottom first; empty when the window has none or the query
// fails.
std::vector<Window> Children(Display* display, Window window) {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    std::vector<Window> result;
    if (XQueryTree(display, window, &root, &parent, &children, &count) != 0 && children != nullptr) {
        result.assign(children, children + count);
        XFree(children);
    }
    return result;
}

// Stands in for WM_STATE where no manager sets it: a viewable window with a class. Windows with
// override_redirect, such as menus and tooltips, are left out.
bool IsMappedApplicationWindow(Display* display, Window window) {
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) != 0 && attributes.map_state == IsViewable &&
           !attributes.override_redirect && HasProperty(display, window, XA_WM_CLASS);
}

// Finds the clients without _NET_CLIENT_LIST by looking for WM_STATE on the root's children and,
// for a child that lacks it, on that child's own children.
std::vector<Window> ClientsByWmState(Display* display, const Atoms& atoms) {
    std::vector<Window> clients;
    std::vector<Window> unmanaged;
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
        // Once a client is found the unmanaged list can no longer be returned, so the round trips
        // of this test are saved.
        if (clients.empty() && IsMappedApplicationWindow(display, child)) {
            unmanaged.push_back(child);
        }
    }
    // No window manager marks anything: the application windows are the top-level windows.
    return clients.empty() ? unmanaged : clients;
}

// The client window that holds `window`: itself or an ancestor with WM_STATE, or the client inside
// the frame that has the focus; the top-level window itself when nothing has WM_STATE.
Window ClientHolding(Display* display, const Atoms& atoms, Window window) {
    const Window root = DefaultRootWindow(display);
    // Climbs one parent at a time, because the focus may be on a nested child of the client.
    // Starting at the root itself gives 0.
    while (window != root) {
        if (HasProperty(display, window, atoms.wmState)) {
            return window;
        }
        Window rootReturn = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (XQueryTree(display, window, &rootReturn, &parent, &children, &count) == 0) {
            return 0;
        }
        if (children != nullptr) {
            XFree(children);
        }
        // This is a top-level window without WM_STATE. It may be a manager's frame, whose client
        // sits directly beneath it.
        if (parent == root) {
            for (Window child : Children(display, window)) {
                if (HasProperty(display, child, atoms.wmState)) {
                    return child;
                }
            }
            return window;
        }
        window = parent;
    }
    return 0;
}

Window ReadFocusedClient(Display* display, const Atoms& atoms) {
    Window focus = 0;
    int revertTo = 0;
    XGetInputFocus(display, &focus, &revertTo);
    // Neither value is a window: None means no focus, and PointerRoot means that the focus follows
    // the pointer.
    if (focus == None || focus == PointerRoot) {
        return 0;
    }
    return ClientHolding(display, atoms, focus);
}

// Gives `otherwise` when the property is missing, empty or not a CARDINAL.
std::uint32_t ReadCardinal(Display* display, Window window, Atom property, std::uint32_t otherwise) {
    const Property value = ReadProperty(display, window, property, XA_CARDINAL, 1);
    return value.items == 1 ? value.Item32(0) : otherwise;
}

// Neither owned by another window nor typed as anything but a normal window.
bool IsMainWindow(Display* display, const Atoms& atoms, Window window) {
    return !HasProperty(display, window, XA_WM_TRANSIENT_FOR) && IsTypedNormal(display, atoms, window);
}

// The event goes to the root with the two substructure masks, as EWMH asks, so that the manager
// receives it; the window it concerns is named inside. The fifth field stays 0. The event is only
// queued here and leaves with the next flush or round trip.
void SendToWindowManager(Display* display, Window window, Atom messageType, long first, long second,
                         long third = 0, long fourth = 0) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = messageType;
    event.xclient.format = 32;
    event.xclient.data.l[0] = first;
    event.xclient.data.l[1] = second;
    event.xclient.data.l[2] = third;
    event.xclient.data.l[3] = fourth;
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);
}

// The most states a window carries that are looked at.
constexpr long kMaxStates = 64;

}  // namespace

// Empty when the root has no _NET_SUPPORTED, which is also what a desktop without an EWMH manager
// gives.
std::vector<std::uint32_t> ReadSupported(Display* display, const Atoms& atoms) {
    constexpr long kMaxAtoms = 1024;
    const Property supported =
        ReadProperty(display, DefaultRootWindow(display), atoms.netSupported, XA_ATOM, kMaxAtoms);
    std::vector<std::uint32_t> list;
    list.reserve(supported.items);
    for (unsigned long i = 0; i < supported.items; ++i) {
        list.push_back(supported.Item32(i));
    }
    return list;
}

// Interns the whole set in one call rather than one round trip per name. Atoms is filled by
// position: atoms[3] is _NET_FRAME_EXTENTS because that name stands fourth. A new name therefore
// needs the same place in this array, in the returned list and among the fields of Atoms.
Atoms InternAtoms(Display* display) {
    const char* names[] = {"_NET_ACTIVE_WINDOW",
                           "_NET_CLIENT_LIST",
                           "_NET_CURRENT_DESKTOP",
                           "_NET_FRAME_EXTENTS",
                           "_NET_MOVERESIZE_WINDOW",
                           "_NET_RESTACK_WINDOW",
                           "_NET_SUPPORTED",
                           "_NET_WM_DESKTOP",
                           "_NET_WM_PID",
                           "_NET_WM_STATE",
                           "_NET_WM_STATE_DEMANDS_ATTENTION",
                           "_NET_WM_STATE_MAXIMIZED_HORZ",
                           "_NET_WM_STATE_MAXIMIZED_VERT",
                           "_NET_WM_WINDOW_TYPE",
                           "_NET_WM_WINDOW_TYPE_NORMAL",
                           "_NET_WORKAREA",
                           "WM_STATE"};
    Atom atoms[std::size(names)] = {};
    // False creates the atoms that do not exist yet, so a property that no one has set still has
    // an atom to ask for.
    XInternAtoms(display, const_cast<char**>(names), static_cast<int>(std::size(names)), False, atoms);
    return {atoms[0],  atoms[1],  atoms[2],  atoms[3],  atoms[4],  atoms[5],  atoms[6],  atoms[7], atoms[8],
            atoms[9],  atoms[10], atoms[11], atoms[12], atoms[13], atoms[14], atoms[15], atoms[16]};
}

bool ReadClientList(Display* display, const Atoms& atoms, std::vector<Window>& clients) {
    constexpr long kMaxWindows = 4096;
    const Property list =
        ReadProperty(display, DefaultRootWindow(display), atoms.netClientList, XA_WINDOW, kMaxWindows);
    // Tests the pointer, not the count: a manager with no windows keeps an empty list, and that is
    // a known answer. Only a missing property or a failed read sends callers to their fallback.
    if (list.data == nullptr) {
        return false;
    }
    clients.resize(list.items);
    for (unsigned long i = 0; i < list.items; ++i) {
        clients[i] = list.Item32(i);
    }
    return true;
}

std::vector<Window> ReadTopLevelWindows(Display* display, const Atoms& atoms) {
    std::vector<Window> clients;
    return ReadClientList(display, atoms, clients) ? clients : ClientsByWmState(display, atoms);
}

Window ReadActiveWindow(Display* display, const Atoms& atoms, bool& fromWindowManager) {
    const Property active =
        ReadProperty(display, DefaultRootWindow(display), atoms.netActiveWindow, XA_WINDOW, 1);
    // The property being there is what counts. A manager that reports no active window gives 0
    // with fromWindowManager true, and the input focus is then not consulted.
    fromWindowManager = active.data != nullptr;
    if (!fromWindowManager) {
        return ReadFocusedClient(display, atoms);
    }
    return active.items == 1 ? active.Item32(0) : 0;
}

// Copies the class name to report for the window and returns its length without the closing zero;
// 0 with an empty string when WM_CLASS is missing or has no zero byte. A bufferSize of 0 or less
// leaves the buffer untouched.
int ReadClassName(Display* display, const Atoms& atoms, Window window, std::string_view processName,
                  char* buffer, int bufferSize) {
    if (bufferSize <= 0) {
        return 0;
    }
    buffer[0] = '\0';
    constexpr long kMaxLongs = 1024;
    const Property wmClass = ReadProperty(display, window, XA_WM_CLASS, XA_STRING, kMaxLongs);
    // WM_CLASS holds the instance name and the class name, each followed by a zero byte.
    const char* text = wmClass.Text();
    const char* end = text + wmClass.items;
    // For the eight bytes "abc", zero, "Def", zero, instanceEnd is at 3 and the class starts at 4.
    // If nothing follows the first zero, className is empty.
    const char* instanceEnd = std::find(text, end, '\0');
    if (instanceEnd == end) {
        return 0;
    }
    // Both views point into wmClass, which must live until the name has been copied.
    const std::string_view instance(text, static_cast<std::size_t>(instanceEnd - text));
    const char* classStart = instanceEnd + 1;
    const std::string_view className(classStart,
                                     static_cast<std::size_t>(std::find(classStart, end, '\0') - classStart));
    // IsMainWindow costs two more property reads, so it is asked only when NamesTriuiClient has
    // matched.
    const bool mainWindow =
        NamesTriuiClient(instance, className, processName) && IsMainWindow(display, atoms, window);
    const std::string_view reported = ReportedClassName(instance, className, processName, mainWindow);
    // A longer name is cut to leave room for the closing zero: a bufferSize of 4 takes three
    // bytes.
    const auto length = std::min<std::size_t>(reported.size(), static_cast<std::size_t>(bufferSize - 1));
    std::memcpy(buffer, reported.data(), length);
    buffer[length] = '\0';
    return static_cast<int>(length);
}

Window ReadTransientFor(Display* display, Window window) {
    Window owner = None;
    return XGetTransientForHint(display, window, &owner) != 0 ? owner : None;
}

// A window without a type counts as normal. Only the first type is read, as EWMH has clients list
// theirs in order of preference.
bool IsTypedNormal(Display* display, const Atoms& atoms, Window window) {
    const Property type = ReadProperty(display, window, atoms.netWmWindowType, XA_ATOM, 1);
    return type.items == 0 || type.Item32(0) == atoms.netWmWindowTypeNormal;
}

bool IsMinimised(Display* display, const Atoms& atoms, Window window) {
    constexpr std::uint32_t kIconicState = 3;
    // WM_STATE is both the name and the type of this property. Its first element is the state; the
    // second, the icon window, is not read.
    const Property state = ReadProperty(display, window, atoms.wmState, atoms.wmState, 1);
    return state.items == 1 && state.Item32(0) == kIconicState;
}

bool IsShownOrMinimised(Display* display, const Atoms& atoms, Window window) {
    constexpr std::uint32_t kNormalState = 1;
    constexpr std::uint32_t kIconicState = 3;
    const Property state = ReadProperty(display, window, atoms.wmState, atoms.wmState, 1);
    // Where a manager has set WM_STATE it decides: 1 and 3 count, 0 (withdrawn) does not. Without
    // it, being viewable is the only sign left, and a minimised window cannot be told from a
    // hidden one.
    if (state.items == 1) {
        const std::uint32_t value = state.Item32(0);
        return value == kNormalState || value == kIconicState;
    }
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) != 0 && attributes.map_state == IsViewable;
}

FrameExtents ReadFrameExtents(Display* display, const Atoms& atoms, Window window) {
    const Property extents = ReadProperty(display, window, atoms.netFrameExtents, XA_CARDINAL, 4);
    // EWMH gives the widths in the order left, right, top, bottom. Anything but all four counts as
    // no frame.
    if (extents.items != 4) {
        return {};
    }
    return {extents.Item32(0), extents.Item32(1), extents.Item32(2), extents.Item32(3)};
}

bool IsMaximised(Display* display, const Atoms& atoms, Window window) {
    const Property state = ReadProperty(display, window, atoms.netWmState, XA_ATOM, kMaxStates);
    // Being maximised in one direction is enough.
    return state.Contains32(static_cast<std::uint32_t>(atoms.netWmStateMaximizedHorz)) ||
           state.Contains32(static_cast<std::uint32_t>(atoms.netWmStateMaximizedVert));
}

void RequestUnmaximise(Display* display, const Atoms& atoms, Window window) {
    constexpr long kRemove = 0;
    // One _NET_WM_STATE message can change two states, so both directions go together. The source
    // indication comes fourth in this message, not first as in the activation request.
    SendToWindowManager(display, window, atoms.netWmState, kRemove, static_cast<long>(atoms.netWmStateMaximizedHorz),
                        static_cast<long>(atoms.netWmStateMaximizedVert), kPagerSource);
}

// Accepts either of two signs: the EWMH state, or the older urgency flag in WM_HINTS, which is
// asked for only when the state is not set.
bool IsDemandingAttention(Display* display, const Atoms& atoms, Window window) {
    const Property state = ReadProperty(display, window, atoms.netWmState, XA_ATOM, kMaxStates);
    if (state.Contains32(static_cast<std::uint32_t>(atoms.netWmStateDemandsAttention))) {
        return true;
    }
    XWMHints* hints = XGetWMHints(display, window);
    const bool urgent = hints != nullptr && (hints->flags & XUrgencyHint) != 0;
    if (hints != nullptr) {
        XFree(hints);
    }
    return urgent;
}

std::uint32_t ReadProcessId(Display* display, const Atoms& atoms, Window window) {
    const Property pid = ReadProperty(display, window, atoms.netWmPid, XA_CARDINAL, 1);
    return pid.items == 1 ? pid.Item32(0) : 0;
}

bool SetMark(Display* display, Window window, const char* name) {
    // Xlib takes format-32 data as an array of longs, even where a long has 64 bits.
    const long one = 1;
    XChangeProperty(display, window, XInternAtom(display, name, False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&one), 1);
    XSync(display, False);  // before another process may look for it
    return true;
}

bool HasMark(Display* display, Window window, const char* name) {
    // True looks the name up without creating it, so asking leaves no new atom on the server.
    const Atom mark = XInternAtom(display, name, True);  // None while no window was ever marked
    return mark != None && HasProperty(display, window, mark);
}

// Returns true only when a change of workspace was requested as well, so the caller can tell that
// the window may take longer to appear.
bool RequestActivation(Display* display, const Atoms& atoms, Window window, Time time, bool managerActivates) {
    if (!managerActivates) {
        // Mapping comes before the focus, because X refuses the focus to a window that is not
        // viewable.
        XMapRaised(display, window);
        XSetInputFocus(display, window, RevertToPointerRoot, time);
        XFlush(display);
        return false;
    }
    // Not every window manager changes the workspace for an activation request, so it is asked
    // for first; the requests are handled in order.
    const Window root = DefaultRootWindow(display);
    // A window without _NET_WM_DESKTOP is treated like one on all workspaces, and no switch is
    // asked for. If the current workspace cannot be read, the window's own is used in its place,
    // so the two compare equal: a window on 2 causes a switch when the root says 0, but not when
    // it says nothing.
    const std::uint32_t desktop = ReadCardinal(display, window, atoms.netWmDesktop, kAllDesktops);
    const bool otherWorkspace =
        desktop != kAllDesktops && desktop != ReadCardinal(display, root, atoms.netCurrentDesktop, desktop);
    if (otherWorkspace) {
        SendToWindowManager(display, root, atoms.netCurrentDesktop, static_cast<long>(desktop),
                            static_cast<long>(time));
    }
    // The third field would name our own active window; we have none.
    SendToWindowManager(display, window, atoms.netActiveWindow, kPagerSource, static_cast<long>(time), None);
    XFlush(display);
    return otherWorkspace;
}

void RequestRaise(Display* display, const Atoms& atoms, Window window) {
    // A window manager restacks on the EWMH request; without one the plain raise does it.
    SendToWindowManager(display, window, atoms.netRestackWindow, kPagerSource, None, kRestackAbove);
    XRaiseWindow(display, window);
    XFlush(display);
}


bool ReadWorkArea(Display* display, const Atoms& atoms, Rect& work) {
    const Window root = DefaultRootWindow(display);
    const std::uint32_t desktop = ReadCardinal(display, root, atoms.netCurrentDesktop, 0);
    constexpr long kMaxDesktops = 64;
    const Property areas = ReadProperty(display, root, atoms.netWorkarea, XA_CARDINAL, 4 * kMaxDesktops);
    // Each workspace has four numbers. With two workspaces (8 items), workspace 1 starts at item
    // 4; a workspace beyond the list uses the first area, as some managers give only one.
    const unsigned long first = 4ul * (desktop < areas.items / 4 ? desktop : 0);
    if (areas.data == nullptr || areas.items < first + 4) {
        return false;
    }
    // Read as signed, since an area can start left of or above the origin.
    const auto at = [&areas, first](unsigned long i) { return static_cast<std::int32_t>(areas.Item32(first + i)); };
    // The property holds position and size, the Rect holds edges: 0, 30, 1920, 1050 becomes 0, 30,
    // 1920, 1080.
    work = Rect{at(0), at(1), at(0) + at(2), at(1) + at(3)};
    return true;
}

// Takes the outer rectangle, frame included, and works out the client size that the requests need.
// Sends nothing when the window's attributes cannot be read.
void RequestMoveResize(Display* display, const Atoms& atoms, Window window, const Rect& outer,
                       bool viaWindowManager) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) {
        return;
    }
    const FrameExtents frame = ReadFrameExtents(display, atoms, window);
    const int border = attributes.border_width;
    // X has no empty windows; the smallest is one pixel square.
    const int width = std::max(1, outer.right - outer.left - static_cast<int>(frame.left + frame.right) - 2 * border);
    const int height = std::max(1, outer.bottom - outer.top - static_cast<int>(frame.top + frame.bottom) - 2 * border);
    if (viaWindowManager) {
        // The first field packs the gravity in the low byte, bits 8 to 11 saying that x, y, width
        // and height are all given, and the source from bit 12: 0x1, 0xF00 and 0x2000 make 0x2F01.
        // With north-west gravity the position is that of the frame's outer corner, so outer.left
        // and outer.top go in unchanged.
        constexpr long kNorthWestGravity = 1;
        constexpr long kGeometryGiven = (1l << 8) | (1l << 9) | (1l << 10) | (1l << 11);
        constexpr long kFromPager = 2l << 12;
        // Built here because this message uses all five fields, and SendToWindowManager fills
        // four.
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = atoms.netMoveresizeWindow;
        event.xclient.format = 32;
        event.xclient.data.l[0] = kNorthWestGravity | kGeometryGiven | kFromPager;
        event.xclient.data.l[1] = outer.left;
        event.xclient.data.l[2] = outer.top;
        event.xclient.data.l[3] = width;
        event.xclient.data.l[4] = height;
        XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
                   &event);
    } else {
        XMoveResizeWindow(display, window, outer.left, outer.top, static_cast<unsigned>(width),
                          static_cast<unsigned>(height));
    }
    XFlush(display);
}

namespace {

// One XQueryTree answer, its list freed with it.
struct WindowTree {
    WindowTree(Display* display, Window window)
        : ok(XQueryTree(display, window, &root, &parent, &children, &count) != 0) {}
    ~WindowTree() {
        if (children != nullptr) {
            XFree(children);
        }
    }
    // A copy would free the same list twice.
    WindowTree(const WindowTree&) = delete;
    WindowTree& operator=(const WindowTree&) = delete;

    Window root = None;
    Window parent = None;
    Window* children = nullptr;  // bottom first
    unsigned count = 0;
    // Must stay the last member. Members are initialised in the order they are declared, so the
    // defaults above are set first and the query that initialises this one then overwrites them;
    // declared earlier, its results would be reset.
    bool ok;
};

}  // namespace

// Gives the top-level window directly above the one that holds `window`. Under a reparenting
// manager this is a frame, not a client. None when the window is topmost or a query fails.
Window ReadWindowAbove(Display* display, Window window) {
    const Window root = DefaultRootWindow(display);
    Window holder = window;
    for (;;) {
        const WindowTree tree(display, holder);
        if (!tree.ok) {
            return None;
        }
        // The holder is now a child of the root, the level at which top-level windows are stacked.
        // A parent of None means that the root itself was passed in; it is not among its own
        // children, so the search below finds nothing.
        if (tree.parent == root || tree.parent == None) {
            break;
        }
        holder = tree.parent;
    }
    const WindowTree stack(display, root);
    // The list runs from bottom to top, so the next entry is the window above: for 10, 11, 12, a
    // holder of 11 gives 12. The last entry is not tested, as nothing lies above it, and i + 1 <
    // count also holds for an empty list without wrapping round.
    for (unsigned i = 0; stack.ok && i + 1 < stack.count; ++i) {
        if (stack.children[i] == holder) {
            return stack.children[i + 1];
        }
    }
    return None;
}

}  // namespace platform::x11
