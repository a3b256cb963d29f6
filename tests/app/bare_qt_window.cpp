// The floors for the program's idle cost: a Qt main window with one label and nothing else, no
// input watching. Without arguments it has no timer; with `--tick` it also runs an empty timer of
// the status line's 200 ms, so the report can tell the cost of waking five times a second from
// the cost of what the program does when it wakes.

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <cstring>

namespace {

class TickingWindow : public QMainWindow {
protected:
    void timerEvent(QTimerEvent*) override {}
};

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    TickingWindow window;
    window.setCentralWidget(new QLabel(QStringLiteral("Idle"), &window));
    if (argc > 1 && std::strcmp(argv[1], "--tick") == 0) {
        window.startTimer(200);
    }
    window.show();
    return application.exec();
}
