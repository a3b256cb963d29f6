/*
 * Runs a table of X keysyms through VirtualKeyFromKeysym and compares both the virtual-key code
 * and the extended flag. Several keysyms may share one code, as XK_Alt_R and XK_ISO_Level3_Shift
 * both give 0xA5, so the table is read one way only, from keysym to key.
 */
#include "platform/x11/input/keysym_to_virtual_key.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

namespace platform::x11 {
namespace {

struct Translation {
    unsigned long keysym;
    // 0 means that the keysym names no key, as for XK_F24 + 1, just past the last function key.
    int code;
    // Tells apart keys that share a code: Return and keypad Enter are both 0x0D, but only Enter is
    // extended; Home and keypad Home are both 0x24, but there the keypad key is the plain one.
    bool extended;
};

// Every family of keys that the key language can name, at its edges, and keys it must not
// confuse with them.
constexpr Translation kTranslations[] = {
    {XK_a, 'A', false},
    {XK_z, 'Z', false},
    {XK_Q, 'Q', false},
    {XK_0, '0', false},
    {XK_9, '9', false},
    {XK_F1, 0x70, false},
    {XK_F12, 0x7B, false},
    {XK_F13, 0x7C, false},
    {XK_F24, 0x87, false},
    {XK_F24 + 1, 0, false},
    {XK_BackSpace, 0x08, false},
    {XK_Tab, 0x09, false},
    {XK_Return, 0x0D, false},
    {XK_KP_Enter, 0x0D, true},
    {XK_Pause, 0x13, false},
    {XK_Caps_Lock, 0x14, false},
    {XK_Escape, 0x1B, false},
    {XK_space, 0x20, false},
    {XK_Prior, 0x21, true},
    {XK_Next, 0x22, true},
    {XK_End, 0x23, true},
    {XK_Home, 0x24, true},
    {XK_Left, 0x25, true},
    {XK_Up, 0x26, true},
    {XK_Right, 0x27, true},
    {XK_Down, 0x28, true},
    {XK_Insert, 0x2D, true},
    {XK_Delete, 0x2E, true},
    {XK_Num_Lock, 0x90, true},
    {XK_Scroll_Lock, 0x91, false},
    {XK_Shift_L, 0xA0, false},
    {XK_Shift_R, 0xA1, false},
    {XK_Control_L, 0xA2, false},
    {XK_Control_R, 0xA3, true},
    {XK_Alt_L, 0xA4, false},
    {XK_Alt_R, 0xA5, true},
    {XK_ISO_Level3_Shift, 0xA5, true},
    {XK_semicolon, 0xBA, false},
    {XK_equal, 0xBB, false},
    {XK_comma, 0xBC, false},
    {XK_minus, 0xBD, false},
    {XK_period, 0xBE, false},
    {XK_slash, 0xBF, false},
    {XK_grave, 0xC0, false},
    {XK_bracketleft, 0xDB, false},
    {XK_backslash, 0xDC, false},
    {XK_bracketright, 0xDD, false},
    {XK_apostrophe, 0xDE, false},
    {XK_KP_0, 0x60, false},
    {XK_KP_9, 0x69, false},
    {XK_KP_Home, 0x24, false},
    {XK_KP_Delete, 0x2E, false},
    // Shifted symbols name no key: the table is read with unshifted keysyms.
    {XK_exclam, 0, false},
    {XK_colon, 0, false},
    {XK_VoidSymbol, 0, false},
};

TEST(KeysymToVirtualKey, TranslatesEveryKeyFamily) {
    for (const Translation& expected : kTranslations) {
        // The cast loses nothing: X keysyms fit in 32 bits, though Xlib's type for them is
        // unsigned long.
        const VirtualKey key = VirtualKeyFromKeysym(static_cast<std::uint32_t>(expected.keysym));
        EXPECT_EQ(key.code, expected.code) << "keysym 0x" << std::hex << expected.keysym;
        EXPECT_EQ(key.extended, expected.extended) << "keysym 0x" << std::hex << expected.keysym;
    }
}

}  // namespace
}  // namespace platform::x11
