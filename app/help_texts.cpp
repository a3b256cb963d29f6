/*
 * Holds the wording the window shows and turns a set of facts into the rich text of its status
 * line. The constant texts are wrapped in QLatin1String by the window code, so they must stay
 * within Latin-1. The header has to be included here: its extern declarations give these const
 * arrays external linkage, without which other sources could not link to them. The main window's
 * timer gathers the facts, and StatusText only words them, asking the system nothing about windows
 * or keys.
 */
#include "app/help_texts.h"

#include "app/guide_address.h"

// Rich text: the <BR> tags break the lines; the line feeds only end the source lines.
const char kKeyRulesText[] =
    "<b>Rules:</b><BR>\n"
    "1. Separate keys by comma or new line. <BR>\n"
    "2. Use 'alt', 'control', 'shift' or 'whatever' for modificators. <BR>\n"
    "3. Use numeric key code for unnamed keys. <BR>\n"
    "4. If text is red then some key is wrong and will be ignored. <BR>\n"
    "<BR>\n"
    "<b>Key's samples:</b><BR>\n"
    "Q, 1 <BR>\n"
    "alt A, shift TAB <BR>\n"
    "control shift F10 <BR>\n"
    "whatever E  (any mod including no mod) <BR>\n"
    "32          (space) <BR>\n"
    "0x20        (space again) <BR>\n"
    "<BR>\n"
    "<b>Named keys:</b> <BR>\n"
    "ENTER, ESCAPE, TAB, SPACE, BACKSPACE; COMMA, PERIOD, SLASH, TILDA; UP, DOWN, LEFT, RIGHT; <BR>\n"
    "LALT, RALT, LCONTROL, RCONTROL, LSHIFT, RSHIFT; <BR>\n"
    "INSERT, DELETE, HOME, END, PAGEUP, PAGEDOWN. <BR>\n"
    "NUMLOCK, SCROLL, PAUSE, CAPSLOCK. <BR>\n"
    "NUMPAD0..NUMPAD9<BR>\n"
    "<BR>\n"
    "<b>Named mouse events:</b><BR>\n"
    "MOUSEWHEEL, MOUSE3, MOUSE4, MOUSE5.<BR>\n"
    "<BR>\n"
    "Need another key? Just enter its number. Find numbers at\n"
    "<A href=\"https://learn.microsoft.com/en-us/windows/win32/inputdev/virtual-key-codes\">Microsoft "
    "Documentation</A>. <BR>\n"
    "<BR>\n"
    "<b>Related:</b><BR>\n"
    "1. Use 'whatever' to always match the key. <BR>\n";

// Plain text, like the help texts below: the message box decides the format by itself, and a tag
// before the first line break would make it rich text, in which the blank lines between paragraphs
// vanish.
const char kClickWithModHelpText[] =
    "This feature switches to the next WoW window by left or right click if alt/control/shift is down.\n\n"
    "Note: Click with Alt doesn't work for gathering so use Control or Shift for it.";

const char kMoveMouseHelpText[] =
    "This feature moves mouse cursor to the switched window.\n\n"
    "Note: it works (and has a meaning) only in windowed mode.";

const char kSwitchMethodHelpText[] =
    "The slower the method, the more reliable it is.\n\nChoose which works best.";

const char kNthKeyHelpText[] =
    "Press F1..F12 or 1..0 with modifiers to switch to concrete WoW window.\n\n"
    "In this option you can set only F1 or 1. The modifiers are up to you.\n\n"
    "While this field is empty or red, no key switches to a concrete window.";

// The last good key stays because MainWindow::takeText passes on a text only when its row finds no
// problem in it; a red text never reaches the settings in force.
const char kPauseKeyHelpText[] =
    "Press this key to pause switching, and press it again to resume. It works whichever window "
    "is in front.\n\n"
    "Handy for chat: with SPACE in the list, press SCROLLLOCK, type your message, send it and "
    "press SCROLLLOCK again.\n\n"
    "While paused, nothing switches: no key of the list, no click, no wheel, no window number. "
    "Every key still reaches the game.\n\n"
    "Enter one key, with modifiers if you like: SCROLLLOCK, control F12, PAUSE. Leave it empty for "
    "no pause key. While the text is red, the last good key stays in use.\n\n"
    "A key that is also in the switch list pauses and does not switch.\n\n"
    "On Windows, with SCROLLLOCK, CAPSLOCK or NUMLOCK, switching is paused exactly while that "
    "key's light is on.";

// An example of the kept numbers: of windows 1, 2 and 3, number 2 closes. Window 3 stays 3, and
// the next new window becomes 2.
const char kWindowOrderHelpText[] =
    "Which WoW window is number 1, 2, 3...: for switching to the next window and for switching "
    "to window number N.\n\n"
    "System order: as the system numbers the windows. A restarted game window may get another "
    "number.\n\n"
    "Screen order: like lines of text. The highest window on the screen is number 1; windows at "
    "the same height count from left to right. From then on each window keeps its number wherever "
    "it goes: a window that closes leaves its number free, and a new one takes the lowest free "
    "number. Arrange now numbers them afresh by place.";

// The programs named as built in are those of kFirstRunGamePrograms, so a change there needs one
// here. Enter or leaving the field only records the list; the next timer tick, at most about 200
// ms later, puts it to use.
const char kGameProgramsHelpText[] =
    "Which programs are games: a main window of a running program named here is a game window. "
    "Separate the program file names by commas, without their folders; letter case does not "
    "matter.\n\n"
    "World of Warcraft (Retail and Classic) is named out of the box: Wow.exe, WowClassic.exe and "
    "their test, beta and 64-bit builds. Windows of the game's own classes count whatever this "
    "field says.\n\n"
    "EVE Online's client windows are always switched to; add exefile.exe to switch from them too. "
    "For another game run several times, add its program, for example Game.exe.\n\n"
    "The list takes effect when you press Enter or leave the field. While the text is red, the "
    "last good list stays in use.";

// The settings keep the chosen item's index, not its name. A name may be reworded freely, but
// inserting or reordering items would give a stored choice another meaning.
const char* const kSwitchMethodNames[5] = {"Fast 1", "Fast 2", "Fast 3", "Medium", "Slow"};

const char* const kWindowOrderNames[2] = {"System order", "Screen order"};
// The window casts the combo box's index straight to Layout, so the order here must match that
// enumeration as well as the stored settings.
const char* const kLayoutNames[5] = {"Leave them", "Main and row", "Grid", "Stacked",
                                     "Main and others on two screens"};

// Quotes the names in kLayoutNames and the labels of other controls, which have to be changed
// together with it. Picking the layout that is already chosen arranges the windows too, since the
// window listens to the combo box's activated signal and not only to a change of index.
const char kLayoutHelpText[] =
    "Where Tarnwhistle puts the WoW windows, on the screen of the WoW window that was in front last "
    "(at the start, of the WoW window in front, else the screen that holds most of them), leaving "
    "the task bar free. With two monitors, only Main and others on two screens uses both.\n\n"
    "Leave them: Tarnwhistle never moves a window.\n\n"
    "Main and row: window number 1 large at the top, the others side by side in a row below it, in "
    "their numbers' order. With \"Switched-to window takes the main place\", the window you switch "
    "to takes the large place and the row holds the others in their numbers' order, so you always "
    "play in the large window; every window keeps its number.\n\n"
    "Grid: all windows the same size, in rows and columns.\n\n"
    "Stacked: every window on the whole screen, one on top of the other.\n\n"
    "Main and others on two screens: window number 1 on the whole screen, the others in rows and "
    "columns on the next screen; with one screen, as Main and row.\n\n"
    "The windows are arranged when you pick a layout, and again when a WoW window opens or closes. A "
    "window you move, resize or maximise yourself stays as you left it until you press \"Arrange "
    "now\".\n\n"
    "Show window numbers: each WoW window shows its number (the N of \"Switch to window number "
    "N\") in its top left corner. Clicks go through the number to the game.";

const char kSwitchBackKeysHelpText[] =
    "Each of these keys brings the WoW window before the one in front, by number: from window 1 it "
    "goes to the last one. Write them like the switch keys, separated by commas: B, shift SPACE.\n\n"
    "MOUSEWHEELUP and MOUSEWHEELDOWN are the wheel turned one way: put MOUSEWHEELDOWN in the switch "
    "list and MOUSEWHEELUP here to scroll through your windows both ways. MOUSEWHEEL is either "
    "way.\n\n"
    "Leave it empty for no back key. Every key still reaches the game.";

const char kLastWindowKeyHelpText[] =
    "This key brings the WoW window that was in front before the one in front now. Press it again "
    "to return: two presses swap between the two windows you play most. If that window has "
    "closed, the key does nothing.\n\n"
    "Enter one key, with modifiers if you like, or leave it empty for none.";

// Switching does not depend on the window being visible: its constructor applies the settings and
// starts the timer before showAsStarted chooses between minimised and normal.
const char kStartMinimisedHelpText[] =
    "Tarnwhistle starts with its window minimised, out of the way of your game windows; it switches "
    "all the same. Bring the window back from the task bar, or with Show in the menu of its icon in "
    "the notification area.";

// The quoted word is the one BadgeLabel appends, and the count is StatusFacts::skippedCount as
// worded by StatusText; keep the three in step.
const char kSkipKeyHelpText[] =
    "This key takes the WoW window in front out of the cycles (the switch keys, the back keys and "
    "the groups), so that they pass over it; press it on that window again to put it back. The "
    "window number chord and the last-window key still reach it. With window numbers shown, its "
    "number says \"skipped\", and the status line counts the skipped windows. A window that closes "
    "is no longer skipped.\n\n"
    "Enter one key, with modifiers if you like, or leave it empty for none.";

// The key acts without a tick's delay because the timer runs FollowCycles, where the request
// arises, before FollowArrangement, which serves it.
const char kArrangeKeyHelpText[] =
    "This key does what \"Arrange now\" does, while a WoW window is in front: the windows take "
    "their places again, on the screen of that window. Nothing happens while \"Arrange windows\" "
    "is \"Leave them\".\n\n"
    "Enter one key, with modifiers if you like, or leave it empty for none.";

// The two sample lines are separated by a single line feed, just as they would be typed into the
// field. With them, F5 in window 2 brings window 3, and shift F5 brings window 1.
const char kCycleGroupsHelpText[] =
    "A group is some of your windows with keys of their own, one group per line: the window "
    "numbers, a colon, the key for the next window of the group and, after a /, the key for the "
    "one before. For five clients, healers 1 to 3 and damage 4 and 5:\n\n"
    "1-3: F5 / shift F5\n4,5: F6\n\n"
    "F5 then brings the next healer's window after the one in front, or window 1 from any other "
    "window; shift F5 goes the other way. A number without a window is passed over, and so are "
    "skipped windows. While a line is red, the groups in use stay as they were.";

// OpenGuideLink fills this in after both the link and, for a local guide, its web page failed to
// open. For a local file %1 is a path with the platform's separators, not a URL.
const char kGuideNotOpenedText[] =
    "No program on this computer opens the guide. Open it in a web browser:\n\n%1\n\nIt is also on "
    "the web at %2";

// Has to read well in two places: a warning box on an ordinary close, and standard error when the
// session ends, where no box is opened. Both follow a saveSettings that returned false, normally
// because the store read back differs from the settings in force.
const char kSettingsNotSavedText[] =
    "Your settings (switch keys, method and options) could not be saved to\n\n%1\n\n"
    "The changes made since the program started are lost. Make sure that this place exists and "
    "can be written to, then set them again.";

// With the present kProgramVersion this gives "Tarnwhistle 1.2d".
QString MainWindowTitle() {
    return QStringLiteral("Tarnwhistle %1").arg(QLatin1String(kProgramVersion));
}

// The result depends on nothing but the facts once the guide addresses are set, which lets
// MainWindow::showStatus skip the call while the facts compare equal. A fact added here must
// therefore also join StatusFacts's operator==, or the line would stay stale when only that fact
// changes.
QString StatusText(const StatusFacts& facts) {
    // The program's folder does not change while it runs.
    static const QString startingGuide = GuideAddress(kStartingGuideAddress);
    // Both addresses are looked up at the first call and kept, so a guide added later is not
    // linked until the next start. If a linked local file has gone, OpenGuideLink still tries the
    // web page.
    static const QString switchingGuide = GuideAddress(kSwitchingGuideAddress);
    // The count is cast so that the same arg overload is chosen whatever type std::size_t is on
    // the platform.
    QString text = QStringLiteral(
                       "<a href='%1'>Starting Guide</a>, <a href='%2'>Switching Guide</a><BR>"
                       "<font color=black>WoW instances found: %3.</font>")
                       .arg(startingGuide, switchingGuide)
                       .arg(static_cast<qulonglong>(facts.gameWindowCount));
    // The text doubles as the paused flag: the timer hands over the trimmed pause key only while
    // switching is paused, and an empty string otherwise.
    if (!facts.pauseKeyText.isEmpty()) {
        // The key is shown as the player typed it, so it is escaped to keep a character such as <
        // from being read as markup.
        text += QStringLiteral(" <font color=#0050c0><b>Switching paused (press %1 to resume).</b></font>")
                    .arg(facts.pauseKeyText.toHtmlEscaped());
    }
    // Zero adds nothing, so the line stays short in the usual case; 1 gives "1 window skipped."
    // and 3 gives "3 windows skipped."
    if (facts.skippedCount > 0) {
        text += facts.skippedCount == 1
                    ? QStringLiteral(" 1 window skipped.")
                    : QStringLiteral(" %1 windows skipped.").arg(static_cast<qulonglong>(facts.skippedCount));
    }
    // The timer passes 0 here and for the refused arrangements while the layout is Leave, so
    // neither sentence appears when no arranging is wanted.
    if (facts.maximisedLeftAlone > 0) {
        text += facts.maximisedLeftAlone == 1
                    ? QStringLiteral(" 1 maximised window left as it is.")
                    : QStringLiteral(" %1 maximised windows left as they are.")
                          .arg(static_cast<qulonglong>(facts.maximisedLeftAlone));
    }
    if (facts.refusedArrangements > 0) {
        // The desktop is named as the cause only when no window has higher rights. With 2 refused
        // and none higher, the sentence ends ": the desktop keeps them in place."; with 2 refused
        // and 1 higher it stops after "arranged", and the next sentence supplies the likely
        // reason.
        text += QStringLiteral(" <font color=red>%1 of them could not be arranged%2.</font>")
                    .arg(static_cast<qulonglong>(facts.refusedArrangements))
                    .arg(facts.higherRightsCount > 0 ? QStringLiteral("")
                                                     : QStringLiteral(": the desktop keeps them in place"));
    }
    if (facts.higherRightsCount > 0) {
        // The second placeholder takes the verb that agrees with the count: "1 runs as
        // administrator", "2 run as administrator".
        text += QStringLiteral(
                    " <font color=red>%1 %2 as administrator: start Tarnwhistle as administrator too.</font>")
                    .arg(static_cast<qulonglong>(facts.higherRightsCount))
                    .arg(facts.higherRightsCount == 1 ? QStringLiteral("runs") : QStringLiteral("run"));
    }
    // The field problem comes before the desktop notice, and each gets a line of its own. The
    // window supplies the problem of the first red field only, so several wrong fields still take
    // one line.
    for (const QString& line : {facts.textProblem, facts.desktopNotice}) {
        if (!line.isEmpty()) {
            // Both arrive as plain text and are escaped here, so callers must not escape them
            // beforehand, or the entities themselves would show.
            text += QStringLiteral("<BR><font color=red>%1</font>").arg(line.toHtmlEscaped());
        }
    }
    return text;
}
