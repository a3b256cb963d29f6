/*
 * Checks the main window's form as it stands right after opening, against values written out by
 * hand. A table holds the expected objects in tree order, and one test walks that table beside the
 * live object tree, comparing name, class, parent, place and text. The other tests cover what the
 * table has no column for: combo box items, size limits, fonts, label flags and what a resize
 * does. Each test calls Open() before it looks anything up, so a change to the form usually needs
 * the same change here.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

#include "main_window_fixture.h"

namespace {

// One expected object of the form. The strings are compared as Latin-1, so a text outside that
// range cannot be written here as it stands.
struct FormObject {
    // Looked up through the whole tree, where the first match wins, so names must be unique within
    // the window.
    const char* name;
    // The exact class: a subclass with its own meta-object reports another name and fails, even
    // though it would pass a qobject_cast.
    const char* className;
    // Object name of the direct parent. A widget placed by a layout has the layout's widget as
    // parent, not the layout: switchByClickModCheckBox sits under layoutWidget, beside
    // horizontalLayout_4.
    const char* parent;
    // Relative to the parent, as QWidget::geometry() is.
    QRect geometry;  // null: placed by a layout or by the window
    // Null leaves the text unchecked, while "" demands an empty one, as for the check boxes, whose
    // captions are separate labels.
    const char* text;
};

// The order of the rows is itself tested: each parent comes first, then its whole subtree, then
// its next sibling. A new row must go where findChildren() would meet the object, not simply at
// the end.
const FormObject kForm[] = {
    {"nnb", "QWidget", "UI", {}, nullptr},
    {"settingsPages", "QTabWidget", "nnb", {10, 6, 320, 522}, nullptr},
    // The page in view is raised above the other, to the end of their parent's children.
    {"morePage", "QWidget", "qt_tabwidget_stackedwidget", {}, nullptr},
    {"windowsGroupBox", "QGroupBox", "morePage", {8, 4, 301, 273}, "Windows"},
    {"pauseKeyLabel", "QLabel", "windowsGroupBox", {20, 24, 111, 21}, "Pause key:"},
    {"pauseKeyLineEdit", "QLineEdit", "windowsGroupBox", {130, 24, 111, 22}, nullptr},
    {"helpPauseKeyButton", "QPushButton", "windowsGroupBox", {250, 24, 21, 21}, "?"},
    {"windowOrderLabel", "QLabel", "windowsGroupBox", {20, 52, 111, 21}, "Number windows:"},
    {"windowOrderComboBox", "QComboBox", "windowsGroupBox", {130, 52, 111, 22}, nullptr},
    {"helpWindowOrderButton", "QPushButton", "windowsGroupBox", {250, 52, 21, 21}, "?"},
    {"gameProgramsLabel", "QLabel", "windowsGroupBox", {20, 80, 221, 21}, "Game programs:"},
    {"gameProgramsLineEdit", "QLineEdit", "windowsGroupBox", {20, 104, 261, 22}, nullptr},
    {"helpGameProgramsButton", "QPushButton", "windowsGroupBox", {250, 80, 21, 21}, "?"},
    {"layoutLabel", "QLabel", "windowsGroupBox", {20, 134, 111, 21}, "Arrange windows:"},
    {"layoutComboBox", "QComboBox", "windowsGroupBox", {20, 162, 261, 22}, nullptr},
    {"helpLayoutButton", "QPushButton", "windowsGroupBox", {250, 134, 21, 21}, "?"},
    {"arrangeNowButton", "QPushButton", "windowsGroupBox", {130, 132, 111, 24}, "Arrange now"},
    {"swapOnSwitchLabel",
     "QLabel",
     "windowsGroupBox",
     {20, 190, 232, 21},
     "Switched-to window takes the main place"},
    {"swapOnSwitchCheckBox", "QCheckBox", "windowsGroupBox", {254, 190, 21, 21}, ""},
    {"showNumbersLabel", "QLabel", "windowsGroupBox", {20, 216, 232, 21}, "Show window numbers"},
    {"showNumbersCheckBox", "QCheckBox", "windowsGroupBox", {254, 216, 21, 21}, ""},
    {"startMinimisedLabel", "QLabel", "windowsGroupBox", {20, 244, 200, 21}, "Start minimised"},
    {"startMinimisedCheckBox", "QCheckBox", "windowsGroupBox", {224, 244, 21, 21}, ""},
    {"helpStartMinimisedButton", "QPushButton", "windowsGroupBox", {250, 244, 21, 21}, "?"},
    {"cyclingGroupBox", "QGroupBox", "morePage", {8, 282, 301, 207}, "Cycling"},
    {"switchBackKeysLabel", "QLabel", "cyclingGroupBox", {20, 24, 111, 21}, "Back keys:"},
    {"switchBackKeysLineEdit", "QLineEdit", "cyclingGroupBox", {130, 24, 111, 22}, nullptr},
    {"helpSwitchBackKeysButton", "QPushButton", "cyclingGroupBox", {250, 24, 21, 21}, "?"},
    {"lastWindowKeyLabel", "QLabel", "cyclingGroupBox", {20, 52, 111, 21}, "Last window key:"},
    {"lastWindowKeyLineEdit", "QLineEdit", "cyclingGroupBox", {130, 52, 111, 22}, nullptr},
    {"helpLastWindowKeyButton", "QPushButton", "cyclingGroupBox", {250, 52, 21, 21}, "?"},
    {"skipKeyLabel", "QLabel", "cyclingGroupBox", {20, 80, 111, 21}, "Skip key:"},
    {"skipKeyLineEdit", "QLineEdit", "cyclingGroupBox", {130, 80, 111, 22}, nullptr},
    {"helpSkipKeyButton", "QPushButton", "cyclingGroupBox", {250, 80, 21, 21}, "?"},
    {"arrangeKeyLabel", "QLabel", "cyclingGroupBox", {20, 108, 111, 21}, "Arrange key:"},
    {"arrangeKeyLineEdit", "QLineEdit", "cyclingGroupBox", {130, 108, 111, 22}, nullptr},
    {"helpArrangeKeyButton", "QPushButton", "cyclingGroupBox", {250, 108, 21, 21}, "?"},
    {"cycleGroupsLabel", "QLabel", "cyclingGroupBox", {20, 136, 221, 21}, "Cycle groups:"},
    {"helpCycleGroupsButton", "QPushButton", "cyclingGroupBox", {250, 136, 21, 21}, "?"},
    {"cycleGroupsTextEdit", "QTextEdit", "cyclingGroupBox", {20, 160, 261, 40}, nullptr},
    {"switchingPage", "QWidget", "qt_tabwidget_stackedwidget", {}, nullptr},
    {"groupBox", "QGroupBox", "switchingPage", {8, 4, 301, 101}, "Features"},
    {"clickWithModEmitsSingleClickLabel",
     "QLabel",
     "groupBox",
     {20, 30, 191, 20},
     "Switch by mouse click + any mod"},
    {"layoutWidget", "QWidget", "groupBox", {220, 30, 51, 21}, nullptr},
    {"horizontalLayout_4", "QHBoxLayout", "layoutWidget", {}, nullptr},
    {"switchByClickModCheckBox", "QCheckBox", "layoutWidget", {}, ""},
    {"helpClickWithModButton", "QPushButton", "layoutWidget", {}, "?"},
    {"moveMouseLabel", "QLabel", "groupBox", {20, 60, 191, 20}, "Move cursor to switched window"},
    {"layoutWidget_2", "QWidget", "groupBox", {220, 60, 51, 21}, nullptr},
    {"horizontalLayout_5", "QHBoxLayout", "layoutWidget_2", {}, nullptr},
    {"moveMouseCheckBox", "QCheckBox", "layoutWidget_2", {}, ""},
    {"helpMoveMouseButton", "QPushButton", "layoutWidget_2", {}, "?"},
    {"groupBox_3", "QGroupBox", "switchingPage", {8, 111, 301, 375}, "Settings"},
    {"label", "QLabel", "groupBox_3", {20, 30, 111, 21}, "Switch method:"},
    {"switchMethodComboBox", "QComboBox", "groupBox_3", {130, 30, 111, 22}, nullptr},
    {"switchKeysTextEdit", "QTextEdit", "groupBox_3", {20, 180, 261, 181}, nullptr},
    {"label_2", "QLabel", "groupBox_3", {20, 150, 261, 20}, "Switch by the following keys:"},
    {"helpSwitchKeyButton", "QPushButton", "groupBox_3", {240, 160, 51, 41}, "Help"},
    {"helpSwitchMethodButton", "QPushButton", "groupBox_3", {250, 30, 21, 21}, "?"},
    {"label_3", "QLabel", "groupBox_3", {20, 70, 261, 20}, "Switch to window number N by:"},
    {"switchToNthLineEdit", "QLineEdit", "groupBox_3", {20, 100, 261, 22}, nullptr},
    {"helpNthKeyButton", "QPushButton", "groupBox_3", {250, 70, 21, 21}, "?"},
    {"statusBar", "QLabel", "nnb", {20, 536, 301, 91}, nullptr},
};

// Gives the visible caption of the kinds of widget that carry one in the table. Any other object
// gives a null string, which equals "", so a row for another class needs a non-empty text or a new
// branch here to test anything.
QString TextOf(const QObject* object) {
    if (const auto* label = qobject_cast<const QLabel*>(object)) {
        return label->text();
    }
    // The common base serves both QPushButton and QCheckBox.
    if (const auto* button = qobject_cast<const QAbstractButton*>(object)) {
        return button->text();
    }
    // QGroupBox is neither a label nor a button, and calls its caption a title.
    if (const auto* group = qobject_cast<const QGroupBox*>(object)) {
        return group->title();
    }
    return QString();
}

using MainWindowFormTest = MainWindowTest;

// Objects that the table does not list, such as those Qt makes inside a tab widget, only leave
// gaps between the indexes, so an extra object does not fail this test.
TEST_F(MainWindowFormTest, ObjectTreeMatchesTheFormInCreationOrder) {
    MainWindow& opened = Open();
    // A depth-first list: each object is followed by its own descendants before its next sibling.
    const QList<QObject*> all = opened.findChildren<QObject*>();
    // One below the first valid index, so an object found at 0 still passes.
    int lastIndex = -1;
    for (const FormObject& expected : kForm) {
        SCOPED_TRACE(expected.name);
        QObject* object = opened.findChild<QObject*>(QLatin1String(expected.name));
        // Ends the test at the first missing object, since the lines below dereference the
        // pointer.
        ASSERT_NE(object, nullptr);
        EXPECT_STREQ(object->metaObject()->className(), expected.className);
        // Cannot be null: the search returns only descendants of the window.
        const QObject* parent = object->parent();
        EXPECT_EQ(parent->objectName(), QLatin1String(expected.parent));
        // A layout is no QWidget, so the cast gives null and its row skips the check of the place.
        if (auto* widget = qobject_cast<QWidget*>(object); widget != nullptr && !expected.geometry.isNull()) {
            EXPECT_EQ(widget->geometry(), expected.geometry);
        }
        if (expected.text != nullptr) {
            EXPECT_EQ(TextOf(object), QLatin1String(expected.text));
        }
        // Gives -1 if the object is not in the list, which can never exceed lastIndex and so fails
        // too.
        const int index = static_cast<int>(all.indexOf(object));
        EXPECT_GT(index, lastIndex) << "created out of order";
        // Moves on even after a failure: indexes 4, 9, 7, 8 report only the 7, because the 8 is
        // then compared with 7.
        lastIndex = index;
    }
}

TEST_F(MainWindowFormTest, WindowHasItsTitleSizeLimitsAndMethods) {
    MainWindow& opened = Open();
    EXPECT_EQ(opened.objectName(), QStringLiteral("UI"));
    EXPECT_EQ(opened.windowTitle(), QStringLiteral("Tarnwhistle 1.2d"));
    // Leaves room for the lowest object, statusBar, which ends at 536 + 91 = 627.
    EXPECT_EQ(opened.size(), QSize(340, 636));
    EXPECT_EQ(opened.maximumSize(), QSize(1024, 1024));
    EXPECT_EQ(opened.centralWidget()->objectName(), QStringLiteral("nnb"));
    // Without a layout here the tab widget and the status label keep their fixed places.
    EXPECT_EQ(opened.centralWidget()->layout(), nullptr);
    // Collects a combo box's texts in index order. The order matters as much as the words, because
    // the settings store keeps the index: a stored switchMethod of 1 selects "Fast 2", so
    // reordering items would change what saved settings mean.
    const auto items = [this](const char* comboBox) {
        auto* combo = Find<QComboBox>(comboBox);
        QStringList texts;
        for (int i = 0; i < combo->count(); ++i) {
            texts << combo->itemText(i);
        }
        return texts;
    };
    EXPECT_EQ(items("switchMethodComboBox"), (QStringList{"Fast 1", "Fast 2", "Fast 3", "Medium", "Slow"}));
    EXPECT_EQ(items("windowOrderComboBox"), (QStringList{"System order", "Screen order"}));
    EXPECT_EQ(items("layoutComboBox"), (QStringList{"Leave them", "Main and row", "Grid", "Stacked",
                                                    "Main and others on two screens"}));
}

// The two buttons in the loop share a narrow 51 by 21 holder with a check box; the others below
// have fixed places and other limits.
TEST_F(MainWindowFormTest, SmallButtonsAreFixedAndBoldAtEightPoints) {
    Open();
    for (const char* name : {"helpClickWithModButton", "helpMoveMouseButton"}) {
        auto* button = Find<QPushButton>(name);
        EXPECT_EQ(button->maximumSize(), QSize(18, 18)) << name;
        EXPECT_EQ(button->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed) << name;
        // pointSize() gives -1 for a font sized in pixels, so this also demands a size set in
        // points.
        EXPECT_EQ(button->font().pointSize(), 8) << name;
        EXPECT_TRUE(button->font().bold()) << name;
    }
    EXPECT_FALSE(Find<QPushButton>("helpSwitchKeyButton")->font().bold());
    // The limit lies above the button's 51 by 41 in the table, so it does not cut the button down.
    EXPECT_EQ(Find<QPushButton>("helpSwitchKeyButton")->maximumSize(), QSize(118, 111));
    EXPECT_EQ(Find<QPushButton>("helpNthKeyButton")->maximumSize(), QSize(181, 111));
    auto* status = Find<QLabel>("statusBar");
    EXPECT_TRUE(status->wordWrap());
    EXPECT_FALSE(status->openExternalLinks());  // the window opens them, and says so when it cannot
    // The whole set of flags is compared, so adding another, such as keyboard access to links,
    // fails here.
    EXPECT_EQ(status->textInteractionFlags(), Qt::LinksAccessibleByMouse | Qt::TextSelectableByMouse);
}

TEST_F(MainWindowFormTest, EnlargingTheWindowMovesNothing) {
    MainWindow& opened = Open();
    // Shown first, so that any layout work done on showing is over before the place is noted.
    opened.show();
    const QRect before = Find<QTextEdit>("switchKeysTextEdit")->geometry();
    // Exactly the maximum size, the largest that the window accepts without being held back.
    opened.resize(1024, 1024);
    EXPECT_EQ(Find<QTextEdit>("switchKeysTextEdit")->geometry(), before);
    // The text box's place is relative to this group, so it would stay the same if the whole group
    // moved; the group therefore needs its own check.
    EXPECT_EQ(Find<QGroupBox>("groupBox_3")->geometry(), QRect(8, 111, 301, 375));
}

}  // namespace
