#pragma once

#include <juce_events/juce_events.h>

#include <functional>

/** Turns the signals with which a session ends a program (SIGTERM at a logout, a shutdown or a
    `kill`; SIGHUP when its terminal closes) into the program's own quit, on the message thread.

    Left to their default, both end the process at once and nothing is saved. Here the signal
    handler only writes a byte into a pipe (all a handler may safely do); the message loop
    watches the pipe's other end and calls `onQuitRequested`, which takes the same path as the
    window's close button. The previous handlers come back when the watcher goes. One watcher at
    a time; on systems without these signals nothing is installed. Message thread.
*/
class QuitSignalWatcher
{
public:
    explicit QuitSignalWatcher (std::function<void()> onQuitRequested);
    ~QuitSignalWatcher();

    /** False where the pipe or the handlers could not be set up (the signals keep their
        default then).
    */
    bool isWatching() const noexcept                            { return watching; }

private:
    void drainAndQuit();

    const std::function<void()> onQuit;
    int pipeEnds[2] { -1, -1 };
    bool watching = false;

    JUCE_DECLARE_NON_COPYABLE (QuitSignalWatcher)
};
