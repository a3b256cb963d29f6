// The main window at the display scale this run was started with (the screen's DPI, or
// QT_SCALE_FACTOR): checks that the window is the given factor times the form's 340 × 636 in
// device pixels, that every row lies whole on its page and the pages and the status line in the
// window, and that no label, check box, button, group title or list cuts off its text.
//   tarnwhistle_form_fit FACTOR
// Prints "window W H" (device pixels) and one line per fault; exits 1 when there is one.

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/display_scaling.h"
#include "app/main_window.h"
#include "fake/fake_desktop.h"
#include "private_runtime_folder.h"

namespace {

constexpr int kFormWidth = 340;
constexpr int kFormHeight = 636;
constexpr int kSizeTolerance = 2;  // device pixels: Qt rounds each edge of the scaled geometry

int g_faults = 0;

void Fault(const QWidget& widget, const char* what, int needs, int has) {
    std::printf("cut %s: %s needs %d px, has %d\n", qPrintable(widget.objectName()), what, needs, has);
    ++g_faults;
}

void ExpectFits(const QWidget& widget, const char* what, int needs, int has) {
    if (needs > has) {
        Fault(widget, what, needs, has);
    }
}

// The text's own extent against the room the widget gives it, in the widget's logical pixels.
void CheckLabel(const QLabel& label) {
    const QRect room = label.contentsRect();
    if (label.wordWrap()) {
        ExpectFits(label, "wrapped text height", label.heightForWidth(label.width()), label.height());
        return;
    }
    const QFontMetrics metrics = label.fontMetrics();
    ExpectFits(label, "text width", metrics.horizontalAdvance(label.text()), room.width());
    ExpectFits(label, "text height", metrics.height(), room.height());
}

void CheckButton(const QAbstractButton& button) {
    const QFontMetrics metrics = button.fontMetrics();
    const int frame = 2 * button.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &button);
    ExpectFits(button, "text width", metrics.horizontalAdvance(button.text()) + frame, button.width());
    ExpectFits(button, "text height", metrics.height(), button.height());
}

void CheckCheckBox(const QCheckBox& box) {
    const QStyle* style = box.style();
    ExpectFits(box, "indicator width", style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &box),
               box.width());
    ExpectFits(box, "indicator height", style->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, &box),
               box.height());
}

void CheckGroupTitle(const QGroupBox& group) {
    const QFontMetrics metrics = group.fontMetrics();
    ExpectFits(group, "title width", metrics.horizontalAdvance(group.title()), group.width());
}

void CheckComboBox(const QComboBox& combo) {
    ExpectFits(combo, "longest item", combo.sizeHint().width(), combo.width());
    ExpectFits(combo, "item height", combo.fontMetrics().height(), combo.height());
}

void CheckWindow(const QWidget& window, double factor) {
    const double ratio = window.devicePixelRatioF();
    const int width = static_cast<int>(std::lround(window.width() * ratio));
    const int height = static_cast<int>(std::lround(window.height() * ratio));
    std::printf("window %d %d (device pixel ratio %.3f)\n", width, height, ratio);
    const int expectedWidth = static_cast<int>(std::lround(factor * kFormWidth));
    const int expectedHeight = static_cast<int>(std::lround(factor * kFormHeight));
    if (std::abs(width - expectedWidth) > kSizeTolerance ||
        std::abs(height - expectedHeight) > kSizeTolerance) {
        std::printf("window size: expected %d x %d device pixels\n", expectedWidth, expectedHeight);
        ++g_faults;
    }
}

// `room`: the size of `parent` as laid out.
void ExpectInside(const QWidget& widget, const QWidget& parent, QSize room) {
    const QRect place(widget.mapTo(&parent, QPoint(0, 0)), widget.size());
    if (!QRect(QPoint(0, 0), room).contains(place)) {
        std::printf("outside %s: %s at %d,%d %dx%d, room %dx%d\n", qPrintable(parent.objectName()),
                    qPrintable(widget.objectName()), place.x(), place.y(), place.width(), place.height(),
                    room.width(), room.height());
        ++g_faults;
    }
}

// The tab bar's height grows with the font: the pages must still hold their rows.
void CheckPages(const QWidget& window) {
    const auto* pages = window.findChild<QTabWidget*>(QStringLiteral("settingsPages"));
    ExpectInside(*pages, window, window.size());
    ExpectInside(*window.findChild<QLabel*>(QStringLiteral("statusBar")), window, window.size());
    // A page not yet shown is not laid out yet; it gets the size of the one in view.
    const QSize pageSize = pages->currentWidget()->size();
    for (int i = 0; i < pages->count(); ++i) {
        const QWidget* page = pages->widget(i);
        for (const QWidget* widget : page->findChildren<QWidget*>()) {
            // The fields' own parts (viewport, scroll bars) are their fields' business.
            if (!widget->objectName().startsWith(QLatin1String("qt_")) && !widget->objectName().isEmpty()) {
                ExpectInside(*widget, *page, pageSize);
            }
        }
    }
}

void CheckForm(const QWidget& window, double factor) {
    CheckWindow(window, factor);
    CheckPages(window);
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        CheckLabel(*label);
    }
    for (const QPushButton* button : window.findChildren<QPushButton*>()) {
        CheckButton(*button);
    }
    for (const QCheckBox* box : window.findChildren<QCheckBox*>()) {
        CheckCheckBox(*box);
    }
    for (const QGroupBox* group : window.findChildren<QGroupBox*>()) {
        CheckGroupTitle(*group);
    }
    for (const QComboBox* combo : window.findChildren<QComboBox*>()) {
        CheckComboBox(*combo);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const double factor = argc > 1 ? std::atof(argv[1]) : 0.0;
    if (factor <= 0.0) {
        std::fprintf(stderr, "usage: tarnwhistle_form_fit FACTOR\n");
        return 2;
    }
    PrepareDisplayScaling();
    const PrivateRuntimeFolder runtime;
    QApplication application(argc, argv);
    UseFormFont();
    fake::FakeDesktop desktop;  // the status tick counts game windows: none here
    MainWindow window;
    window.show();
    // After the first status tick, which puts the status text in its label.
    QTimer::singleShot(500, [&window, factor] {
        CheckForm(window, factor);
        std::fflush(stdout);
        QCoreApplication::exit(g_faults == 0 ? 0 : 1);
    });
    return QApplication::exec();
}
