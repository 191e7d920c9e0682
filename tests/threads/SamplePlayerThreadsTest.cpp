/*
 * Runs state restores on a second thread against repeated play mode changes on the test's own
 * thread, all on one player. The state is taken from that same player before the race, and the
 * attack range is checked once both sides have finished.
 */
#include "sampler/SamplePlayer.h"
#include "support/MessagePump.h"
#include "support/StartSignal.h"
#include "support/TemporaryAppData.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
    constexpr double rate = 48000.0;
    constexpr int blockSize = 512;

    juce::ValueTree stateOf (SamplePlayer& player)
    {
        // Goes through the binary form and back to a tree; data that yields no XML gives an
        // invalid tree, which the caller asserts against.
        juce::MemoryBlock block;
        player.getStateInformation (block);
        const auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
        return xml != nullptr ? juce::ValueTree::fromXml (*xml) : juce::ValueTree();
    }

    // A preset's player settings restored on the load-save thread while the message thread's
    // announcement of an earlier change applies the play mode: both set the envelope's ranges.
    TEST (SamplePlayerThreads, ARestoreAndThePlayModeSetTheEnvelopeRangesInTurn)
    {
        const TemporaryAppData appData;
        SamplePlayer player;
        player.shared->deviceSetup.sampleRate = rate;
        player.prepareToPlay (rate, blockSize);
        const auto state = stateOf (player);
        ASSERT_TRUE (state.isValid());

        std::atomic<bool> done { false };
        StartSignal applying;
        std::thread loadSave ([&]
        {
            applying.await();

            for (int round = 0; round < 300; ++round)
                player.restoreExtraState (state);

            done = true;
        });

        // The restores wait for the first pass, and the passes go on until all 300 restores are
        // done.
        do
        {
            player.applyPlayMode();
            applying.give();
        }
        while (! done.load());

        loadSave.join();
        pumpMessages (50);

        const auto& attack = player.param (SamplePlayer::attackIndex)->getValueObject()->getCurrentRange();
        EXPECT_LT (attack.start, attack.end);
    }
}
