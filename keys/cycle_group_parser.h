#pragma once

// Reads the cycle groups that the player types, one group per line: window numbers, a colon, the
// group's next key and, after a '/', its back key ("1-3: F5 / shift F5", "4,5: F6"). Numbers are
// single ones and ranges, separated by commas; the keys are entries of the key language. Empty
// lines are no group.

#include <QString>
#include <vector>

#include "keys/switch_config.h"

// Window numbers beyond this are surely a typing slip: nobody runs that many clients.
inline constexpr std::int32_t kHighestGroupNumber = 99;

struct CycleGroupsParseResult {
    std::vector<CycleGroup> groups;  // in the text's order; only when `problem` is empty
    // The first line that is refused, by its number, and why ("Line 2: No ':' after the window
    // numbers"); empty when every line is accepted.
    QString problem;
};

CycleGroupsParseResult ParseCycleGroups(const QString& text);
