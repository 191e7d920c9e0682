#include "standalone/QuitSignalWatcher.h"

#if JUCE_LINUX || JUCE_BSD
 #include <cerrno>
 #include <csignal>
 #include <fcntl.h>
 #include <unistd.h>

namespace
{
    constexpr int watchedSignals[] { SIGTERM, SIGHUP };

    // The pipe end the handler writes to; -1 while no watcher is installed.
    volatile std::sig_atomic_t signalPipe = -1;

    struct sigaction previousActions[std::size (watchedSignals)];

    extern "C" void writeToSignalPipe (int)
    {
        // A handler may only call async-signal-safe functions; write is one. A full pipe already
        // holds a pending quit, so a failed write loses nothing.
        const auto savedErrno = errno;
        const char byte = 1;
        [[maybe_unused]] const auto written = ::write (signalPipe, &byte, 1);
        errno = savedErrno;
    }
}

QuitSignalWatcher::QuitSignalWatcher (std::function<void()> onQuitRequested)
    : onQuit (std::move (onQuitRequested))
{
    jassert (signalPipe == -1);

    if (::pipe2 (pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;

    signalPipe = pipeEnds[1];
    juce::LinuxEventLoop::registerFdCallback (pipeEnds[0], [this] (int) { drainAndQuit(); });

    struct sigaction action {};
    action.sa_handler = writeToSignalPipe;
    sigemptyset (&action.sa_mask);
    // Reads and writes the signal interrupts elsewhere carry on; the message loop's wait ends
    // either way and finds the pipe readable.
    action.sa_flags = SA_RESTART;

    watching = true;

    for (size_t i = 0; i < std::size (watchedSignals); ++i)
        watching = ::sigaction (watchedSignals[i], &action, &previousActions[i]) == 0 && watching;
}

QuitSignalWatcher::~QuitSignalWatcher()
{
    if (pipeEnds[0] < 0)
        return;

    for (size_t i = 0; i < std::size (watchedSignals); ++i)
        ::sigaction (watchedSignals[i], &previousActions[i], nullptr);

    juce::LinuxEventLoop::unregisterFdCallback (pipeEnds[0]);
    signalPipe = -1;

    for (const auto end : pipeEnds)
        ::close (end);
}

void QuitSignalWatcher::drainAndQuit()
{
    char bytes[16];

    while (::read (pipeEnds[0], bytes, sizeof (bytes)) > 0)
    {
    }

    if (onQuit != nullptr)
        onQuit();
}

#else

QuitSignalWatcher::QuitSignalWatcher (std::function<void()> onQuitRequested)
    : onQuit (std::move (onQuitRequested))
{
}

QuitSignalWatcher::~QuitSignalWatcher() = default;

void QuitSignalWatcher::drainAndQuit() {}

#endif
