#include "TerminationSignals.h"

#include <QWidget>

#ifdef Q_OS_UNIX
#include <QPointer>
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The handler may only write: one byte into a socket that the event loop watches.
int signalSocket[2] = {-1, -1};

void onSignal(int)
{
    const char byte = 1;
    // Nothing can be reported from a handler; a full socket already has a close pending.
    [[maybe_unused]] const ssize_t written = ::write(signalSocket[0], &byte, 1);
}

} // namespace

void CloseOnTerminationSignals(QWidget &window)
{
    if (signalSocket[0] != -1)
        return;
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalSocket) != 0) {
        signalSocket[0] = -1;
        return;
    }
    for (int end : signalSocket) {
        ::fcntl(end, F_SETFD, FD_CLOEXEC);
        ::fcntl(end, F_SETFL, ::fcntl(end, F_GETFL) | O_NONBLOCK);
    }
    auto *notifier = new QSocketNotifier(signalSocket[1], QSocketNotifier::Read, &window);
    QObject::connect(notifier, &QSocketNotifier::activated, &window, [target = QPointer(&window)] {
        char bytes[64];
        while (::read(signalSocket[1], bytes, sizeof bytes) > 0) { }
        if (target)
            target->close();
    });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
}

#else

void CloseOnTerminationSignals(QWidget &) { }

#endif
