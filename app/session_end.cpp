/*
 * Turns the end of the session into a close or a save of the window. Outside Windows a termination
 * signal's handler only writes a byte into a socket pair; a notifier on the other end then closes
 * the window from the event loop, where Qt may be used. Qt's own commitDataRequest saves the
 * settings without closing. Both paths hold a reference to the window, so the returned object must
 * go before it.
 */
#include "app/session_end.h"

#include <QGuiApplication>
#include <QSessionManager>

#include "app/main_window.h"

#ifndef _WIN32
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>
#endif

namespace {

#ifndef _WIN32
// The pipe's write end, for the handler; -1 while none is set up.
volatile std::sig_atomic_t g_signalPipe = -1;

// Runs between any two instructions of the program, so it keeps to write() and restores errno for
// the code it interrupted. A full socket loses the byte harmlessly, as those already waiting wake
// the notifier.
void WriteSignalByte(int) {
    const int savedErrno = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_signalPipe, &byte, 1);
    errno = savedErrno;
}

constexpr int kTerminationSignals[] = {SIGTERM, SIGHUP, SIGINT};

class SignalCloser final : public QObject {
public:
    SignalCloser(MainWindow& window, int readEnd, int writeEnd)
        : readEnd_(readEnd), writeEnd_(writeEnd), notifier_(readEnd, QSocketNotifier::Read) {
        // Set before the first sigaction, so that the handler finds an open descriptor.
        g_signalPipe = writeEnd;
        struct sigaction action {};
        action.sa_handler = WriteSignalByte;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (const int signal : kTerminationSignals) {
            // A signal ignored from the start stays ignored: nohup's SIGHUP, the SIGINT of a
            // program that a script started in the background.
            struct sigaction before {};
            if (sigaction(signal, nullptr, &before) == 0 && before.sa_handler != SIG_IGN) {
                sigaction(signal, &action, nullptr);
                caught_.push_back(signal);
            }
        }
        connect(&notifier_, &QSocketNotifier::activated, this, [this, &window] {
            char bytes[16];
            [[maybe_unused]] const ssize_t read = ::read(readEnd_, bytes, sizeof bytes);
            window.closeForSessionEnd();
        });
    }

    ~SignalCloser() override {
        // Handlers go first: one running after the lines below would write to a closed descriptor.
        for (const int signal : caught_) {
            std::signal(signal, SIG_DFL);
        }
        g_signalPipe = -1;
        ::close(readEnd_);
        ::close(writeEnd_);
    }

private:
    int readEnd_;
    int writeEnd_;
    std::vector<int> caught_;
    QSocketNotifier notifier_;
};
#endif

}  // namespace

std::unique_ptr<QObject> CloseOnSessionEnd(MainWindow& window) {
    std::unique_ptr<QObject> closer;
#ifndef _WIN32
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, ends) == 0) {
        closer = std::make_unique<SignalCloser>(window, ends[1], ends[0]);
    }
#endif
    // Without the signal path a plain object still bounds the life of the connection below.
    if (!closer) {
        closer = std::make_unique<QObject>();
    }
    // Windows then ends the program without closing its window.
    QObject::connect(qGuiApp, &QGuiApplication::commitDataRequest, closer.get(),
                     [&window](QSessionManager&) { window.saveForSessionEnd(); });
    return closer;
}
