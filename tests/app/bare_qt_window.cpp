// The floor for the program's idle cost: a Qt main window with one label and nothing else, no
// timer, no input watching. The performance report counts its wake-ups and CPU time next to the
// program's.

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QMainWindow window;
    window.setCentralWidget(new QLabel(QStringLiteral("Idle"), &window));
    window.show();
    return application.exec();
}
