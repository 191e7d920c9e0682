#include "platform/BoundedMessageLock.h"

#include <condition_variable>
#include <mutex>
#include <thread>

BoundedMessageLock::BoundedMessageLock (int timeoutMilliseconds)
{
    if (juce::MessageManager::getInstanceWithoutCreating() == nullptr)
        return;

    if (juce::MessageManager::existsAndIsLockedByCurrentThread())
    {
        locked = lock.tryEnter();
        return;
    }

    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;

    // Aborts the wait unless it ends first; joined before the lock object can go.
    std::thread watcher ([&]
    {
        std::unique_lock<std::mutex> guard (mutex);

        if (! finished.wait_for (guard, std::chrono::milliseconds (timeoutMilliseconds), [&] { return done; }))
            lock.abort();
    });

    locked = lock.tryEnter();

    {
        const std::lock_guard<std::mutex> guard (mutex);
        done = true;
    }

    finished.notify_one();
    watcher.join();
}

BoundedMessageLock::~BoundedMessageLock()
{
    if (locked)
        lock.exit();
}
