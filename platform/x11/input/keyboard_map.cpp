#include "platform/x11/input/keyboard_map.h"

#include <X11/XKBlib.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os_codes.h"
#include "platform/x11/input/layout_names.h"
#include "platform/x11/input/layout_translation.h"

namespace platform::x11 {
namespace {

// Windows' keypad decimal key is VK_DECIMAL with Num Lock on in every layout, whether the layout
// has it type a period or a comma: it is known by its position.
constexpr std::string_view kKeypadDecimalPosition = "KPDL";
constexpr VirtualKey kKeypadDecimal{0x6E, false};  // VK_DECIMAL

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

// Digits, letters and punctuation, whose keys depend on the layout.
bool IsTypingKeyCode(int virtualKey) {
    return (virtualKey >= '0' && virtualKey <= '9') || (virtualKey >= 'A' && virtualKey <= 'Z') ||
           (virtualKey >= 0xBA && virtualKey <= 0xC0) || (virtualKey >= 0xDB && virtualKey <= 0xDF) ||
           virtualKey == 0xE2;
}

// The group a key types with while `group` is in use: keys with fewer groups (the function keys
// of "ru,us" have one) wrap, clamp or redirect the group as their description says.
int KeyGroup(XkbDescPtr xkb, int keycode, int group) {
    const int groups = XkbKeyNumGroups(xkb, keycode);
    if (groups == 0) {
        return -1;
    }
    if (group < groups) {
        return group;
    }
    const unsigned char info = XkbKeyGroupInfo(xkb, keycode);
    switch (XkbOutOfRangeGroupAction(info)) {
        case XkbClampIntoRange:
            return groups - 1;
        case XkbRedirectIntoRange: {
            const int target = XkbOutOfRangeGroupNumber(info);
            return target < groups ? target : 0;
        }
        default:
            return group % groups;
    }
}

KeySym KeysymAt(XkbDescPtr xkb, int keycode, int group, int level) {
    if (group < 0 || level >= XkbKeyGroupWidth(xkb, keycode, group)) {
        return NoSymbol;
    }
    return XkbKeySymEntry(xkb, keycode, level, group);
}

// AltGr selects the third level, and with Shift the fourth.
bool TypesWithAltGr(XkbDescPtr xkb, int keycode, int keyGroup) {
    return KeysymAt(xkb, keycode, keyGroup, 2) != NoSymbol || KeysymAt(xkb, keycode, keyGroup, 3) != NoSymbol;
}

std::string_view KeyName(XkbDescPtr xkb, int keycode) {
    if (xkb->names == nullptr || xkb->names->keys == nullptr) {
        return {};
    }
    const char* name = xkb->names->keys[keycode].name;
    return {name, strnlen(name, XkbKeyNameLength)};
}

// The description's symbols name ("pc+gb+ru:2+inet(evdev)"), empty when the server has none.
std::string SymbolsName(Display* display, XkbDescPtr xkb) {
    if (xkb->names == nullptr || xkb->names->symbols == None) {
        return {};
    }
    char* name = XGetAtomName(display, xkb->names->symbols);
    if (name == nullptr) {
        return {};
    }
    std::string symbols = name;
    XFree(name);
    return symbols;
}

}  // namespace

void KeyboardMap::Load(Display* display) {
    layouts_.fill({});
    XkbDescPtr xkb = XkbGetMap(display, XkbKeyTypesMask | XkbKeySymsMask, XkbUseCoreKbd);
    if (xkb == nullptr) {
        return;
    }
    // Without key names every key is read by its keysym alone, as on a US layout; without the
    // symbols name no layout has punctuation of its own.
    XkbGetNames(display, XkbKeyNamesMask | XkbSymbolsNameMask, xkb);
    const std::string symbols = SymbolsName(display, xkb);
    const int first = xkb->min_key_code;
    const int last = std::min<int>(xkb->max_key_code, static_cast<int>(layouts_[0].plain.size()) - 1);
    int groups = 1;
    for (int keycode = first; keycode <= last; ++keycode) {
        groups = std::max(groups, static_cast<int>(XkbKeyNumGroups(xkb, keycode)));
    }
    std::vector<LayoutKey> keys;
    std::vector<KeySym> secondLevel;
    for (int group = 0; group < groups; ++group) {
        keys.clear();
        secondLevel.clear();
        for (int keycode = first; keycode <= last; ++keycode) {
            const int keyGroup = KeyGroup(xkb, keycode, group);
            keys.push_back({KeyName(xkb, keycode),
                            static_cast<std::uint32_t>(KeysymAt(xkb, keycode, keyGroup, 0)),
                            keyGroup == group && TypesWithAltGr(xkb, keycode, keyGroup)});
            secondLevel.push_back(KeysymAt(xkb, keycode, keyGroup, 1));
        }
        const std::vector<VirtualKey> virtualKeys = VirtualKeysOfLayout(LayoutOfGroup(symbols, group), keys);
        Layout& layout = layouts_[static_cast<std::size_t>(group)];
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const std::size_t keycode = static_cast<std::size_t>(first) + i;
            layout.plain[keycode] = virtualKeys[i];
            if (keys[i].name == kKeypadDecimalPosition) {
                layout.withNumLock[keycode] = kKeypadDecimal;
            } else if (IsKeypadNumber(secondLevel[i])) {
                layout.withNumLock[keycode] =
                    VirtualKeyFromKeysym(static_cast<std::uint32_t>(secondLevel[i]));
            } else {
                layout.withNumLock[keycode] = virtualKeys[i];
            }
        }
    }
    // The server keeps the group in use below the number of groups; the rest are never selected.
    for (int group = groups; group < kLayouts; ++group) {
        layouts_[static_cast<std::size_t>(group)] = layouts_[static_cast<std::size_t>(group % groups)];
    }
    XkbFreeKeyboard(xkb, XkbAllComponentsMask, True);
}

void KeyboardMap::SelectLayout(int layout) noexcept {
    selected_ = &layouts_[static_cast<std::size_t>(layout >= 0 && layout < kLayouts ? layout : 0)];
}

VirtualKey KeyboardMap::Translate(int keycode, bool numLockOn) const noexcept {
    if (keycode < 0 || keycode >= static_cast<int>(selected_->plain.size())) {
        return {};
    }
    const std::size_t index = static_cast<std::size_t>(keycode);
    return numLockOn ? selected_->withNumLock[index] : selected_->plain[index];
}

KeyCode KeycodeForVirtualKey(Display* display, int virtualKey) {
    const int wanted = SideSpecific(virtualKey);
    int first = 0;
    int last = 0;
    XDisplayKeycodes(display, &first, &last);
    if (!IsTypingKeyCode(wanted)) {
        // Shift, Alt and the like sit where they sit in every layout: no need to read them all.
        for (int keycode = first; keycode <= last; ++keycode) {
            const KeySym keysym = XkbKeycodeToKeysym(display, static_cast<KeyCode>(keycode), 0, 0);
            if (VirtualKeyFromKeysym(static_cast<std::uint32_t>(keysym)).code == wanted) {
                return static_cast<KeyCode>(keycode);
            }
        }
        return 0;
    }
    // Typing keys are numbered by the layout in use: VK_1 is AZERTY's & key.
    auto map = std::make_unique<KeyboardMap>();
    map->Load(display);
    XkbStateRec state{};
    if (XkbGetState(display, XkbUseCoreKbd, &state) == Success) {
        map->SelectLayout(state.group);
    }
    for (int keycode = first; keycode <= last; ++keycode) {
        if (map->Translate(keycode, false).code == wanted) {
            return static_cast<KeyCode>(keycode);
        }
    }
    return 0;
}

}  // namespace platform::x11
