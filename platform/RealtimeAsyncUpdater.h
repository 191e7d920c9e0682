#pragma once

#include <juce_events/juce_events.h>

#include <atomic>

/**
    An asynchronous update that the audio and MIDI threads may ask for.

    JUCE's AsyncUpdater posts a message to the system queue, which takes a lock and, on Linux,
    allocates. This one, asked off the message thread, only sets a flag and gives a wait-free
    signal to a worker shared by every instance, which has the message thread deliver the update
    within a few milliseconds; with nothing asked, nothing wakes. Asked on the message thread, it
    posts as JUCE's does, so the update comes with the next message.

    An updater may be destroyed on any thread. A class that derives from it calls
    `cancelPendingUpdate` first in its own destructor: that waits for a delivery to it already
    running on another thread, so no delivery reaches the class while it is torn down.
*/
class RealtimeAsyncUpdater
{
public:
    RealtimeAsyncUpdater();
    virtual ~RealtimeAsyncUpdater();

    /** Called on the message thread once for any number of requests since the last call. */
    virtual void handleAsyncUpdate() = 0;

    /** Asks for an update. Any thread; off the message thread it neither locks nor allocates. */
    void triggerAsyncUpdate() noexcept;

    /** Asks for an update from a block, whichever thread runs it: the flag is set and the worker
        woken, never a message posted, so that a block a test or an offline render runs on the
        message thread allocates nothing either.
    */
    void triggerAsyncUpdateFromBlock() noexcept;

    /** Forgets a request not yet delivered, and returns once no other thread is delivering to
        this updater (at once, without locking, when none is).
    */
    void cancelPendingUpdate() noexcept;

    /** Delivers a pending request now, on the calling (message) thread. */
    void handleUpdateNowIfNeeded();

    bool isUpdatePending() const noexcept                       { return updateRequested.load(); }

private:
    class Register;
    class Courier;

    /** Posts the message thread's own requests the JUCE way. */
    struct MessagePost  : public juce::AsyncUpdater
    {
        explicit MessagePost (RealtimeAsyncUpdater& o) : owner (o) {}
        void handleAsyncUpdate() override                       { owner.handleMessagePost(); }
        RealtimeAsyncUpdater& owner;
    };

    void handleMessagePost();

    std::atomic<bool> updateRequested { false };
    MessagePost messagePost { *this };
    juce::SharedResourcePointer<Courier> courier;

    JUCE_DECLARE_NON_COPYABLE (RealtimeAsyncUpdater)
};
