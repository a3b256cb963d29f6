#pragma once

// Reads the key texts that the player types: entries separated by line feeds or commas, each
// made of modifier words (ALT, CONTROL, SHIFT, WHATEVER) and exactly one key word.

#include <QString>
#include <vector>

#include "keys/switch_config.h"

struct KeyListParseResult {
    std::vector<KeyBinding> bindings;  // one per valid entry, in the text's order
    bool hasInvalid = false;           // some non-empty entry named no key
};

// A code of 0 in the result means the entry is invalid.
KeyBinding ParseKeyBinding(const QString& entry);
KeyListParseResult ParseKeyBindingList(const QString& text);

// The verdicts of the two key fields: a text is accepted whole, or not at all.
bool IsAcceptedKeyList(const KeyListParseResult& result);
bool IsAcceptedNthKey(const KeyListParseResult& result);
// One keyboard key with its modifiers, or nothing at all (no pause key). A mouse entry is refused:
// the pause key is heard by the keyboard hook only.
bool IsAcceptedPauseKey(const KeyListParseResult& result);
