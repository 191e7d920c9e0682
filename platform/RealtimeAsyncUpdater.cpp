#include "platform/RealtimeAsyncUpdater.h"
#include "platform/MessageThreadQuery.h"

/** The message-thread timer that delivers the requests made on other threads. */
class RealtimeAsyncUpdater::Poller  : private juce::Timer
{
public:
    Poller()                                                    { startTimer (pollIntervalMs); }
    ~Poller() override                                          { stopTimer(); }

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

private:
    // Short enough that a hand-over from the audio thread feels immediate to the user.
    static constexpr int pollIntervalMs = 5;

    void timerCallback() override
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

    juce::CriticalSection lock;
    juce::Array<RealtimeAsyncUpdater*> updaters, due;
};

//==============================================================================
RealtimeAsyncUpdater::RealtimeAsyncUpdater()
{
    poller->add (*this);
}

RealtimeAsyncUpdater::~RealtimeAsyncUpdater()
{
    poller->remove (*this);
    messagePost.cancelPendingUpdate();
}

void RealtimeAsyncUpdater::triggerAsyncUpdate() noexcept
{
    if (! updateRequested.exchange (true) && isMessageThread())
        messagePost.triggerAsyncUpdate();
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
