// The window opens where the player left it, and on the primary screen when that place is on no
// screen any more.

#include <QApplication>
#include <QScreen>

#include "app/window_position.h"
#include "main_window_fixture.h"

namespace {

// Two screens side by side, the second one shorter, each less a task bar of 40 lines.
const QRect kPrimary(0, 0, 1920, 1040);
const QRect kSecond(1920, 0, 1366, 728);
const QSize kFrame(342, 668);

TEST(PlaceOnAScreen, KeepsAPlaceWhoseTitleBarIsOnAScreenElseCentresOnThePrimary) {
    const QPoint centred(788, 185);  // kPrimary's middle (959, 519) less half the frame
    const struct {
        const char* name;
        QPoint left;
        QPoint opens;
    } cases[] = {
        {"on the primary screen", {100, 50}, {100, 50}},
        {"on the second screen", {2000, 20}, {2000, 20}},
        {"across both screens", {1800, 100}, {1800, 100}},
        {"half off the second screen's right", {3100, 300}, {3100, 300}},
        {"half off the primary's top, its title bar still in reach", {500, -10}, {500, -10}},
        {"title bar above every screen", {500, -400}, centred},
        {"left of every screen", {-2000, 100}, centred},
        {"right of every screen", {3400, 100}, centred},
        {"below the shorter second screen, beside the primary", {2500, 900}, centred},
        {"below every screen", {100, 1100}, centred},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PlaceOnAScreen(c.left, kFrame, {kPrimary, kSecond}, kPrimary), c.opens) << c.name;
    }
    // A window taller than the primary screen opens at its top.
    EXPECT_EQ(PlaceOnAScreen({-2000, 0}, QSize(342, 1200), {kPrimary}, kPrimary), QPoint(788, 0));
}

TEST(WindowPositionStore, ReadsWhatWasWrittenAndNothingFromAnEntryThatDoesNotRead) {
    QSettings store(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("TarnwhistlePositionTest"));
    store.clear();
    EXPECT_EQ(ReadWindowPosition(store), std::nullopt) << "first run: the system's choice";
    WriteWindowPosition(store, QPoint(-8, 1200));
    EXPECT_EQ(store.value("windowPosition").toString(), QStringLiteral("-8,1200"));
    EXPECT_EQ(ReadWindowPosition(store), QPoint(-8, 1200));
    for (const char* wrong : {"", "12", "12,x", "1,2,3", "left,top"}) {
        store.setValue("windowPosition", QLatin1String(wrong));
        EXPECT_EQ(ReadWindowPosition(store), std::nullopt) << wrong;
    }
    store.clear();
}

using WindowPositionTest = MainWindowTest;

TEST_F(WindowPositionTest, TheWindowOpensWhereItWasClosedAndOnThePrimaryScreenFromNowhere) {
    MainWindow& first = Open();
    first.move(40, 30);
    first.close();
    EXPECT_EQ(Store().value("windowPosition").toString(), QStringLiteral("40,30"));
    EXPECT_EQ(Open().pos(), QPoint(40, 30));

    Store().setValue("windowPosition", "-9000,-9000");
    const QRect primary = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(primary.contains(Open().pos())) << "from a screen that is gone";
}

}  // namespace
