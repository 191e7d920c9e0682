/*
 * Checks that sends on the audio thread reach a ChangeBroadcaster's listeners on the message
 * thread, merged into one callback and without allocating. Messages are pumped between the sends
 * and the checks, since delivery needs the message loop.
 */
#include "platform/RealtimeChangeMessage.h"
#include "support/AllocationCounter.h"
#include "support/AudioThread.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

namespace
{
    struct CountingListener  : public juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override
        {
            ++calls;
            onMessageThread = juce::MessageManager::existsAndIsCurrentThread();
        }

        int calls = 0;
        bool onMessageThread = false;
    };
}

TEST (RealtimeChangeMessage, MessagesSentOnTheAudioThreadReachTheListenersOnceOnTheMessageThread)
{
    juce::ChangeBroadcaster broadcaster;
    CountingListener listener;
    broadcaster.addChangeListener (&listener);

    {
        // Lives in an inner block so that it can be destroyed with a send outstanding while
        // broadcaster and listener still exist.
        RealtimeChangeMessage message (broadcaster);
        std::size_t allocations = 1;

        runOnAudioThread ([&]
        {
            const AllocationCounter counter;

            for (int i = 0; i < 10; ++i)
                message.send();

            allocations = counter.getCount();
        });

        EXPECT_EQ (allocations, 0u);
        ASSERT_TRUE (pumpMessagesUntil ([&] { return listener.calls > 0; }));
        pumpMessages (30);
        EXPECT_EQ (listener.calls, 1);
        EXPECT_TRUE (listener.onMessageThread);

        // One still pending when the message goes is never delivered.
        runOnAudioThread ([&] { message.send(); });
    }

    pumpMessages (30);
    EXPECT_EQ (listener.calls, 1);
    // The listener is destroyed before the broadcaster, being declared later, so it has to be
    // unregistered first.
    broadcaster.removeChangeListener (&listener);
}
