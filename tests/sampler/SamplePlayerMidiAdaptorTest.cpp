#include "sampler/SamplePlayerFixture.h"
#include "sampler/SamplePlayerMidiAdaptor.h"

namespace
{
    bool switchOf (SamplePlayer& player, int index)  { return player.param (index)->getValueObject()->isSwitchedOn(); }
}

TEST_F (SamplePlayerFixture, FollowingTheHostTempoSwitchesTheManualControlsAndEngagesTheStretch)
{
    loadConstantClip (2.0);

    struct Case { float follow; bool manualControlsOn; float stretch; };

    for (const auto& c : { Case { 0.0f, true, 0.0f }, Case { 1.0f, false, 1.0f } })
    {
        player->setValueOf (SamplePlayer::followTempoIndex, c.follow);

        if (c.follow == 0.0f)
            player->setValueOf (SamplePlayer::stretchIndex, 0.0f);

        for (int index : { (int) SamplePlayer::tempoRatioIndex, (int) SamplePlayer::pitchIndex, (int) SamplePlayer::rateOffsetIndex })
            EXPECT_EQ (switchOf (*player, index), c.manualControlsOn) << index;

        EXPECT_EQ (player->valueOf (SamplePlayer::stretchIndex), c.stretch) << c.follow;
    }
}

TEST_F (SamplePlayerFixture, CommandParametersDriveThePlayer)
{
    loadConstantClip (2.0);
    ChangeCounter changes (*player);

    // Play is the player's own trigger: the adaptor does nothing with it.
    player->setValueOf (SamplePlayer::playIndex, 1.0f);
    EXPECT_FALSE (player->isStarted());

    // Clear 4 unsets play point 4 and tells the listeners once.
    player->setPlayPoint (3, 0.5f);
    pumpMessages (20);
    changes.count = 0;
    player->setValueOf (SamplePlayer::firstClearPointIndex + 3, 1.0f);
    pumpMessages (50);
    EXPECT_EQ (player->playPoint (3), -1.0f);
    EXPECT_EQ (changes.count, 1);

    // With a clip, the record switch sets the stack switch alongside.
    player->setValueOf (SamplePlayer::recordIndex, 1.0f);
    EXPECT_EQ (player->valueOf (SamplePlayer::stackIndex), 1.0f);
    EXPECT_TRUE (player->stacking.load());

    // The length in measures engages the stretch unless a take runs (held, the player keeps a
    // stretch switched off).
    player->holdFlag = true;
    struct Case { bool recording; float stretch; };

    for (const auto& c : { Case { true, 0.0f }, Case { false, 1.0f } })
    {
        player->setValueOf (SamplePlayer::stretchIndex, 0.0f);
        player->recording = c.recording;
        player->setValueOf (SamplePlayer::measuresIndex, c.recording ? 4.0f : 2.0f);
        EXPECT_EQ (player->valueOf (SamplePlayer::stretchIndex), c.stretch) << c.recording;
    }

    player->recording = false;
    player->holdFlag = false;

    // Reset empties the player and returns to 0, and that 0 does nothing more.
    player->setValueOf (SamplePlayer::resetIndex, 1.0f);
    EXPECT_EQ (player->clipLength(), 0);
    EXPECT_EQ (player->valueOf (SamplePlayer::resetIndex), 0.0f);
}

TEST_F (SamplePlayerFixture, HoldingStopLongerThanTwoSecondsResets)
{
    loadConstantClip (2.0);
    auto& adaptor = player->getMidiAdaptor();
    juce::uint32 clock = 1000;
    adaptor.clock = [&clock] { return clock; };

    player->setValueOf (SamplePlayer::stopIndex, 1.0f);
    EXPECT_TRUE (adaptor.isWatching());

    clock = 3000;
    adaptor.timerCallback();
    EXPECT_GT (player->clipLength(), 0);
    EXPECT_TRUE (adaptor.isWatching());

    clock = 3001;
    adaptor.timerCallback();
    EXPECT_EQ (player->clipLength(), 0);
    EXPECT_FALSE (adaptor.isWatching());

    // A release stops the watch before it fires.
    loadConstantClip (2.0);
    clock = 5000;
    player->setValueOf (SamplePlayer::stopIndex, 0.0f);
    player->setValueOf (SamplePlayer::stopIndex, 1.0f);
    player->setValueOf (SamplePlayer::stopIndex, 0.0f);
    EXPECT_FALSE (adaptor.isWatching());
}

TEST_F (SamplePlayerFixture, AGoneAdaptorHearsNoMoreChanges)
{
    loadConstantClip (2.0);

    {
        SamplePlayerMidiAdaptor second (*player);
        second.clock = [] { return 0u; };
    }

    player->setPlayPoint (5, 0.25f);
    player->setValueOf (SamplePlayer::firstClearPointIndex + 5, 1.0f);
    player->setValueOf (SamplePlayer::stopIndex, 1.0f);
    EXPECT_EQ (player->playPoint (5), -1.0f);   // the player's own adaptor still serves it
    EXPECT_GT (player->clipLength(), 0);
}

TEST_F (SamplePlayerFixture, TheRecordSwitchStartsATakeIntoAnEmptyClipAndAPressEndsIt)
{
    player->setValueOf (SamplePlayer::recordIndex, 1.0f);
    ASSERT_TRUE (player->recording.load());

    run (10);
    player->setValueOf (SamplePlayer::recordIndex, 0.0f);   // the record button again: a free take ends
    run (1);
    EXPECT_FALSE (player->recording.load());
    EXPECT_EQ (player->clipLength(), 10 * blockSize);
}
