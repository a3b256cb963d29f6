#pragma once

// The operating system behind the engine, chosen by the build: installs it, and lets the Qt event
// loop deliver its input events to the hook procedures.

#include <QObject>
#include <QString>
#include <memory>

// Installs the platform of this build; throws std::runtime_error when the desktop cannot be reached.
void InstallNativePlatform();

// Whatever must live while the event loop runs for the hooks to see input (null when the system
// delivers hook calls through the message loop by itself).
std::unique_ptr<QObject> ConnectNativeInput();

// What the player should know about the desktop for switching to work, shown in the status line;
// empty when all is well. Asked on the GUI thread.
QString NativeDesktopNotice();

// Whether the program puts its icon in the desktop's notification area, where it has one: on
// Windows and on Linux desktops, not under Wine. Wine's virtual desktop shows a task bar once the
// first icon comes, a moment after the window has arranged the game windows over its place.
bool NativeNotificationAreaWanted();

// Null while input reaches the hooks; once it has stopped for good, why. The windows are then
// closed and the event loop ends, and the program must end with its error status.
const char* NativeInputFailure();
