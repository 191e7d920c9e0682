/*
 * Feeds the player values, hosts and block sizes outside the normal range and checks that the
 * output stays finite, then checks that steady playing allocates no memory. The first test
 * combines every host with every set of deck speeds and sends the wild presses anew for each pair
 * before it runs all block lengths. The second sets up pitch, tempo ratio, repeat, an effect, a
 * linked deck and a layer together, warms them up and only then counts allocations.
 */
#include "sampler/SamplePlayerFixture.h"

#include "effects/base/InternalEffectFactory.h"
#include "host/chain/EffectsHost.h"
#include "host/hosting/PluginEffect.h"
#include "support/AllocationCounter.h"

namespace
{
    /** A host that gives no position at all. */
    struct SilentHost  : juce::AudioPlayHead
    {
        juce::Optional<PositionInfo> getPosition() const override   { return {}; }
    };

    bool isFinite (const std::vector<float>& samples)
    {
        return std::all_of (samples.begin(), samples.end(), [] (float x) { return std::isfinite (x); });
    }

    /** Presses and releases of every kind, with values and times no control would send. */
    void pressWildly (SamplePlayer& player)
    {
        // Values and times are paired by position, NaN with 100000 for example, and the loop below
        // takes its count from the values alone, so both arrays must keep the same length.
        const float values[] { 1.0f, 0.0f, 5.0f, -3.0f, std::numeric_limits<float>::quiet_NaN(), 0.7f };
        const int times[] { 0, -20000, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), 100000, 7 };

        for (int source : { (int) SamplePlayer::launchIndex, (int) SamplePlayer::playIndex, SamplePlayer::firstPlayPointIndex + 3, 999, -7 })
            for (size_t i = 0; i < std::size (values); ++i)
                player.addTriggerEvent (source, values[i], times[i]);

        player.play (-1.0, 1.0f);
        player.play (std::numeric_limits<double>::infinity(), 2.0f);
        player.toggleArmed();
        player.setLengthInBars (0.0f);
        player.setLengthInBars (std::numeric_limits<float>::quiet_NaN());
        player.chasePosition (1.0e12);

        for (int index : { (int) SamplePlayer::tempoRatioIndex, (int) SamplePlayer::pitchIndex, (int) SamplePlayer::speedIndex,
                           (int) SamplePlayer::measuresIndex, (int) SamplePlayer::repeatLengthIndex })
        {
            // NaN comes first and then 7, far above the normalised range of 0 to 1, so the blocks
            // that follow run with whatever the parameter makes of the 7.
            player.param (index)->setNormalisedValue (std::numeric_limits<float>::quiet_NaN(), true, 0.0);
            player.param (index)->setNormalisedValue (7.0f, true, 0.0);
        }
    }
}

TEST_F (SamplePlayerFixture, BadPressesHostsAndBlocksLeaveTheOutputFinite)
{
    // Triggers on an empty player do nothing.
    pressWildly (*player);
    auto out = run (3);
    EXPECT_TRUE (isFinite (out));
    // With no clip loaded the output must be exactly zero, not merely finite.
    EXPECT_EQ (rms (out, 0, out.size()), 0.0f);
    EXPECT_FALSE (player->isStarted());

    player->setLinkedDeck (&deck);
    player->setPlayMode (SamplePlayer::loopMode);
    loadConstantClip (2.0);
    player->setValueOf (SamplePlayer::repeatIndex, 1.0f);

    struct Host { double bpm; int numerator; bool hasPosition; };
    const Host hosts[] { { 120.0, 4, true }, { 0.0, 4, true }, { 120.0, 0, true }, { -5.0, 1, true }, { 1.0e9, 30, true }, { 120.0, 4, false } };
    // Covers an empty block, a single sample and blocks longer than the 512 samples the player was
    // prepared for.
    const int lengths[] { blockSize, 0, 1, 4096, 6000, 37 };
    // The deck gives no speeds, two speeds or ten NaNs, all fewer than the samples in a normal
    // block.
    const std::vector<float> deckSpeeds[] { {}, { 1.0f, 0.5f }, std::vector<float> (10, std::numeric_limits<float>::quiet_NaN()) };

    SilentHost silentHost;

    for (const auto& host : hosts)
    {
        setHost (host.bpm, host.numerator, true);

        if (! host.hasPosition)
            player->setPlayHead (&silentHost);

        for (const auto& speeds : deckSpeeds)
        {
            deck.speeds = speeds;
            pressWildly (*player);

            for (auto length : lengths)
            {
                out = run (2, length);
                ASSERT_TRUE (isFinite (out)) << host.bpm << " " << host.numerator << " " << length;
            }
        }

        // Puts the fixture's play head back, so the player does not keep a pointer to silentHost,
        // which lives only as long as this test.
        player->setPlayHead (&head);
        // Moves on to the next play mode, so the hosts are not all tried in loop mode.
        player->cyclePlayMode();
    }

    player->setLinkedDeck (nullptr);
}

TEST_F (SamplePlayerFixture, SteadyBlocksAllocateNothingWithTriggersRepeatAndALayer)
{
    // One speed for each sample of a block.
    deck.speeds.assign ((size_t) blockSize, 0.9f);
    player->setLinkedDeck (&deck);

    auto gain = createInternalEffect (40);
    static_cast<ObjectWithParamArray&> (*gain).getParameter (0)->setUnitValue (-3.0f);
    player->getEffectsHost().getSlot (0)->getNode()->hostInternalPlugin (std::move (gain));
    player->prepareToPlay (sampleRate, blockSize);

    setHost (100.0, 4, true);   // a tempo ratio of 1.2
    player->setPlayMode (SamplePlayer::loopMode);
    player->entranceType = 0;
    loadConstantClip (2.0);
    player->setValueOf (SamplePlayer::pitchIndex, 3.0f);
    player->envelopeEnabled = true;
    player->addTriggerEvent (SamplePlayer::launchIndex, 1.0f, 0);
    run (20);
    ASSERT_TRUE (player->isStarted());
    // A measure at 100 bpm lasts 2.4 s and the clip 2.0 s, hence 1.2. At a ratio of 1 the counted
    // blocks would not cover playing at a changed tempo.
    ASSERT_NE (player->valueOf (SamplePlayer::tempoRatioIndex), 1.0f);

    juce::AudioBuffer<float> block (2, blockSize);
    juce::MidiBuffer midi;
    // Works on one block and one MIDI buffer made beforehand, because the fixture's run returns
    // its output in a new vector, which would be counted. It also leaves the hand-overs pending.
    const auto runBlocks = [&] (int count, bool withPresses)
    {
        for (int i = 0; i < count; ++i)
        {
            if (withPresses && i % 8 == 0)
                player->addTriggerEvent (SamplePlayer::firstPlayPointIndex, 1.0f, 100);

            block.clear();
            player->processBlock (block, midi);
            head.advance (blockSize, sampleRate);
        }
    };

    // Once through every path with hand-overs left pending, then counted; a layer is written too.
    player->setValueOf (SamplePlayer::repeatIndex, 1.0f);
    player->setStacking (true);
    ASSERT_TRUE (player->stacking.load());
    runBlocks (40, true);

    AllocationCounter counter;
    // Presses fall on every eighth block, 13 of them in these 100, so taking a trigger is part of
    // what is counted.
    runBlocks (100, true);
    EXPECT_EQ (counter.getCount(), 0u);
    EXPECT_TRUE (player->isStarted());

    // The work left for the message thread is done after the count has been read, so it may
    // allocate.
    player->runHandOvers();
    player->setLinkedDeck (nullptr);
}
