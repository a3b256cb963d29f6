#include "keys/key_text_parser.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

KeyBinding B(std::int32_t code, std::set<Modifier> modifiers = {}, bool whatever = false) {
    return KeyBinding{code, std::move(modifiers), whatever};
}

constexpr Modifier kAlt = Modifier::Alt;
constexpr Modifier kShift = Modifier::Shift;
constexpr Modifier kControl = Modifier::Control;

struct TextCase {
    const char* text;
    std::vector<KeyBinding> bindings;
    bool hasInvalid;
    bool keyListAccepted;  // black in the key-list field
    bool nthAccepted;      // black in the N-th window field
};

const TextCase kTexts[] = {
    {"MOUSEWHEEL\nSPACE\n", {B(7), B(32)}, false, true, false},
    {"Q, 1", {B(81), B(49)}, false, true, false},
    {"alt A, shift TAB", {B(65, {kAlt}), B(9, {kShift})}, false, true, false},
    {"control shift F10", {B(121, {kShift, kControl})}, false, true, false},
    {"whatever E", {B(69, {}, true)}, false, true, false},
    {"whatever alt E", {B(69, {kAlt}, true)}, false, true, false},
    {"A alt", {B(65, {kAlt})}, false, true, false},
    {"alt alt A", {B(65, {kAlt})}, false, true, false},
    {"a b", {}, true, false, false},  // two key words
    {"alt", {}, true, false, false},  // no key word
    {"whatever", {}, true, false, false},
    {"Q,", {B(81)}, false, true, false},
    {"Q, ", {B(81)}, true, false, false},  // the part after the comma is one space
    {"Q\n\nW", {B(81), B(87)}, false, true, false},
    {"Q, Q", {B(81), B(81)}, false, true, false},
    {"alt\tA", {}, true, false, false},  // a tab does not separate words
    {"", {}, false, false, false},
    {"\n,\n,", {}, false, false, false},
    {"Q, nosuchkey, W", {B(81), B(87)}, true, false, false},  // partly valid is not applied at all
    {"0x1g", {B(1)}, false, true, false},
    {"0xg", {}, true, false, false},
    // The N-th window field: only F1 or 1, alone, with any modifiers.
    {"F1", {B(112)}, false, true, true},
    {"1", {B(49)}, false, true, true},
    {"alt control F1", {B(112, {kAlt, kControl})}, false, true, true},
    {"shift 1", {B(49, {kShift})}, false, true, true},
    {"whatever F1", {B(112, {}, true)}, false, true, true},
    {"112", {B(112)}, false, true, true},
    {"0x70", {B(112)}, false, true, true},
    {"F2", {B(113)}, false, true, false},
    {"NUMPAD1", {B(97)}, false, true, false},
    {"F1, 1", {B(112), B(49)}, false, true, false},
    {"alt control", {}, true, false, false},
};

TEST(ParseKeyBindingList, ParsesEachTextAndGivesBothFieldsVerdicts) {
    for (const TextCase& c : kTexts) {
        const KeyListParseResult result = ParseKeyBindingList(QString::fromUtf8(c.text));
        SCOPED_TRACE(testing::Message() << "text: \"" << c.text << '"');
        EXPECT_EQ(result.bindings, c.bindings);
        EXPECT_EQ(result.hasInvalid, c.hasInvalid);
        EXPECT_EQ(IsAcceptedKeyList(result), c.keyListAccepted);
        EXPECT_EQ(IsAcceptedNthKey(result), c.nthAccepted);
    }
}

TEST(ParseKeyBindingList, UpperCasesUnicodeBeforeLookingUpNames) {
    // "ß" upper-cases to "SS", which names no key; "é" to "É", which names none either.
    EXPECT_TRUE(ParseKeyBindingList(QStringLiteral("\u00DF")).hasInvalid);
    EXPECT_EQ(ParseKeyBindingList(QStringLiteral("space")).bindings, std::vector<KeyBinding>{B(32)});
}

}  // namespace
