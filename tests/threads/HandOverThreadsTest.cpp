#include "params/model/ParameterValueObject.h"
#include "platform/MessageThreadQuery.h"
#include "platform/RealtimeChangeMessage.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
    struct CountingChangeListener  : public juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override   { ++calls; }
        int calls = 0;
    };

    // Chain effects are made and deleted on the load-save thread: their hand-overs are asked for
    // and destroyed there while the message thread delivers.
    TEST (HandOverThreads, UpdatersMadeTriggeredAndDeletedOnWorkersWhileTheCourierDelivers)
    {
        juce::ChangeBroadcaster broadcaster;
        CountingChangeListener listener;
        broadcaster.addChangeListener (&listener);
        std::atomic<int> finishedWorkers { 0 };

        const auto work = [&]
        {
            for (int i = 0; i < 5000; ++i)
            {
                {
                    RealtimeChangeMessage message (broadcaster);
                    message.send();
                    std::this_thread::yield();
                }

                ParameterValueObject::Ptr object (new ParameterValueObject());
                object->setValue ((float) i);
            }

            ++finishedWorkers;
        };

        std::thread first (work), second (work);
        EXPECT_TRUE (pumpMessagesUntil ([&] { return finishedWorkers.load() == 2; }, 120000));
        first.join();
        second.join();

        pumpMessages (20);
        broadcaster.removeChangeListener (&listener);
    }

    // The plug-in wrapper makes the host's thread the message thread when the host attaches its
    // run loop, while the audio thread keeps asking which thread it is on.
    TEST (HandOverThreads, TheMessageThreadIsAskedForWhileItIsSetAgain)
    {
        ASSERT_TRUE (isMessageThread());
        std::atomic<bool> stop { false };
        std::atomic<int> wrongAnswers { 0 };

        std::thread audio ([&]
        {
            while (! stop.load())
                if (isMessageThread())
                    ++wrongAnswers;
        });

        for (int i = 0; i < 2000; ++i)
            juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();

        stop = true;
        audio.join();
        EXPECT_EQ (wrongAnswers.load(), 0);
        EXPECT_TRUE (isMessageThread());
    }
}
