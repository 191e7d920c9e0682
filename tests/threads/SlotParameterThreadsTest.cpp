/*
 * Swaps a slot's effect in and out 2000 times while a second thread feeds controller messages
 * through the same chain. The audio thread counts its own blocking calls and hands the total over
 * when it stops. The slot must end up empty, with its default parameter name back.
 */
#include "host/chain/EffectsHost.h"
#include "params/model/MidiMapping.h"
#include "plugin/frame/TestProcessor.h"
#include "support/BlockingCallCounter.h"
#include "support/MessagePump.h"
#include "support/StartSignal.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
    constexpr int mappedParameters = 10;

    /** One controller message for each mapped slot parameter, controllers 1 to 10. */
    juce::MidiBuffer controllerBlock()
    {
        juce::MidiBuffer midi;

        // The last message, i = 9, is controller 10 with value 90 at sample 9.
        for (int i = 0; i < mappedParameters; ++i)
            midi.addEvent (juce::MidiMessage::controllerEvent (1, 1 + i, 10 * i), i);

        return midi;
    }

    // The user unloads and reloads a slot's effect while the audio thread drives the slot's
    // parameters from MIDI controllers at full speed.
    TEST (SlotParameterThreads, AnUnloadSwapsTheSlotParametersValueObjectsWhileMidiDrivesThem)
    {
        constexpr int rounds = 2000;
        EffectsHost chain;
        auto& slot = *chain.getSlot (0);

        // Same channel and controller numbers as controllerBlock() sends, so each message meets
        // one mapped parameter.
        for (int i = 0; i < mappedParameters; ++i)
            slot.getParameter (i)->addMapping (MidiMapping::makeMapEntry (juce::MidiMessage::controllerEvent (1, 1 + i, 0)));

        std::atomic<bool> done { false };
        StartSignal playing;
        // Starts at 1 so that the check for 0 passes only if the audio thread has stored its
        // count.
        std::size_t blockingCalls = 1;

        std::thread audio ([&]
        {
            const auto midi = controllerBlock();
            juce::MidiBuffer out;
            out.ensureSize (4096);
            const BlockingCallCounter blocking;

            do
            {
                chain.processMidi (midi, out);
                playing.give();
                out.clear();
            }
            while (! done.load());

            blockingCalls = blocking.getCount();
        });

        // The first swap waits until one block has been processed.
        playing.await();

        for (int round = 0; round < rounds; ++round)
        {
            slot.getNode()->hostInternalPlugin (std::make_unique<TestProcessor>());
            slot.unloadAndReset();
        }

        done = true;
        audio.join();

        EXPECT_EQ (blockingCalls, 0u);
        EXPECT_EQ (slot.getNode()->getPlugin(), nullptr);
        EXPECT_EQ (slot.getParameter (0)->getName (100), "p.0");
    }
}
