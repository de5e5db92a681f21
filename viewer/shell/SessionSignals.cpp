/*
 * Turns termination signals into ordinary calls through a pipe. The signal handler writes the
 * number at one end; at the other a socket notifier drains it from the event loop, or a caller
 * takes out one number itself. Both readers share the pipe, so a number taken by one never reaches
 * the other.
 */
#include "SessionSignals.h"

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>

namespace klr {

namespace {

int g_pipe[2] = {-1, -1};

std::function<void(int)>& Handler()
{
    static std::function<void(int)> handler;
    return handler;
}

extern "C" void OnSignal(int signo)
{
    // Only async-signal-safe work here: one byte into the pipe.
    int saved = errno;
    unsigned char byte = static_cast<unsigned char>(signo);
    ssize_t ignored = write(g_pipe[1], &byte, 1);
    (void)ignored;
    // The interrupted code may be about to read errno, which write can change.
    errno = saved;
}

void ReadSignals()
{
    unsigned char bytes[16];
    ssize_t n;
    // The pipe is non-blocking, so read returns -1 once it is empty and the loop ends.
    while ((n = read(g_pipe[0], bytes, sizeof bytes)) > 0)
        for (ssize_t i = 0; i < n; ++i)
            if (Handler())
                Handler()(bytes[i]);
}

} // namespace

int TakePendingTerminationSignal()
{
    if (g_pipe[0] < 0)
        return 0;
    unsigned char byte = 0;
    ssize_t n;
    do
        n = read(g_pipe[0], &byte, 1);
    while (n < 0 && errno == EINTR);
    return n == 1 ? byte : 0;
}

bool InstallTerminationSignals(std::function<void(int)> handler)
{
    Handler() = std::move(handler);
    if (g_pipe[0] >= 0)
        return true;
    // The application object must exist first, as it becomes the notifier's parent. The pipe is
    // made before the signals are hooked, so OnSignal has a descriptor to write to.
    if (!QCoreApplication::instance() || pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        g_pipe[0] = g_pipe[1] = -1;
        return false;
    }
    auto* notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] { ReadSignals(); });

    struct sigaction action { };
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    bool ok = true;
    for (int signo : {SIGTERM, SIGHUP})
        ok = sigaction(signo, &action, nullptr) == 0 && ok;
    return ok;
}

} // namespace klr
