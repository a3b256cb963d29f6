#include "platform/x11/input/raw_input_source.h"

#include <X11/XKBlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/keysym.h>

#include <sys/socket.h>

#include <cerrno>
#include <cstring>

#include "platform/os_codes.h"

namespace platform::x11 {

namespace {

// The window that a structure event is about (not the one it was reported to).
Window ChangedWindow(const XEvent& event) {
    switch (event.type) {
        case ConfigureNotify:
            return event.xconfigure.window;
        case MapNotify:
            return event.xmap.window;
        case UnmapNotify:
            return event.xunmap.window;
        case ReparentNotify:
            return event.xreparent.window;
        case GravityNotify:
            return event.xgravity.window;
        default:
            return 0;
    }
}

// KBDLLHOOKSTRUCT and MSLLHOOKSTRUCT flags.
constexpr std::uint32_t kKeyExtended = 0x01;  // LLKHF_EXTENDED
constexpr std::uint32_t kKeyAltDown = 0x20;   // LLKHF_ALTDOWN
constexpr std::uint32_t kKeyUp = 0x80;        // LLKHF_UP

constexpr int kF10 = 0x79;
constexpr std::uint32_t kAltGrControlScanCode = 0x21D;  // the left Control Windows adds to AltGr
constexpr std::int16_t kWheelDelta = 120;               // WHEEL_DELTA: one notch
constexpr int kXInputMajor = 2;
constexpr int kXInputMinor = 2;  // 2.1 and later deliver raw events even while a client grabs

std::uint32_t HighWord(std::int32_t value) {
    return static_cast<std::uint32_t>(static_cast<std::uint16_t>(value)) << 16;
}

bool IsAltKey(int virtualKey) {
    return virtualKey == vk::LMenu || virtualKey == vk::RMenu;
}

// Windows reports keys typed with Alt held (and without Control), the Alt key itself and F10 as
// system keys. The trigger rules treat both kinds alike; the distinction is kept for fidelity.
std::uintptr_t KeyMessageKind(int virtualKey, bool press, bool altHeld, bool controlHeld) {
    const bool system =
        virtualKey == kF10 || (IsAltKey(virtualKey) ? press && !controlHeld : altHeld && !controlHeld);
    if (press) {
        return system ? wm::SysKeyDown : wm::KeyDown;
    }
    return system ? wm::SysKeyUp : wm::KeyUp;
}

int QueryXInputOpcode(Display* display) {
    int opcode = 0;
    int firstEvent = 0;
    int firstError = 0;
    // XInput2 events travel as generic events: without that extension none would ever arrive.
    if (!XQueryExtension(display, "Generic Event Extension", &opcode, &firstEvent, &firstError) ||
        !XQueryExtension(display, "XInputExtension", &opcode, &firstEvent, &firstError)) {
        return -1;
    }
    int major = kXInputMajor;
    int minor = kXInputMinor;
    if (XIQueryVersion(display, &major, &minor) != Success || major < kXInputMajor) {
        return -1;
    }
    return opcode;
}

}  // namespace

RawInputSource::RawInputSource(Display* display, KeyState& keyState, FrontWindowCache& frontWindow,
                               InjectionMarker& injectionMarker, ClientListCache& clients,
                               SupportedAtoms& supported)
    : display_(display),
      descriptor_(ConnectionNumber(display)),
      root_(DefaultRootWindow(display)),
      keyState_(keyState),
      frontWindow_(frontWindow),
      injectionMarker_(injectionMarker),
      clients_(clients),
      supported_(supported),
      activeWindowAtom_(XInternAtom(display, "_NET_ACTIVE_WINDOW", False)),
      supportedAtom_(XInternAtom(display, "_NET_SUPPORTED", False)) {
    // The window manager's changes of the window in front arrive in order with the input events,
    // so the cache never answers for an event with a window that came to the front after it.
    XSelectInput(display_, root_, PropertyChangeMask);
    clients_.Load();
    xinputOpcode_ = QueryXInputOpcode(display_);
    WatchKeyboard();
    FindInjectingDevices();
    descriptor_.Raise();  // what arrived during these round trips is queued
}

void RawInputSource::WatchKeyboard() {
    int opcode = 0;
    int firstError = 0;
    int major = XkbMajorVersion;
    int minor = XkbMinorVersion;
    if (XkbQueryExtension(display_, &opcode, &xkbEventBase_, &firstError, &major, &minor)) {
        constexpr unsigned kState = XkbModifierLockMask | XkbGroupStateMask;
        XkbSelectEventDetails(display_, XkbUseCoreKbd, XkbStateNotify, kState, kState);
        // A new layout list (setxkbmap) comes as a new keyboard, a new map or new names.
        constexpr unsigned kDescription = XkbNewKeyboardNotifyMask | XkbMapNotifyMask | XkbNamesNotifyMask;
        XkbSelectEvents(display_, XkbUseCoreKbd, kDescription, kDescription);
    } else {
        xkbEventBase_ = -1;
    }
    ReloadKeyboard();
}

void RawInputSource::ReloadKeyboard() {
    keyboardMap_.Load(display_);
    keyboardMapStale_ = false;
    if (xkbEventBase_ < 0) {
        return;
    }
    numLockMask_ = XkbKeysymToModifiers(display_, XK_Num_Lock);
    XkbStateRec state{};
    if (XkbGetState(display_, XkbUseCoreKbd, &state) == Success) {
        numLockOn_ = (state.locked_mods & numLockMask_) != 0;
        keyboardMap_.SelectLayout(state.group);
    }
}

void RawInputSource::FindInjectingDevices() {
    if (!IsAvailable()) {
        return;
    }
    int count = 0;
    XIDeviceInfo* devices = XIQueryDevice(display_, XIAllDevices, &count);
    for (int i = 0; i < count; ++i) {
        const XIDeviceInfo& device = devices[i];
        const bool slave = device.use == XISlaveKeyboard || device.use == XISlavePointer;
        if (slave && device.name != nullptr && std::strstr(device.name, "XTEST") != nullptr) {
            injectingDevices_.push_back(device.deviceid);
        }
    }
    XIFreeDeviceInfo(devices);
}

void RawInputSource::SetKeyboardProcedure(HookProcedure procedure) {
    keyboardProcedure_ = procedure;
    SelectRawEvents();
}

void RawInputSource::SetMouseProcedure(HookProcedure procedure) {
    mouseProcedure_ = procedure;
    SelectRawEvents();
}

void RawInputSource::SelectRawEvents() {
    if (!IsAvailable() || lost_) {
        return;
    }
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    // Keys are watched for either hook: the mouse rules read the modifier state too.
    if (keyboardProcedure_ != nullptr || mouseProcedure_ != nullptr) {
        XISetMask(bits, XI_RawKeyPress);
        XISetMask(bits, XI_RawKeyRelease);
    }
    if (mouseProcedure_ != nullptr) {
        XISetMask(bits, XI_RawButtonPress);
        XISetMask(bits, XI_RawButtonRelease);
        XISetMask(bits, XI_RawMotion);
    }
    // Master devices only: each event then arrives once, with the physical device as its source.
    XIEventMask mask{XIAllMasterDevices, sizeof bits, bits};
    XISelectEvents(display_, root_, &mask, 1);
    XFlush(display_);
    descriptor_.Raise();  // the flush read what was waiting
}

// Xlib answers a broken connection by ending the process from inside whichever call met it, so
// the socket is looked at first: readable with nothing to read is its end.
bool RawInputSource::ConnectionAlive() const noexcept {
    char next = 0;
    const ssize_t peeked = recv(ConnectionNumber(display_), &next, 1, MSG_PEEK | MSG_DONTWAIT);
    return peeked > 0 || (peeked < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR));
}

void RawInputSource::SetWindowChangeProcedure(WindowChangeProcedure procedure) {
    windowChange_ = procedure;
    XSelectInput(display_, root_, PropertyChangeMask | (procedure != nullptr ? SubstructureNotifyMask : 0));
    XFlush(display_);
    descriptor_.Raise();  // the flush read what was waiting
}

void RawInputSource::ProcessPendingEvents() noexcept {
    descriptor_.Lower();
    if (lost_ || !ConnectionAlive()) {
        lost_ = true;
        return;
    }
    eventThread_.store(std::this_thread::get_id());
    bool windowsChanged = false;
    while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        if (event.type == PropertyNotify) {
            if (!injectionMarker_.Observe(event.xproperty) && event.xproperty.atom == activeWindowAtom_) {
                frontWindow_.Forget();
                frontChanges_.fetch_add(1, std::memory_order_relaxed);
                windowsChanged = true;
            }
            if (event.xproperty.atom == supportedAtom_ && event.xproperty.window == root_) {
                supported_.Forget();
            }
            clients_.PropertyChanged(event.xproperty);
        } else if (event.type == ConfigureNotify || event.type == MapNotify || event.type == UnmapNotify ||
                   event.type == ReparentNotify || event.type == GravityNotify) {
            // Of a watched client (its own structure events) or, while window changes are watched,
            // of any top-level window; `window` is the one that changed in each of these events.
            clients_.StructureChanged(ChangedWindow(event));
            windowsChanged = true;
        } else if (event.type == GenericEvent && event.xcookie.extension == xinputOpcode_) {
            if (XGetEventData(display_, &event.xcookie)) {
                HandleRawEvent(event.xcookie);
                XFreeEventData(display_, &event.xcookie);
            }
        } else if (event.type == MappingNotify) {
            XRefreshKeyboardMapping(&event.xmapping);
            keyboardMapStale_ = true;
        } else if (xkbEventBase_ >= 0 && event.type == xkbEventBase_) {
            const auto& xkb = reinterpret_cast<const XkbEvent&>(event);
            if (xkb.any.xkb_type == XkbStateNotify) {
                numLockOn_ = (xkb.state.locked_mods & numLockMask_) != 0;
                keyboardMap_.SelectLayout(xkb.state.group);
            } else {
                keyboardMapStale_ = true;  // one reading serves the several events of one change
            }
        }
    }
    if (windowsChanged && windowChange_ != nullptr) {
        windowChange_();
    }
}

void RawInputSource::HandleRawEvent(const XGenericEventCookie& cookie) {
    const auto* raw = static_cast<const XIRawEvent*>(cookie.data);
    const auto time = static_cast<std::uint32_t>(raw->time);
    bool injected = false;
    for (int device : injectingDevices_) {
        injected = injected || device == raw->sourceid;
    }
    switch (cookie.evtype) {
        case XI_RawKeyPress:
        case XI_RawKeyRelease:
            DeliverKey(raw->detail, cookie.evtype == XI_RawKeyPress, time, injected,
                       injected ? injectionMarker_.ExtraInfoOfInjectedKey() : 0);
            break;
        case XI_RawButtonPress:
        case XI_RawButtonRelease:
            DeliverButton(raw->detail, cookie.evtype == XI_RawButtonPress, time, injected);
            break;
        case XI_RawMotion:
            DeliverMouse(wm::MouseMove, 0, time, injected);
            break;
        default:
            break;
    }
}

void RawInputSource::DeliverKey(int keycode, bool press, std::uint32_t time, bool injected,
                                std::uintptr_t extraInfo) noexcept {
    if (keyboardMapStale_) {
        ReloadKeyboard();
    }
    const VirtualKey key = keyboardMap_.Translate(keycode, numLockOn_);
    if (key.code == 0) {
        return;  // a key that Windows has no code for would match no binding
    }
    // Windows types AltGr as a left Control and the right Alt, the Control first both ways. A
    // Control the player holds already stays the player's.
    const bool controlFirst = key.altGr && (press ? keyState_.Query(vk::LControl) >= 0 : altGrControl_);
    if (controlFirst) {
        altGrControl_ = press;
        ReportKey({static_cast<std::uint8_t>(vk::LControl)}, kAltGrControlScanCode, press, time, injected,
                  extraInfo);
    }
    ReportKey(key, static_cast<std::uint32_t>(keycode - 8) & 0xFF, press, time, injected,
              extraInfo);  // evdev = set-1 scan code
}

void RawInputSource::ReportKey(VirtualKey key, std::uint32_t scanCode, bool press, std::uint32_t time,
                               bool injected, std::uintptr_t extraInfo) noexcept {
    const bool altHeld = keyState_.Query(vk::Menu) < 0;
    const bool controlHeld = keyState_.Query(vk::Control) < 0;
    if (keyboardProcedure_ != nullptr) {
        KeyboardRecord record;
        record.vkCode = key.code;
        record.scanCode = scanCode;
        record.flags = (key.extended ? kKeyExtended : 0) | (injected ? os::KeyboardInjected : 0) |
                       (altHeld || (press && IsAltKey(key.code)) ? kKeyAltDown : 0) | (press ? 0 : kKeyUp);
        record.time = time;
        record.extraInfo = extraInfo;
        keyboardProcedure_(0, KeyMessageKind(key.code, press, altHeld, controlHeld),
                           reinterpret_cast<std::intptr_t>(&record));
    }
    // Recorded after the procedures ran, as Windows does: they see the state before this key.
    if (press) {
        keyState_.Press(key.code);
    } else {
        keyState_.Release(key.code);
    }
}

void RawInputSource::DeliverButton(int button, bool press, std::uint32_t time, bool injected) noexcept {
    switch (button) {
        case 1:
            DeliverMouse(press ? wm::LButtonDown : wm::LButtonUp, 0, time, injected);
            break;
        case 2:
            DeliverMouse(press ? wm::MButtonDown : wm::MButtonUp, 0, time, injected);
            break;
        case 3:
            DeliverMouse(press ? wm::RButtonDown : wm::RButtonUp, 0, time, injected);
            break;
        case 4:  // wheel notches are a press and a release each; the press is the notch
        case 5:
            if (press) {
                DeliverMouse(wm::MouseWheel, HighWord(button == 4 ? kWheelDelta : -kWheelDelta), time,
                             injected);
            }
            break;
        case 6:
        case 7:
            if (press) {
                DeliverMouse(wm::MouseHWheel, HighWord(button == 7 ? kWheelDelta : -kWheelDelta), time,
                             injected);
            }
            break;
        case 8:  // back and forward: XBUTTON1 and XBUTTON2
        case 9:
            DeliverMouse(press ? wm::XButtonDown : wm::XButtonUp, HighWord(button - 7), time, injected);
            break;
        default:
            break;
    }
}

void RawInputSource::DeliverMouse(std::uintptr_t messageKind, std::uint32_t mouseData, std::uint32_t time,
                                  bool injected) noexcept {
    if (mouseProcedure_ == nullptr) {
        return;
    }
    // A raw event carries no screen position, and no rule reads one from the record (the cursor is
    // read with GetCursorPos where a switch needs it): the point stays 0,0 rather than costing a
    // server round trip for every move of the mouse.
    MouseRecord record;
    record.mouseData = mouseData;
    record.flags = injected ? os::MouseInjected : 0;
    record.time = time;
    mouseProcedure_(0, messageKind, reinterpret_cast<std::intptr_t>(&record));
}

}  // namespace platform::x11
