#pragma once

// Reads the key texts that the player types: entries separated by line feeds or commas, each
// made of modifier words (ALT, CONTROL, SHIFT, WHATEVER) and exactly one key word. Words are
// separated by spaces or by '+', as players write chords ("Shift+Ctrl+F1"); letter case does not
// matter. CTRL is another spelling of CONTROL and ESC of ESCAPE. Every text that the language
// accepted before these spellings keeps its meaning, as a stored key list must across an update:
// neither CTRL nor ESC was a word before, and no word held a '+' but a number written with "0x",
// which is read up to its last digit and ignores what follows. So between spaces a word that
// begins with "0x" is one word, '+' and all ("0x20+shift" is SPACE and "0x20+0" too; the chord is
// "shift+0x20"), and a '+' right after a number's "0x" is still its sign ("0x+20" is 32).

#include <QString>
#include <vector>

#include "keys/switch_config.h"

struct KeyListParseResult {
    std::vector<KeyBinding> bindings;  // one per valid entry, in the text's order
    bool hasInvalid = false;           // some non-empty entry named no key
    // What is wrong with the first invalid entry, naming it as the player wrote it
    // (Unknown key name "ctlr"); empty when every entry is valid.
    QString firstProblem;
};

// A code of 0 in the result means the entry is invalid.
KeyBinding ParseKeyBinding(const QString& entry);
KeyListParseResult ParseKeyBindingList(const QString& text);

// The verdicts of the key fields: a text is accepted whole, or not at all. Each names what is
// wrong with a refused text, for the player; empty when the text is accepted.
QString KeyListProblem(const KeyListParseResult& result);
QString NthKeyProblem(const KeyListParseResult& result);
// One keyboard key with its modifiers, or nothing at all (no pause key). A mouse entry is refused:
// the pause key is heard by the keyboard hook only.
QString PauseKeyProblem(const KeyListParseResult& result);
// A key list that may be empty (no key).
QString OptionalKeyListProblem(const KeyListParseResult& result);
// One entry, keyboard or mouse, or nothing at all (no key).
QString OptionalKeyProblem(const KeyListParseResult& result);

inline bool IsAcceptedKeyList(const KeyListParseResult& result) {
    return KeyListProblem(result).isEmpty();
}
inline bool IsAcceptedNthKey(const KeyListParseResult& result) {
    return NthKeyProblem(result).isEmpty();
}
inline bool IsAcceptedPauseKey(const KeyListParseResult& result) {
    return PauseKeyProblem(result).isEmpty();
}
