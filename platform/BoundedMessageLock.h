#pragma once

#include <juce_events/juce_events.h>

/**
    The message thread's lock, waited for a bounded time.

    `juce::MessageManager::Lock::tryEnter` waits until the message thread takes its lock
    message, however long that is, and a stop signal to the waiting thread no longer frees it. This
    one aborts the wait after the given time, from a watcher of its own, so that a thread that
    needs the lock only to tidy up (a processor ending off the message thread) goes on without
    it. On the message thread, or on a thread that holds the lock already, it is held at once.
*/
class BoundedMessageLock
{
public:
    explicit BoundedMessageLock (int timeoutMilliseconds);
    ~BoundedMessageLock();

    bool isLocked() const noexcept                  { return locked; }

private:
    juce::MessageManager::Lock lock;
    bool locked = false;

    JUCE_DECLARE_NON_COPYABLE (BoundedMessageLock)
};
