// The floor for the cost of mouse motion in a Qt program: a Qt main window with one label, as
// tarnwhistle_bare_qt_window, that also reads the raw XInput2 motion events of the whole desktop on
// a connection of its own, through a socket notifier, as the program does, and does nothing with
// them. What it costs above tarnwhistle_bare_motion_reader is the Qt event loop's own dispatch.
//
// Usage: tarnwhistle_bare_qt_motion_reader   prints "ready", then runs until it is ended

// Qt first: X's headers define macros (Bool, Status) that Qt's would clash with.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QSocketNotifier>
#include <cstdio>

#include "raw_motion.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr || !SelectRawMotion(display)) {
        std::fprintf(stderr, "tarnwhistle_bare_qt_motion_reader: no X display with XInput2\n");
        return 1;
    }
    QSocketNotifier notifier(ConnectionNumber(display), QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, [display] { ReadPendingEvents(display); });
    QMainWindow window;
    window.setCentralWidget(new QLabel(QStringLiteral("Idle"), &window));
    window.show();
    std::printf("ready\n");
    std::fflush(stdout);
    return application.exec();
}
