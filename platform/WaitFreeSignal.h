#pragma once

#include <juce_core/juce_core.h>

/**
    A wake-up that the audio or MIDI thread may give a waiting worker thread.

    `juce::WaitableEvent::signal` takes a mutex, which a real-time thread may not; this counts
    its signals in the system's own semaphore, whose post neither locks nor waits, and a thread
    that waits sleeps in the kernel until a signal comes.
*/
class WaitFreeSignal
{
public:
    WaitFreeSignal();
    ~WaitFreeSignal();

    /** Any thread; wait-free. */
    void signal() noexcept;

    /** Sleeps until a signal comes, and takes it: each signal ends one wait. */
    void wait() noexcept;

private:
    struct Semaphore;
    std::unique_ptr<Semaphore> semaphore;

    JUCE_DECLARE_NON_COPYABLE (WaitFreeSignal)
};
