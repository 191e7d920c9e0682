#include "params/model/MidiParam.h"
#include "platform/MessageThreadQuery.h"
#include "support/AllocationCounter.h"
#include "support/BlockingCallCounter.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
    /** Counts a value object's notifications, and those that came on another thread. */
    struct ThreadCheckingListener  : public ParameterValueObject::Listener
    {
        void valueObjectChanged (ParameterValueObject&) override
        {
            ++calls;

            if (! juce::MessageManager::existsAndIsCurrentThread())
                ++callsOffMessageThread;
        }

        std::atomic<int> calls { 0 }, callsOffMessageThread { 0 };
    };

    std::unique_ptr<MidiParam> makeUnitParameter (const juce::String& name)
    {
        return std::make_unique<MidiParam> (name, juce::NormalisableRange<float> (0.0f, 1.0f));
    }

    // A host automating a parameter at full speed on its audio thread while the editor's
    // controls attach handles to the same value object and drop them again.
    TEST (ValueObjectThreads, HostAutomationMeetsHandlesAttachedAndDeleted)
    {
        auto automated = makeUnitParameter ("Cutoff");
        ThreadCheckingListener listener;
        automated->getValueObject()->addListener (&listener);
        std::atomic<bool> stop { false };

        std::thread audio ([&]
        {
            for (int i = 0; ! stop.load(); ++i)
                automated->setValue ((i & 1) != 0 ? 0.25f : 0.75f);
        });

        for (int round = 0; round < 3000; ++round)
        {
            std::vector<std::unique_ptr<MidiParam>> handles;

            for (int h = 0; h < 8; ++h)
                handles.push_back (std::make_unique<MidiParam> (*automated));

            if (round % 100 == 0)
                pumpMessages (1);
        }

        stop = true;
        audio.join();

        EXPECT_TRUE (pumpMessagesUntil ([&] { return listener.calls.load() > 0; }));
        EXPECT_EQ (listener.callsOffMessageThread.load(), 0);
        automated->getValueObject()->removeListener (&listener);
    }

    // A VST3 host on Linux builds its processors on its own thread while the framework's message
    // thread runs: a parameter set during the build is announced there while the build goes on
    // attaching listeners to it.
    TEST (ValueObjectThreads, AnnouncementsOfObjectsBuiltOnAnotherThreadMeetTheirListenersBeingAttached)
    {
        ThreadCheckingListener listener;
        std::atomic<bool> done { false };

        std::thread builder ([&]
        {
            for (int round = 0; round < 2000; ++round)
            {
                std::vector<std::unique_ptr<ThreadCheckingListener>> attached;
                ParameterValueObject object;
                object.setValue (0.5f);

                for (int i = 0; i < 16; ++i)
                {
                    object.addListener (attached.emplace_back (std::make_unique<ThreadCheckingListener>()).get());
                    object.setValue ((float) i / 16.0f);
                }

                object.addListener (&listener);
                std::this_thread::yield();

                for (auto& each : attached)
                    object.removeListener (each.get());

                object.removeListener (&listener);
            }

            done = true;
        });

        while (! done.load())
            pumpMessages (1);

        builder.join();
        EXPECT_EQ (listener.callsOffMessageThread.load(), 0);
    }

    // A held modulation running in the audio thread's blocks while its value object records.
    TEST (ValueObjectThreads, ModulatedBlocksRecordOnePointEachAtTheirTimesWithoutLockingOrAllocating)
    {
        constexpr int blockSize = 64, numBlocks = 64;
        auto parameter = makeUnitParameter ("Depth");
        parameter->setModulation (0.3);

        auto& object = *parameter->getValueObject();
        object.recording = true;
        std::size_t allocations = 1, blockingCalls = 1;

        std::thread audio ([&]
        {
            const AllocationCounter counter;
            const BlockingCallCounter blocking;

            for (int block = 0; block < numBlocks; ++block)
                parameter->updateModulation (blockSize);

            allocations = counter.getCount();
            blockingCalls = blocking.getCount();
        });

        audio.join();
        EXPECT_EQ (allocations, 0u);
        EXPECT_EQ (blockingCalls, 0u);

        ASSERT_TRUE (pumpMessagesUntil ([&] { return object.getRecordedPoints().size() >= numBlocks; }, 2000));
        const auto points = object.getRecordedPoints();
        ASSERT_EQ (points.size(), numBlocks);

        for (int block = 0; block < numBlocks; ++block)
            EXPECT_EQ (points[block].time, (double) (block * blockSize));

        object.recording = false;
    }
}
