// The window inside the free area of the screen: untouched where the form fits, and on a screen
// too short for it, settings that scroll above a status line that stays in view.

#include <QGroupBox>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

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

TEST_F(ScreenFitTest, AFormThatFitsKeepsItsSizeAndItsWidgets) {
    MainWindow& shown = Shown();
    FitWindowIntoArea(shown, QRect(0, 0, 1920, 1400));
    EXPECT_EQ(shown.size(), QSize(340, 1189));
    EXPECT_EQ(shown.centralWidget()->objectName(), QStringLiteral("nnb"));
    EXPECT_EQ(shown.findChild<QScrollArea*>(), nullptr);
    EXPECT_EQ(Find<QLabel>("statusBar")->parent(), shown.centralWidget());
}

// 150 % on a 1080-line screen with its task bar leaves about 672 logical pixels.
TEST_F(ScreenFitTest, OnAShortScreenTheSettingsScrollAndTheStatusLineStaysInView) {
    MainWindow& shown = Shown();
    const QRect freeArea(0, 0, 1280, 672);
    FitWindowIntoArea(shown, freeArea);
    QTest::qWait(50);  // the layout settles

    EXPECT_LE(shown.frameGeometry().height(), freeArea.height());
    EXPECT_LT(shown.height(), 1189);
    auto* scroller = Find<QScrollArea>("settingsScrollArea");
    ASSERT_NE(scroller, nullptr);
    EXPECT_EQ(scroller->widget()->objectName(), QStringLiteral("nnb"));
    EXPECT_FALSE(scroller->horizontalScrollBar()->isVisible()) << "the window is wide enough";
    EXPECT_TRUE(scroller->verticalScrollBar()->isVisible());

    auto* status = Find<QLabel>("statusBar");
    const QRect statusInWindow(status->mapTo(&shown, QPoint(0, 0)), status->size());
    EXPECT_TRUE(shown.rect().contains(statusInWindow)) << "the status line is not scrolled away";
    EXPECT_EQ(statusInWindow.x(), 20);

    // The settings keep their places in the form; the lowest one comes into view at the bottom.
    EXPECT_EQ(Find<QGroupBox>("groupBox_3")->geometry(), QRect(20, 130, 301, 643));
    auto* settings = Find<QGroupBox>("cyclingGroupBox");
    EXPECT_EQ(settings->geometry(), QRect(20, 792, 301, 273));
    scroller->verticalScrollBar()->setValue(scroller->verticalScrollBar()->maximum());
    const QRect settingsInView(settings->mapTo(scroller->viewport(), QPoint(0, 0)), settings->size());
    EXPECT_TRUE(scroller->viewport()->rect().contains(settingsInView.bottomLeft()));
}
