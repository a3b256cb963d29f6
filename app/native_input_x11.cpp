#include <QApplication>
#include <QSocketNotifier>
#include <QStringList>
#include <csignal>
#include <stdexcept>

#include "app/native_input.h"
#include "keys/switch_config.h"
#include "platform/x11/x11_platform.h"

namespace {

platform::x11::X11Platform* g_x11 = nullptr;
const char* g_failure = nullptr;

// Running deaf would leave the player pressing keys that switch nothing: say so and end.
void EndForLostInput(QSocketNotifier* notifier) {
    notifier->setEnabled(false);
    g_failure =
        "the connection to the X server that delivers keyboard and mouse events was lost; "
        "Tarnwhistle cannot switch without them";
    QApplication::closeAllWindows();  // the settings are stored as at every close
    QCoreApplication::exit(1);
}

}  // namespace

void InstallNativePlatform() {
    // A write to a connection whose X server has ended then fails with EPIPE, which Xlib and xcb
    // report as the connection's loss with a message and status 1, instead of SIGPIPE ending the
    // program without a word. Whichever connection writes first after the end decides.
    std::signal(SIGPIPE, SIG_IGN);
    g_x11 = platform::x11::X11Platform::Open(nullptr);
    if (g_x11 == nullptr) {
        throw std::runtime_error("cannot open the X display");
    }
    platform::InstallPlatform(g_x11);
}

std::unique_ptr<QObject> ConnectNativeInput() {
    // Input arrives on the X connection: read it on this (the GUI) thread whenever it is readable,
    // as the system would call low-level hooks from its message loop.
    auto notifier = std::make_unique<QSocketNotifier>(g_x11->ConnectionFd(), QSocketNotifier::Read);
    QSocketNotifier* watched = notifier.get();
    QObject::connect(watched, &QSocketNotifier::activated, [watched] {
        g_x11->ProcessPendingEvents();
        if (g_x11->InputConnectionLost()) {
            EndForLostInput(watched);
        }
    });
    g_x11->ProcessPendingEvents();
    return notifier;
}

bool NativeNotificationAreaWanted() {
    return true;
}

QString NativeDesktopNotice() {
    if (g_x11 == nullptr) {
        return {};
    }
    const bool refused = g_x11->ActivationRequestsRefused();
    const bool cursorStuck = g_x11->CursorCannotBeMoved() && SharedSwitchConfig()->moveMouse;
    // Asked at every tick of the status line (GUI thread): made again only when a fact changed.
    // Neither fact means no notice, the empty text it starts as.
    static int shownFacts = 0;
    static QString shown;
    const int facts = (refused ? 1 : 0) | (cursorStuck ? 2 : 0);
    if (facts == shownFacts) {
        return shown;
    }
    shownFacts = facts;
    QStringList notices;
    if (refused) {
        notices << QStringLiteral(
            "The desktop does not switch windows when asked (sway marks them \"urgent\" "
            "instead): see the Switching Guide.");
    }
    if (cursorStuck) {
        notices << QStringLiteral(
            "The desktop does not let a program move the cursor: \"Move cursor to switched "
            "window\" has no effect here.");
    }
    shown = notices.join(QLatin1Char(' '));
    return shown;
}

const char* NativeInputFailure() {
    return g_failure;
}
