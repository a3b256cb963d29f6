// The window inside the free area of the screen: untouched where the form fits, and on a screen
// too short for it, settings that scroll above a status line that stays in view.

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>

#include "app/screen_fit.h"
#include "main_window_fixture.h"

namespace {

class ScreenFitTest : public MainWindowTest {
protected:
    MainWindow& Shown() {
        MainWindow& shown = Open();
        shown.show();
        return shown;
    }
};

}  // namespace

// A laptop's 1366 x 768 at 100 % and a 1080-line screen at 150 %, each less its task bar.
TEST_F(ScreenFitTest, AFormThatFitsKeepsItsSizeAndItsWidgets) {
    for (const QRect& freeArea : {QRect(0, 0, 1366, 728), QRect(0, 0, 1280, 672)}) {
        SCOPED_TRACE(freeArea.height());
        MainWindow& shown = Shown();
        FitWindowIntoArea(shown, freeArea);
        EXPECT_EQ(shown.size(), QSize(340, 636));
        EXPECT_EQ(shown.centralWidget()->objectName(), QStringLiteral("nnb"));
        EXPECT_EQ(shown.findChild<QScrollArea*>(), nullptr);
        EXPECT_EQ(Find<QLabel>("statusBar")->parent(), shown.centralWidget());
    }
}

// Smaller than any screen the form is laid out for: the pages scroll above the status line.
TEST_F(ScreenFitTest, OnAShortScreenTheSettingsScrollAndTheStatusLineStaysInView) {
    MainWindow& shown = Shown();
    const QRect freeArea(0, 0, 1024, 500);
    FitWindowIntoArea(shown, freeArea);
    QTest::qWait(50);  // the layout settles

    EXPECT_LE(shown.frameGeometry().height(), freeArea.height());
    EXPECT_LT(shown.height(), 636);
    auto* scroller = Find<QScrollArea>("settingsScrollArea");
    ASSERT_NE(scroller, nullptr);
    EXPECT_EQ(scroller->widget()->objectName(), QStringLiteral("nnb"));
    EXPECT_FALSE(scroller->horizontalScrollBar()->isVisible()) << "the window is wide enough";
    EXPECT_TRUE(scroller->verticalScrollBar()->isVisible());

    auto* status = Find<QLabel>("statusBar");
    const QRect statusInWindow(status->mapTo(&shown, QPoint(0, 0)), status->size());
    EXPECT_TRUE(shown.rect().contains(statusInWindow)) << "the status line is not scrolled away";
    EXPECT_EQ(statusInWindow.x(), 20);

    // The pages keep their place in the form; their bottom comes into view.
    auto* pages = Find<QTabWidget>("settingsPages");
    EXPECT_EQ(pages->geometry(), QRect(10, 6, 320, 522));
    scroller->verticalScrollBar()->setValue(scroller->verticalScrollBar()->maximum());
    const QRect pagesInView(pages->mapTo(scroller->viewport(), QPoint(0, 0)), pages->size());
    EXPECT_TRUE(scroller->viewport()->rect().contains(pagesInView.bottomLeft()));
}
