#include "platform/RealtimeAsyncUpdater.h"
#include "platform/MessageThreadQuery.h"
#include "platform/WaitFreeSignal.h"

#include <thread>

/** The updaters every instance registers and the deliveries to them on the message thread.

    Reference-counted so that a delivery posted to the message thread keeps it alive: the courier
    that owns it goes with the last updater, on whichever thread drops that one, and a delivery
    already on its way then finds an empty list rather than freed memory.
*/
class RealtimeAsyncUpdater::Register  : public juce::ReferenceCountedObject
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<Register>;

    void add (RealtimeAsyncUpdater& updater)
    {
        const juce::ScopedLock sl (lock);
        updaters.add (&updater);
    }

    /** Takes the updater out of the list and out of the round being delivered. */
    void remove (RealtimeAsyncUpdater& updater)
    {
        const juce::ScopedLock sl (lock);
        updaters.removeFirstMatchingValue (&updater);

        // An update being delivered may delete another updater that is due in the same round.
        for (auto& entry : due)
            if (entry == &updater)
                entry = nullptr;

        awaitDeliveryLocked (updater);
    }

    /** Returns once no other thread is delivering to the updater; without a delivery to it
        running, at once and without locking. The caller has withdrawn its request first, so a
        delivery that starts later finds nothing to deliver.
    */
    void awaitDelivery (RealtimeAsyncUpdater& updater) noexcept
    {
        if (delivering.load() != &updater)
            return;

        const juce::ScopedLock sl (lock);
        awaitDeliveryLocked (updater);
    }

    /** Posts one delivery to the message thread unless one is on its way already. */
    void post()
    {
        if (posted.exchange (true))
            return;

        if (! juce::MessageManager::callAsync ([self = Ptr (this)] { self->deliver(); }))
            posted = false;
    }

private:
    /** Called with the lock held. A delivery to the updater on the calling thread itself (an
        update that deletes its own updater) is the caller's own stack and is not waited for.
    */
    void awaitDeliveryLocked (RealtimeAsyncUpdater& updater)
    {
        while (delivering.load() == &updater && deliveringThread != juce::Thread::getCurrentThreadId())
        {
            const juce::ScopedUnlock unlocked (lock);
            std::this_thread::yield();
        }
    }

    void deliver()
    {
        // Cleared first: a request made during this round posts the next one.
        posted = false;
        noteMessageThread();

        {
            const juce::ScopedLock sl (lock);
            due.clearQuick();

            for (auto* updater : updaters)
                if (updater->isUpdatePending())
                    due.add (updater);
        }

        // Each update is delivered outside the lock, as it may make or delete updaters; the one
        // being delivered is marked, so that a thread deleting it waits until it is done.
        for (int i = 0;; ++i)
        {
            RealtimeAsyncUpdater* updater = nullptr;

            {
                const juce::ScopedLock sl (lock);

                if (i >= due.size())
                    break;

                updater = due.getUnchecked (i);
                delivering = updater;
                deliveringThread = juce::Thread::getCurrentThreadId();
            }

            if (updater != nullptr)
                updater->handleUpdateNowIfNeeded();

            const juce::ScopedLock sl (lock);
            delivering = nullptr;
        }
    }

    juce::CriticalSection lock;
    juce::Array<RealtimeAsyncUpdater*> updaters, due;
    std::atomic<RealtimeAsyncUpdater*> delivering { nullptr };
    juce::Thread::ThreadID deliveringThread = nullptr;
    std::atomic<bool> posted { false };
};

//==============================================================================
/** The worker that hands the requests made on other threads to the message thread.

    It sleeps until a request wakes it, so an idle program is not woken at all; the request only
    posts a wait-free signal. Once woken, it posts one delivery to the message thread and rests a
    little, so that requests made in every audio block gather into one delivery each time.
*/
class RealtimeAsyncUpdater::Courier  : private juce::Thread
{
public:
    Courier() : juce::Thread ("Realtime Updates")              { startThread(); }

    ~Courier() override
    {
        signalThreadShouldExit();
        signal.signal();
        stopThread (stopTimeoutMs);
    }

    Register& getRegister() noexcept                            { return *updaters; }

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
            updaters->post();
            wait (restAfterDeliveryMs);
        }
    }

    WaitFreeSignal signal;
    std::atomic<bool> woken { false };
    const Register::Ptr updaters { new Register() };
};

//==============================================================================
RealtimeAsyncUpdater::RealtimeAsyncUpdater()
{
    // Made on the message thread, an updater records it before any other thread asks.
    if (juce::MessageManager::existsAndIsCurrentThread())
        noteMessageThread();

    courier->getRegister().add (*this);
}

RealtimeAsyncUpdater::~RealtimeAsyncUpdater()
{
    courier->getRegister().remove (*this);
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
    courier->getRegister().awaitDelivery (*this);
}

void RealtimeAsyncUpdater::handleMessagePost()
{
    noteMessageThread();
    handleUpdateNowIfNeeded();
}

void RealtimeAsyncUpdater::handleUpdateNowIfNeeded()
{
    messagePost.cancelPendingUpdate();

    if (updateRequested.exchange (false))
        handleAsyncUpdate();
}
