#include "app/run_application.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <memory>
#include <stdexcept>

#include "app/display_scaling.h"
#include "app/main_window.h"
#include "app/native_input.h"
#include "app/notification_area.h"
#include "app/screen_fit.h"
#include "app/session_end.h"
#include "app/single_instance.h"

namespace {

// The icon's renderings that the build compiled in (none in test builds): the window's icon in the
// title bar, the taskbar and the window switcher. On Windows the executable's own icon resource
// gives the same.
QIcon ProgramIcon() {
    const QDir renderings(QStringLiteral(":/icon"));
    QIcon icon;
    for (const QString& name : renderings.entryList(QDir::Files)) {
        icon.addFile(renderings.filePath(name));
    }
    return icon;
}

// The program draws its window and badges with plain raster painting. Left to itself, Qt's X11
// plugin still loads the system's OpenGL driver for every window it creates, which costs start-up
// time and memory and keeps driver state alive for the life of the process. A player who set the
// variable keeps their choice.
void LeaveOpenGlUnloaded() {
#ifndef Q_OS_WIN
    if (qEnvironmentVariableIsEmpty("QT_XCB_GL_INTEGRATION")) {
        qputenv("QT_XCB_GL_INTEGRATION", "none");
    }
#endif
}

}  // namespace

void RunApplication(int& argc, char** argv) {
    LeaveOpenGlUnloaded();
    PrepareDisplayScaling();
    QApplication application(argc, argv);
    UseFormFont();
    QApplication::setWindowIcon(ProgramIcon());
#if QT_VERSION >= QT_VERSION_CHECK(5, 7, 0)
    // The name of the desktop entry of the Debian package, which gives the icon to the dock.
    QGuiApplication::setDesktopFileName(QStringLiteral("tarnwhistle"));
#endif
    const std::unique_ptr<QObject> input = ConnectNativeInput();
    // Owned here, after the application: widgets must go before it, also when an exception
    // escapes the event loop. Nothing uses the window once its loop has ended.
    const auto mainWindow = std::make_unique<MainWindow>();
    mainWindow->setDesktopNotice(NativeDesktopNotice);
    const std::unique_ptr<QObject> sessionEnd = CloseOnSessionEnd(*mainWindow);
    mainWindow->showAsStarted();
    MarkAsRunningCopy(static_cast<platform::WindowHandle>(mainWindow->winId()));
    FitWindowIntoScreen(*mainWindow);
    // Before the window: it goes first, and its menu's commands with it.
    const std::unique_ptr<QSystemTrayIcon> notificationArea =
        NativeNotificationAreaWanted() ? ShowNotificationAreaIcon(*mainWindow, QApplication::windowIcon())
                                       : nullptr;
    application.exec();
    // Input that stopped for good ends the program with its error status, not running deaf.
    if (const char* failure = NativeInputFailure()) {
        throw std::runtime_error(failure);
    }
}
