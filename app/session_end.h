#pragma once

// The ways the desktop ends the program besides the player closing its window, each treated as a
// close, so that the settings are saved: on Linux the session manager's (and a terminal's, and
// Ctrl+C's) SIGTERM, SIGHUP and SIGINT; on any system the session manager's request to save
// before the session ends (Windows' WM_QUERYENDSESSION, which Qt reports as commitDataRequest).
//
// Threading model: set up and served on the GUI thread. The signal handler only writes a byte to a
// pipe, which the event loop reads; no Qt call happens in the handler.

#include <QObject>
#include <memory>

class MainWindow;

// Lives as long as the returned object; `window` must outlive it.
std::unique_ptr<QObject> CloseOnSessionEnd(MainWindow& window);
