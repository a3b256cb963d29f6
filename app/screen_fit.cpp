#include "app/screen_fit.h"

#include <QLabel>
#include <QMainWindow>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// A window manager on X11 adds its frame, and places the window, only after the window is shown;
// until then the frame is not known, and the window's place is not yet its own.
bool HasItsFrame(const QMainWindow& window) {
    return window.frameGeometry().height() > window.height();
}

// The height of the title bar and the borders; the style's title bar while the frame is unknown.
int FrameHeight(const QMainWindow& window) {
    return HasItsFrame(window) ? window.frameGeometry().height() - window.height()
                               : window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
}

// Splits the form into the settings, which scroll, and the status line below them, which stays:
// the split runs halfway between the status line and the lowest widget above it, so that every
// widget keeps its place as long as nothing scrolls.
void LetSettingsScroll(QMainWindow& window, int height) {
    QWidget* form = window.centralWidget();
    auto* status = form->findChild<QLabel*>(QStringLiteral("statusBar"), Qt::FindDirectChildrenOnly);
    if (status == nullptr) {
        return;
    }
    int above = 0;
    for (const QWidget* child : form->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child != status) {
            above = std::max(above, child->geometry().bottom() + 1);
        }
    }
    const int split = (above + status->y()) / 2;
    const QSize formSize = form->size();

    auto* frame = new QWidget;
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* scroller = new QScrollArea;
    scroller->setObjectName(QStringLiteral("settingsScrollArea"));
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* strip = new QWidget;
    strip->setObjectName(QStringLiteral("statusStrip"));
    strip->setFixedHeight(formSize.height() - split);
    status->setParent(strip);
    status->move(status->x(), status->y() - split);
    status->show();

    window.takeCentralWidget();
    form->setFixedSize(formSize.width(), split);
    scroller->setWidget(form);
    column->addWidget(scroller);
    column->addWidget(strip);
    window.setCentralWidget(frame);

    const int scrollBar = window.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroller);
    window.resize(formSize.width() + scrollBar, height);
}

}  // namespace

void FitWindowIntoScreen(QMainWindow& window) {
    if (const QScreen* screen = window.screen()) {
        FitWindowIntoArea(window, screen->availableGeometry());
    }
}

void FitWindowIntoArea(QMainWindow& window, const QRect& freeArea) {
    const int frameHeight = FrameHeight(window);
    const int roomForForm = freeArea.height() - frameHeight;
    if (window.height() > roomForForm) {
        LetSettingsScroll(window, roomForForm);
    }
    if (!HasItsFrame(window)) {
        return;  // the window manager places it, inside the free area
    }
    // Then into the free area, its title bar first where the window is wider or taller than that.
    const QRect frame = window.frameGeometry();
    const int frameWidth = std::max(frame.width(), window.width());
    const int left = std::max(freeArea.left(), std::min(frame.left(), freeArea.right() + 1 - frameWidth));
    const int top = std::max(freeArea.top(),
                             std::min(frame.top(), freeArea.bottom() + 1 - (window.height() + frameHeight)));
    if (left != frame.left() || top != frame.top()) {
        window.move(left, top);
    }
}
