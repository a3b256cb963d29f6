/*
 * Presses the help buttons of the main window and compares the message box that opens with the
 * expected title, text and icon. The box is modal and blocks the press that opened it, so a timer
 * queued beforehand reads and closes it from inside the box's own event loop. A separate test,
 * which needs no window, pins selected lines of the key rules text.
 */
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "app/help_texts.h"
#include "main_window_fixture.h"

namespace {

// What the timer saw of a box. The defaults match no expected case, so a button that opens nothing
// fails the comparisons.
struct SeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool openWhileButtonDown = false;
};

class HelpBoxesTest : public MainWindowTest {
protected:
    // Presses the button (mouse down only) and answers the modal box that it opens.
    SeenBox Press(const char* buttonName) {
        SeenBox seen;
        QPushButton* button = Find<QPushButton>(buttonName);
        // Queued before the press: mousePress does not return while the modal box is open, so
        // nothing after it could answer the box.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr) {
                return;
            }
            // Read before the click on OK closes the box. The release has not been sent yet, so
            // isDown() is true here only if the box opened on the press itself.
            seen = {box->windowTitle(), box->text(), box->icon(), button->isDown()};
            box->button(QMessageBox::Ok)->click();
        });
        QTest::mousePress(button, Qt::LeftButton);
        QTest::mouseRelease(button, Qt::LeftButton);
        return seen;
    }
};

TEST_F(HelpBoxesTest, EachButtonOpensItsBoxOnPress) {
    // Find looks in the fixture's window, so that window has to be opened before the first Press.
    Open().show();
    const struct {
        const char* button;
        const char* title;
        const char* text;
    } cases[] = {
        {"helpSwitchKeyButton", "Black/white list rules", kKeyRulesText},
        {"helpClickWithModButton", "Usage info", kClickWithModHelpText},
        {"helpMoveMouseButton", "Usage info", kMoveMouseHelpText},
        {"helpSwitchMethodButton", "Usage info", kSwitchMethodHelpText},
        {"helpNthKeyButton", "Usage info", kNthKeyHelpText},
        {"helpPauseKeyButton", "Usage info", kPauseKeyHelpText},
        {"helpWindowOrderButton", "Usage info", kWindowOrderHelpText},
        {"helpSwitchBackKeysButton", "Usage info", kSwitchBackKeysHelpText},
        {"helpLastWindowKeyButton", "Usage info", kLastWindowKeyHelpText},
        {"helpSkipKeyButton", "Usage info", kSkipKeyHelpText},
        {"helpArrangeKeyButton", "Usage info", kArrangeKeyHelpText},
        {"helpCycleGroupsButton", "Usage info", kCycleGroupsHelpText},
        {"helpStartMinimisedButton", "Usage info", kStartMinimisedHelpText},
    };
    for (const auto& c : cases) {
        const SeenBox seen = Press(c.button);
        EXPECT_EQ(seen.title, QLatin1String(c.title)) << c.button;
        EXPECT_EQ(seen.text, QLatin1String(c.text)) << c.button;
        EXPECT_EQ(seen.icon, QMessageBox::Information) << c.button;
        EXPECT_TRUE(seen.openWhileButtonDown) << c.button;
    }
}

TEST(HelpTexts, RulesTextHasItsTwentyNineLines) {
    const QStringList lines = QString::fromLatin1(kKeyRulesText).split('\n');
    // ASSERT rather than EXPECT, since a shorter list would make the indexing below run past its
    // end. Indexes start at 0, so lines[10] is the eleventh line.
    ASSERT_EQ(lines.size(), 30);  // 29 lines, each ended by a line feed
    EXPECT_TRUE(lines.last().isEmpty());
    EXPECT_EQ(lines[0], QStringLiteral("<b>Rules:</b><BR>"));
    EXPECT_EQ(lines[10], QStringLiteral("whatever E  (any mod including no mod) <BR>"));
    EXPECT_EQ(lines[11], QStringLiteral("32          (space) <BR>"));
    EXPECT_EQ(lines[12], QStringLiteral("0x20        (space again) <BR>"));
    EXPECT_EQ(lines[24], QStringLiteral("Need another key? Just enter its number. Find numbers at"));
    // Only the start and end of the link line are compared, so the address between them can change
    // without failing the test.
    EXPECT_TRUE(lines[25].startsWith("<A href=\"https://"));
    EXPECT_TRUE(lines[25].endsWith("\">Microsoft Documentation</A>. <BR>"));
    EXPECT_EQ(lines[28], QStringLiteral("1. Use 'whatever' to always match the key. <BR>"));
}

}  // namespace
