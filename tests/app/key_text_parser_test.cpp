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
    // The spellings that players and the guides write; none of them was a word before.
    {"ctrl F1", {B(112, {kControl})}, false, true, true},
    {"Shift+Ctrl+F1", {B(112, {kShift, kControl})}, false, true, true},
    {"alt + control + 1", {B(49, {kAlt, kControl})}, false, true, true},
    {"esc, shift+esc", {B(27), B(27, {kShift})}, false, true, false},
    {"0x+20", {B(32)}, false, true, false},  // still the number's sign
    {"alt+0x+20", {B(32, {kAlt})}, false, true, false},
    {"shift+0x20+alt", {B(32, {kAlt, kShift})}, false, true, false},
    {"+", {}, true, false, false},
    {"shift+", {}, true, false, false},
    {"ctrl", {}, true, false, false},
};

TEST(ParseKeyBindingList, NamesWhatIsWrongWithTheFirstRefusedEntryAsWritten) {
    const struct {
        const char* text;
        const char* keyList;  // the key list field's problem
        const char* nth;      // the N-th window field's
        const char* pause;    // the pause key field's
    } cases[] = {
        {"Q, ctlr SPACE, nosuch", "Unknown key name \"ctlr\"", "Unknown key name \"ctlr\"",
         "Unknown key name \"ctlr\""},
        {"c d", "Two keys in one entry: \"c d\"", "Two keys in one entry: \"c d\"",
         "Two keys in one entry: \"c d\""},
        {"shift ctrl", "No key in \"shift ctrl\"", "No key in \"shift ctrl\"", "No key in \"shift ctrl\""},
        {"", "No key in the list", "No chord: write F1 or 1 with modifiers", ""},
        {"F2", "", "Write F1 or 1 with modifiers", ""},
        {"F1, 1", "", "One chord only: write F1 or 1 with modifiers", "One pause key only"},
        {"MOUSEWHEEL", "", "Write F1 or 1 with modifiers", "The pause key must be a key of the keyboard"},
        {"control F1", "", "", ""},
    };
    for (const auto& c : cases) {
        const KeyListParseResult result = ParseKeyBindingList(QString::fromUtf8(c.text));
        SCOPED_TRACE(c.text);
        EXPECT_EQ(KeyListProblem(result), QString::fromUtf8(c.keyList));
        EXPECT_EQ(NthKeyProblem(result), QString::fromUtf8(c.nth));
        EXPECT_EQ(PauseKeyProblem(result), QString::fromUtf8(c.pause));
    }
}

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

// A stored key list keeps its meaning across an update. Before '+' separated words, a number written
// with "0x" was read up to its last digit and the rest of its word ignored: these texts were
// accepted, and mean what they meant then.
TEST(ParseKeyBindingList, TextsAcceptedBeforePlusSeparatedWordsKeepTheirMeaning) {
    const struct {
        const char* text;
        std::vector<KeyBinding> bindings;
    } cases[] = {
        {"0x20+shift", {B(32)}},
        {"0x20+0", {B(32)}},
        {"alt 0x20+shift", {B(32, {kAlt})}},
        {"0x41+alt+whatever, Q", {B(65), B(81)}},
        {"0X2a+", {B(42)}},
        {"0x+20+ctrl", {B(32)}},
        {"0x+0x20+F1", {B(32)}},
        {"0x-20+1", {B(-32)}},
        {"shift 0x70+alt", {B(112, {kShift})}},
        {"0x20zz", {B(32)}},
    };
    for (const auto& c : cases) {
        const KeyListParseResult result = ParseKeyBindingList(QString::fromUtf8(c.text));
        SCOPED_TRACE(c.text);
        EXPECT_EQ(result.bindings, c.bindings);
        EXPECT_TRUE(IsAcceptedKeyList(result));
    }
}

// New words: MOUSEWHEEL keeps meaning either way, as every number still means its code.
TEST(ParseKeyBindingList, WheelWordsNameOneDirectionEach) {
    const auto turned = [](WheelTurn turn, std::set<Modifier> modifiers = {}) {
        KeyBinding binding = B(7, std::move(modifiers));
        binding.turn = turn;
        return binding;
    };
    const struct {
        const char* text;
        std::vector<KeyBinding> bindings;
    } cases[] = {
        {"MOUSEWHEELUP, mousewheeldown", {turned(WheelTurn::Up), turned(WheelTurn::Down)}},
        {"shift+MouseWheelUp", {turned(WheelTurn::Up, {kShift})}},
        {"MOUSEWHEEL, MWHEEL, 0x7", {B(7), B(7), B(7)}},
    };
    for (const auto& c : cases) {
        const KeyListParseResult result = ParseKeyBindingList(QString::fromUtf8(c.text));
        SCOPED_TRACE(c.text);
        EXPECT_EQ(result.bindings, c.bindings);
        EXPECT_FALSE(result.hasInvalid);
    }
    EXPECT_TRUE(ParseKeyBindingList(QStringLiteral("MOUSEWHEELUP Q")).hasInvalid);
}

TEST(ParseKeyBindingList, OptionalFieldsTakeNothingOrTheirKeys) {
    const struct {
        const char* text;
        const char* list;    // a back key list's problem
        const char* single;  // a one-key field's
    } cases[] = {
        {"", "", ""},
        {"B, MOUSEWHEELUP", "", "One key only"},
        {"shift MOUSE4", "", ""},
        {"nosuch", "Unknown key name \"nosuch\"", "Unknown key name \"nosuch\""},
    };
    for (const auto& c : cases) {
        const KeyListParseResult result = ParseKeyBindingList(QString::fromUtf8(c.text));
        SCOPED_TRACE(c.text);
        EXPECT_EQ(OptionalKeyListProblem(result), QString::fromUtf8(c.list));
        EXPECT_EQ(OptionalKeyProblem(result), QString::fromUtf8(c.single));
    }
}

TEST(ParseKeyBindingList, UpperCasesUnicodeBeforeLookingUpNames) {
    // "ß" upper-cases to "SS", which names no key; "é" to "É", which names none either.
    EXPECT_TRUE(ParseKeyBindingList(QStringLiteral("\u00DF")).hasInvalid);
    EXPECT_EQ(ParseKeyBindingList(QStringLiteral("space")).bindings, std::vector<KeyBinding>{B(32)});
}

}  // namespace
