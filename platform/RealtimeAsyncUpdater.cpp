#include "platform/RealtimeAsyncUpdater.h"
#include "platform/MessageThreadQuery.h"
#include "platform/WaitFreeSignal.h"

/** The worker that hands the requests made on other threads to the message thread.

    It sleeps until a request wakes it, so an idle program is not woken at all; the request only
    posts a wait-free signal. Once woken, it posts one delivery to the message thread and rests a
    little, so that requests made in every audio block gather into one delivery each time.
*/
class RealtimeAsyncUpdater::Courier  : private juce::Thread,
                                       private juce::AsyncUpdater
{
public:
    Courier() : juce::Thread ("Realtime Updates")              { startThread(); }

    ~Courier() override
    {
        signalThreadShouldExit();
        signal.signal();
        stopThread (stopTimeoutMs);
        cancelPendingUpdate();
    }

    void add (RealtimeAsyncUpdater& updater)
    {
        const juce::ScopedLock sl (lock);
        updaters.add (&updater);
    }

    void remove (RealtimeAsyncUpdater& updater)
    {
        const juce::ScopedLock sl (lock);
        updaters.removeFirstMatchingValue (&updater);

        // An update being delivered may delete another updater that is due in the same round.
        for (auto& entry : due)
            if (entry == &updater)
                entry = nullptr;
    }

    /** Any thread; wait-free. Wakes the worker unless a wake-up is already on its way. */
    void wake() noexcept
    {
        if (! woken.exchange (true))
            signal.signal();
    }

private:
    // Short enough that a hand-over from the audio thread still feels immediate to the user.
    static constexpr int restAfterDeliveryMs = 5;
    static constexpr int stopTimeoutMs = 1000;

    void run() override
    {
        for (;;)
        {
            signal.wait();

            if (threadShouldExit())
                return;

            // Cleared before the delivery looks at the requests: one made after this wakes again.
            woken = false;
            triggerAsyncUpdate();
            wait (restAfterDeliveryMs);
        }
    }

    void handleAsyncUpdate() override
    {
        {
            const juce::ScopedLock sl (lock);
            due.clearQuick();

            for (auto* updater : updaters)
                if (updater->isUpdatePending())
                    due.add (updater);
        }

        // Delivered outside the lock: an update may make or delete updaters.
        for (int i = 0;; ++i)
        {
            RealtimeAsyncUpdater* updater = nullptr;

            {
                const juce::ScopedLock sl (lock);

                if (i >= due.size())
                    break;

                updater = due.getUnchecked (i);
            }

            if (updater != nullptr)
                updater->handleUpdateNowIfNeeded();
        }
    }

    WaitFreeSignal signal;
    std::atomic<bool> woken { false };
    juce::CriticalSection lock;
    juce::Array<RealtimeAsyncUpdater*> updaters, due;
};

//==============================================================================
RealtimeAsyncUpdater::RealtimeAsyncUpdater()
{
    courier->add (*this);
}

RealtimeAsyncUpdater::~RealtimeAsyncUpdater()
{
    courier->remove (*this);
    messagePost.cancelPendingUpdate();
}

void RealtimeAsyncUpdater::triggerAsyncUpdate() noexcept
{
    if (updateRequested.exchange (true))
        return;

    if (isMessageThread())
        messagePost.triggerAsyncUpdate();
    else
        courier->wake();
}

void RealtimeAsyncUpdater::triggerAsyncUpdateFromBlock() noexcept
{
    if (! updateRequested.exchange (true))
        courier->wake();
}

void RealtimeAsyncUpdater::cancelPendingUpdate() noexcept
{
    updateRequested = false;
    messagePost.cancelPendingUpdate();
}

void RealtimeAsyncUpdater::handleUpdateNowIfNeeded()
{
    messagePost.cancelPendingUpdate();

    if (updateRequested.exchange (false))
        handleAsyncUpdate();
}
