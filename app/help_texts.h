#pragma once

// The texts that the window shows: the status line, the help boxes and the one warning.

#include <QString>
#include <cstddef>

inline constexpr char kProgramVersion[] = "1.2d";

// "Tarnwhistle <version>": the main window's title.
QString MainWindowTitle();

inline constexpr char kStartingGuideAddress[] = "https://morvantile.net/tarnwhistle/starting.html";
inline constexpr char kSwitchingGuideAddress[] = "https://morvantile.net/tarnwhistle/switching.html";

extern const char kKeyRulesText[];
extern const char kClickWithModHelpText[];
extern const char kMoveMouseHelpText[];
extern const char kSwitchMethodHelpText[];
extern const char kNthKeyHelpText[];
extern const char kPauseKeyHelpText[];
extern const char kWindowOrderHelpText[];
extern const char kGameProgramsHelpText[];
extern const char kLayoutHelpText[];
extern const char kSwitchBackKeysHelpText[];
extern const char kLastWindowKeyHelpText[];
extern const char kSkipKeyHelpText[];
extern const char kArrangeKeyHelpText[];
extern const char kCycleGroupsHelpText[];
extern const char kStartMinimisedHelpText[];
// The method combo box's items, by stored index.
extern const char* const kSwitchMethodNames[5];
// The window-order combo box's items, by stored index.
extern const char* const kWindowOrderNames[2];
// The arrangement combo box's items, by stored index.
extern const char* const kLayoutNames[5];
// Shown when no program opens a guide; %1 is where the guide is, %2 its web address.
extern const char kGuideNotOpenedText[];
// Shown once at close when the settings store cannot be written; %1 is where it lives.
extern const char kSettingsNotSavedText[];

// The facts of the rich text under the settings, which the window also compares to decide whether
// to write the line again: the number of game windows; while switching is paused, the pause key as
// written (`pauseKeyText`, empty while not paused); how many game windows run with higher rights
// than the program (which then cannot see the input for them nor bring them forward); a notice
// about the desktop; what is wrong with a text field shown red (`textProblem`); the windows that
// the layout could not move (`refusedArrangements`) and the maximised ones it leaves as they are;
// the windows that the skip key took out of the cycles.
struct StatusFacts {
    std::size_t gameWindowCount = 0;
    QString desktopNotice;
    std::size_t higherRightsCount = 0;
    QString pauseKeyText;
    QString textProblem;
    std::size_t refusedArrangements = 0;
    std::size_t maximisedLeftAlone = 0;
    std::size_t skippedCount = 0;  // the game windows out of the cycles

    friend bool operator==(const StatusFacts& a, const StatusFacts& b) {
        return a.gameWindowCount == b.gameWindowCount && a.desktopNotice == b.desktopNotice &&
               a.higherRightsCount == b.higherRightsCount && a.pauseKeyText == b.pauseKeyText &&
               a.textProblem == b.textProblem && a.refusedArrangements == b.refusedArrangements &&
               a.maximisedLeftAlone == b.maximisedLeftAlone && a.skippedCount == b.skippedCount;
    }
};

// The line itself: the two guide links (to the guides installed with the program when it has
// them, see guide_address.h), then the facts.
QString StatusText(const StatusFacts& facts);
