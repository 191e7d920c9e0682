/*
 * Sends launch and play-point presses to the player and checks where playback stands afterwards,
 * mostly through the shifter's read position. A press is queued with a sample time and takes
 * effect in the next run(). Tap and hold lengths depend on the fixture's now, which the tests set
 * by hand before the block that should see it.
 */
#include "sampler/SamplePlayerFixture.h"

namespace
{
    // Trigger indices count from firstPlayPointIndex, while playPoint() and setPlayPoint() count
    // from 0: this one is playPoint (1).
    constexpr int secondPoint = SamplePlayer::firstPlayPointIndex + 1;
    constexpr int thirdPoint = SamplePlayer::firstPlayPointIndex + 2;

    /** A clip whose sample i reads a rising ramp, so the output tells where it plays. */
    float ramp (int i)   { return 0.1f + 0.8f * (float) i / (2.0f * 48000.0f); }
}

TEST_F (SamplePlayerFixture, APressOnAnUnsetPlayPointStoresThePositionInstead)
{
    loadClip (2.0, ramp);

    player->addTriggerEvent (secondPoint, 1.0f, 0);
    run (2);
    // Nothing has played yet, so the stored position is 0, which differs from the -1 of an unset
    // point.
    EXPECT_EQ (player->playPoint (1), 0.0f);
    EXPECT_FALSE (player->isStarted());

    player->addTriggerEvent (SamplePlayer::launchIndex, 1.0f, 0);
    run (94);   // about 1 s into the 2-s clip
    const float before = player->shifter.readPosition;

    player->addTriggerEvent (thirdPoint, 1.0f, 0);
    run (1);
    // Points are stored as a fraction of the clip's 96000 samples. The tolerance of 0.01 is 960
    // samples, so it does not matter where within the block the position is taken.
    EXPECT_NEAR (player->playPoint (2), before / 96000.0f, 0.01f);
    EXPECT_NEAR (player->shifter.readPosition, before + blockSize, 1.0f);   // no jump
}

TEST_F (SamplePlayerFixture, PlayPointEventsAreTakenUnlessTheyAreStale)
{
    loadClip (2.0, ramp);
    player->setPlayPoint (1, 0.5f);

    struct Case { int time; bool starts; double position; };

    // Times are samples relative to the block. A press 9000 late is caught up, so playback is 9000
    // further on; one at 200 starts inside the block and plays 200 fewer. At -10001 the press is
    // dropped.
    for (const auto& c : { Case { -10001, false, 0.0 }, Case { -9000, true, 48000.0 + 9000.0 + blockSize },
                           Case { 200, true, 48000.0 + blockSize - 200 } })
    {
        player->addTriggerEvent (secondPoint, 1.0f, c.time);
        run (1);
        EXPECT_EQ (player->isStarted(), c.starts) << c.time;

        if (c.starts)
            EXPECT_NEAR (player->shifter.readPosition, c.position, 1.0) << c.time;

        player->stop();
        run (20);
    }
}

TEST_F (SamplePlayerFixture, PlayMinusOneStartsAtPlayPointOne)
{
    loadClip (2.0, ramp);

    struct Case { float point; double start; };

    for (const auto& c : { Case { 0.5f, 48000.0 }, Case { -1.0f, 0.0 } })   // unset counts as the start
    {
        player->setPlayPoint (0, c.point);
        // A position of -1 asks for the first play point instead of a place in the clip.
        player->play (-1.0, 1.0f);
        run (1);
        EXPECT_TRUE (player->isStarted()) << c.point;
        EXPECT_NEAR (player->shifter.readPosition, c.start + blockSize, 1.0) << c.point;
        player->stop();
        run (20);
    }
}

TEST_F (SamplePlayerFixture, ADoubleTapSwitchesRecordAndLayeringOnThenOffWhileLayering)
{
    player->setPlayMode (SamplePlayer::loopMode);
    loadClip (2.0, ramp);
    player->entranceType = 0;

    const auto press = [this] (juce::uint32 at)
    {
        // The time is set before the event is queued, and one block runs so that each press is
        // handled before the next.
        now = at;
        player->addTriggerEvent (SamplePlayer::launchIndex, 1.0f, 0);
        run (1);
    };

    press (1000);
    run (10);       // away from the loop's start, where a stop waiting for it would end play
    press (1400);   // 400 ms: no double tap
    EXPECT_EQ (player->valueOf (SamplePlayer::recordIndex), 0.0f);

    // 600 ms after the press at 1400, so this is a first tap again; the one at 2200 follows by 200
    // ms and completes the pair.
    press (2000);
    press (2200);
    EXPECT_EQ (player->valueOf (SamplePlayer::recordIndex), 1.0f);
    EXPECT_TRUE (player->stacking.load());

    run (2);
    // The next press switches off only because layering is under way, so the test stops here if it
    // is not.
    ASSERT_EQ (player->getDisplayState(), SamplePlayer::layeringState);
    press (2300);
    EXPECT_EQ (player->valueOf (SamplePlayer::recordIndex), 0.0f);
    EXPECT_FALSE (player->stacking.load());
}

//==============================================================================
class SamplePlayerLongPress  : public SamplePlayerFixture,
                               public ::testing::WithParamInterface<std::pair<juce::uint32, bool>>
{
};

TEST_P (SamplePlayerLongPress, HoldingLaunchInLoopModeResetsOnlyInsideTheWindow)
{
    const auto [heldMs, resets] = GetParam();

    player->setPlayMode (SamplePlayer::loopMode);
    loadClip (2.0, ramp);

    now = 5000;
    // Sets the value and leaves it at 1, which is a button held down, unlike the single presses
    // sent as events.
    player->setValueOf (SamplePlayer::launchIndex, 1.0f);
    run (1);
    EXPECT_TRUE (player->isArmed());

    now = 5000 + heldMs;
    run (1);

    // Comparing with resets checks both directions: the clip must go inside the window and must
    // stay outside it.
    EXPECT_EQ (player->clipLength() == 0, resets) << heldMs;
    EXPECT_EQ (player->valueOf (SamplePlayer::launchIndex) == 0.0f, resets) << heldMs;

    if (resets)
        EXPECT_EQ (player->getDisplayState(), SamplePlayer::emptyState);
}

// Both edges are outside the window: 2000 and 2500 ms keep the clip, 2001 and 2499 clear it.
INSTANTIATE_TEST_SUITE_P (HeldTimes, SamplePlayerLongPress,
                          ::testing::Values (std::pair { 1500u, false }, std::pair { 2000u, false },
                                             std::pair { 2001u, true }, std::pair { 2499u, true },
                                             std::pair { 2500u, false }));
