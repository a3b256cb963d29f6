/*
 * Builds two tables indexed by X keycode, one for Num Lock off and one for on, so that translating
 * a key event only picks a table and reads one entry. The reverse search, from virtual key to
 * keycode, does not use the tables: it asks Xlib about each keycode in turn, so it needs no
 * earlier load.
 */
#include "platform/x11/keyboard_map.h"

#include <X11/XKBlib.h>
#include <X11/keysym.h>

#include "platform/os_codes.h"

namespace platform::x11 {
namespace {

bool IsKeypadNumber(KeySym keysym) {
    return (keysym >= XK_KP_0 && keysym <= XK_KP_9) || keysym == XK_KP_Decimal || keysym == XK_KP_Separator;
}

int SideSpecific(int virtualKey) {
    switch (virtualKey) {
        case vk::Shift:
            return vk::LShift;
        case vk::Control:
            return vk::LControl;
        case vk::Menu:
            return vk::LMenu;
        default:
            return virtualKey;
    }
}

VirtualKey KeyAtLevel(Display* display, int keycode, unsigned level) {
    const KeySym keysym = XkbKeycodeToKeysym(display, static_cast<KeyCode>(keycode), 0, level);
    return VirtualKeyFromKeysym(static_cast<std::uint32_t>(keysym));
}

}  // namespace

void KeyboardMap::Load(Display* display) {
    int first = 0;
    int last = 0;
    XDisplayKeycodes(display, &first, &last);
    // Clearing first keeps keycodes outside the new range from retaining entries of the previous
    // mapping.
    plain_.fill({});
    withNumLock_.fill({});
    for (int keycode = first; keycode <= last && keycode < static_cast<int>(plain_.size()); ++keycode) {
        const std::size_t index = static_cast<std::size_t>(keycode);
        plain_[index] = KeyAtLevel(display, keycode, 0);
        const KeySym numLockSym = XkbKeycodeToKeysym(display, static_cast<KeyCode>(keycode), 0, 1);
        // A key with XK_KP_End at level 0 and XK_KP_1 at level 1 differs between the tables; a
        // letter, whose level 1 is its capital, keeps its plain entry.
        withNumLock_[index] = IsKeypadNumber(numLockSym) ? KeyAtLevel(display, keycode, 1) : plain_[index];
    }
}

VirtualKey KeyboardMap::Translate(int keycode, bool numLockOn) const noexcept {
    if (keycode < 0 || keycode >= static_cast<int>(plain_.size())) {
        return {};
    }
    const std::size_t index = static_cast<std::size_t>(keycode);
    return numLockOn ? withNumLock_[index] : plain_[index];
}

KeyCode KeycodeForVirtualKey(Display* display, int virtualKey) {
    const int wanted = SideSpecific(virtualKey);
    int first = 0;
    int last = 0;
    XDisplayKeycodes(display, &first, &last);
    for (int keycode = first; keycode <= last; ++keycode) {
        // Only the unshifted level counts, and the lowest matching keycode wins.
        if (KeyAtLevel(display, keycode, 0).code == wanted) {
            return static_cast<KeyCode>(keycode);
        }
    }
    return 0;
}

}  // namespace platform::x11
