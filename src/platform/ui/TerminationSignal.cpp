/*
 * Turns SIGTERM, SIGINT and SIGHUP into work for the event loop. The signals are blocked in every
 * thread, and a signalfd descriptor receives them instead. A QSocketNotifier parented to the
 * application object watches that descriptor, so the handler runs in the loop's thread.
 */
#include "TerminationSignal.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <sys/signalfd.h>
#include <unistd.h>

namespace ui {

namespace {

sigset_t terminationSignals()
{
    sigset_t set;
    sigemptyset(&set);
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaddset(&set, signal);
    return set;
}

} // namespace

void blockTerminationSignals()
{
    sigset_t set = terminationSignals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void onTerminationSignal(std::function<void()> handler)
{
    // The signals stay blocked everywhere; the event loop reads them from a descriptor instead.
    sigset_t set = terminationSignals();
    // Non-blocking, so the drain loop below stops once no signal is pending. If the call fails,
    // nothing is installed and the signals simply stay blocked.
    int fd = signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
    if (fd < 0)
        return;
    auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [fd, handler = std::move(handler)] {
        signalfd_siginfo info;
        // Reads every pending signal, so several signals queued together run the handler once.
        while (::read(fd, &info, sizeof info) == sizeof info) {
        }
        handler();
    });
}

} // namespace ui
