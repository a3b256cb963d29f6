#include "app/run_application.h"

#include <QApplication>
#include <memory>
#include <stdexcept>

#include "app/main_window.h"
#include "app/native_input.h"

void RunApplication(int& argc, char** argv) {
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    // Qt 6 always scales for high resolution screens.
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);
    QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps, true);
#endif
    QApplication application(argc, argv);
#ifndef Q_OS_WIN
    // The form is laid out for the 8-point dialog font of Windows; the usual 9- or 10-point sans
    // fonts of Linux desktops cut its labels short.
    QFont font = QApplication::font();
    font.setPointSize(8);
    QApplication::setFont(font);
#endif
    const std::unique_ptr<QObject> input = ConnectNativeInput();
    // Owned here, after the application: widgets must go before it, also when an exception
    // escapes the event loop. Nothing uses the window once its loop has ended.
    const auto mainWindow = std::make_unique<MainWindow>();
    mainWindow->setDesktopNotice(NativeDesktopNotice);
    mainWindow->show();
    application.exec();
    // Input that stopped for good ends the program with its error status, not running deaf.
    if (const char* failure = NativeInputFailure()) {
        throw std::runtime_error(failure);
    }
}
