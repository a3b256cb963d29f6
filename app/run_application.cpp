#include "app/run_application.h"

#include <QApplication>
#include <memory>
#include <stdexcept>

#include "app/display_scaling.h"
#include "app/main_window.h"
#include "app/native_input.h"

void RunApplication(int& argc, char** argv) {
    PrepareDisplayScaling();
    QApplication application(argc, argv);
    UseFormFont();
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
