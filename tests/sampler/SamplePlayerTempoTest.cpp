/*
 * Measures in samples how playback keeps to the host's tempo, the clip's length and a linked
 * deck's speed. Click clips show when something plays, through the spacing of onsets in the
 * rendered output; constant clips show how loud it is, through RMS. Tests that need a clean start
 * build and prepare a new player for each case, while the others carry state from one step to the
 * next, so their order matters.
 */
#include "sampler/SamplePlayerFixture.h"

#include "host/chain/EffectsHost.h"

namespace
{
    // Onsets closer than this belong to one click.
    constexpr size_t clickGap = 10000;
    // Goes to onsets() together with clickGap. That gap has to stay below the closest spacing
    // expected here, 24000 samples for the repeat slices, or separate clicks would merge into one.
    constexpr float clickThreshold = 0.3f;
}

TEST_F (SamplePlayerFixture, AOneMeasureLoopRepeatsOncePerHostMeasure)
{
    // The period is four beats in samples at 48 kHz: 4 * 60 / 120 * 48000 = 96000, and 4 * 60 / 90
    // * 48000 = 128000.
    struct Case { double bpm; double period; };

    for (const auto& c : { Case { 120.0, 96000.0 }, Case { 90.0, 128000.0 } })
    {
        // A new player has none of the fixture's set-up, so sample rate, play head and
        // prepareToPlay are repeated before a clip is loaded.
        player = std::make_unique<SamplePlayer>();
        player->shared->deviceSetup.sampleRate = sampleRate;
        setHost (c.bpm, 4, true);
        player->setPlayHead (&head);
        player->prepareToPlay (sampleRate, blockSize);
        player->setPlayMode (SamplePlayer::loopMode);
        loadClickClip (2.0);
        // The 2-second clip counts as one measure at both tempos. At 90 bpm it therefore has to
        // fill 128000 samples although it holds 96000.
        ASSERT_EQ (player->valueOf (SamplePlayer::measuresIndex), 1.0f);

        player->addTriggerEvent (SamplePlayer::launchIndex, 1.0f, 0);
        // In 4.6 measures clicks are due near 0, 1, 2, 3 and 4 periods; losing the first to the
        // fade-in still leaves the four asked for below.
        const auto out = run ((int) (4.6 * c.period / blockSize));
        const auto found = onsets (out, clickThreshold, clickGap);

        // The first click may be under the start's fade-in; the loops after it are not.
        ASSERT_GE (found.size(), 4u) << c.bpm;

        for (size_t i = 1; i < found.size(); ++i)
        {
            // The spacing is held to 8 samples to catch drift between loops. The next check places
            // each click near a multiple of the period, where one block of error is allowed.
            EXPECT_NEAR ((double) found[i] - (double) found[i - 1], c.period, 8.0) << c.bpm << " loop " << i;
            EXPECT_NEAR ((double) found[i], std::round ((double) found[i] / c.period) * c.period, (double) blockSize) << c.bpm;
        }
    }
}

TEST_F (SamplePlayerFixture, EntranceTypeDecidesWhetherALaunchWaitsForTheMeasure)
{
    struct Case { int entranceType; bool waits; };

    for (const auto& c : { Case { 0, false }, Case { 1, true } })
    {
        player = std::make_unique<SamplePlayer>();
        player->shared->deviceSetup.sampleRate = sampleRate;
        // Time comes from the fixture's now, not from a clock that runs by itself.
        player->clock = [this] { return now; };
        player->setPlayHead (&head);
        player->prepareToPlay (sampleRate, blockSize);
        player->setPlayMode (SamplePlayer::loopMode);
        loadConstantClip (2.0);
        player->entranceType = c.entranceType;

        // A quarter into the measure: the next measure starts 72000 samples on.
        setHost (120.0, 4, true, 1.0);

        player->addTriggerEvent (SamplePlayer::launchIndex, 1.0f, 0);
        const auto early = run (10);

        if (c.waits)
        {
            EXPECT_EQ (rms (early, 0, early.size()), 0.0f);
            EXPECT_EQ (player->getDisplayState(), SamplePlayer::waitingState);

            // Rounded up, so the block in which the measure line falls still has to be silent.
            // With 512-sample blocks, 72000 / 512 = 140.6 becomes 141. Ten of these have already
            // run above.
            const auto firstBlockInMeasure = (72000 + blockSize - 1) / blockSize;
            const auto beforeMeasure = run (firstBlockInMeasure - 10);
            EXPECT_EQ (rms (beforeMeasure, 0, beforeMeasure.size()), 0.0f);
            EXPECT_FALSE (player->isStarted());

            const auto inMeasure = run (4);
            EXPECT_TRUE (player->isStarted());
            // The first two blocks are left out because the start fades in; the immediate launch
            // below skips six for the same reason.
            EXPECT_GT (rms (inMeasure, 2 * blockSize, inMeasure.size()), 0.1f);
        }
        else
        {
            EXPECT_TRUE (player->isStarted());
            EXPECT_GT (rms (early, 6 * blockSize, early.size()), 0.1f);
        }
    }
}

TEST_F (SamplePlayerFixture, RepeatRetriggersEveryRepeatLength)
{
    // One click a tenth of a second in: each repeat slice from near the start plays it again.
    loadClip (2.0, [] (int i) { return i >= 4800 && i < 4864 ? 1.0f : 0.0f; });
    player->addTriggerEvent (SamplePlayer::launchIndex, 1.0f, 0);
    run (1);

    player->setValueOf (SamplePlayer::repeatIndex, 1.0f);
    // A quarter of a 96000-sample measure is the 24000-sample spacing checked below, so another
    // default would make those numbers meaningless.
    ASSERT_FLOAT_EQ (player->valueOf (SamplePlayer::repeatLengthIndex), 0.25f);
    const auto out = run (200);
    const auto found = onsets (out, clickThreshold, clickGap);

    ASSERT_GE (found.size(), 5u);

    for (size_t i = 1; i < found.size(); ++i)
        EXPECT_NEAR ((double) found[i] - (double) found[i - 1], 24000.0, 2.0) << i;   // 0.5 s at 48 kHz

    // Switched off, the clip plays on from where the slice stood.
    player->setValueOf (SamplePlayer::repeatIndex, 0.0f);
    // Read before any further block, so 60 blocks at normal speed must add exactly their own
    // length. A jump back to where the clip would have been without repeat would show here.
    const float before = player->shifter.readPosition;
    run (60);
    EXPECT_NEAR (player->shifter.readPosition, before + 60 * blockSize, 1.0f);
}

TEST_F (SamplePlayerFixture, ALinkedDeckSlowingDownDipsTheLevel)
{
    player->setLinkedDeck (&deck);
    loadConstantClip (5.0);

    // The dip is not the plain gain of the rate: 0.05 would be -26 dB, not -20.
    struct Case { float rate; float decibels; };

    for (const auto& c : { Case { 1.0f, 0.0f }, Case { 0.05f, -20.0f }, Case { 0.0f, -40.0f } })
    {
        // One speed for each sample of a block.
        deck.speeds.assign ((size_t) blockSize, c.rate);
        player->addTriggerEvent (SamplePlayer::launchIndex, 1.0f, 0);
        // At a twentieth of the speed the start's fade-in takes twenty times as long.
        const auto out = run (60);
        // Only the last two blocks count, after the fade-in. Dividing by the clip's own level
        // leaves just the deck's effect, and the floor of -200 dB keeps silence a finite number.
        const auto level = juce::Decibels::gainToDecibels (rms (out, 58 * blockSize, out.size()) / clipLevel(), -200.0f);

        if (c.rate > 0.0f)
            EXPECT_NEAR (level, c.decibels, 0.2f) << c.rate;
        else
            EXPECT_LE (level, c.decibels) << c.rate;   // a deck at a standstill does not move the clip
    }

    // The test sets neither of these: they follow from linking the deck and launching the clip.
    EXPECT_EQ (deck.focused, player.get());
    EXPECT_EQ (deck.shownHost, &player->getEffectsHost());
}

TEST_F (SamplePlayerFixture, TempoFollowsTheClipLength)
{
    struct Case { double seconds; float tempo; float measures; };

    // Two seconds as one measure of four beats is 120 bpm. Six seconds would give 40 that way, so
    // it counts as two measures, 8 beats at 80 bpm. The 61-second clip gets no tempo, and its 0
    // measures skip the loop checks.
    for (const auto& c : { Case { 2.0, 120.0f, 1.0f }, Case { 6.0, 80.0f, 2.0f }, Case { 61.0, 0.0f, 0.0f } })
    {
        loadConstantClip (c.seconds);
        EXPECT_FLOAT_EQ (player->estimateClipTempo(), c.tempo) << c.seconds;

        if (c.measures > 0.0f)
        {
            // Moved off the start so that the reset by setBarsFromLength can be seen.
            player->loopStart = 0.3f;
            player->setBarsFromLength (0);
            EXPECT_FLOAT_EQ (player->valueOf (SamplePlayer::measuresIndex), c.measures) << c.seconds;
            EXPECT_EQ (player->loopStart.load(), 0.0f);
            EXPECT_EQ (player->loopEnd.load(), 1.0f);
        }
    }

    // A track stays a track.
    player->applyPlayMode();
    // Relies on the 61-second clip still being loaded from the last case; a shorter one placed
    // last would not be a track.
    EXPECT_EQ (player->getPlayMode(), SamplePlayer::trackMode);
    player->cyclePlayMode();
    EXPECT_EQ (player->getPlayMode(), SamplePlayer::trackMode);
    EXPECT_FALSE (player->isLooping());
}

TEST_F (SamplePlayerFixture, PlayModesFollowTheLoopSwitchAndTheClipLength)
{
    loadConstantClip (1.0);   // half a measure at 120 bpm

    struct Case { bool loopOn; int asked; int result; };

    for (const auto& c : { Case { true, SamplePlayer::gatedMode, SamplePlayer::freeMode },
                           Case { false, SamplePlayer::gatedMode, SamplePlayer::gatedMode } })
    {
        // The first call only puts the loop switch in place; the second is the one under test.
        // With looping on, asking for gated mode ends in free mode.
        player->setPlayMode (c.loopOn ? SamplePlayer::loopMode : SamplePlayer::freeMode);
        player->setPlayMode (c.asked);
        EXPECT_EQ (player->getPlayMode(), c.result) << c.loopOn;
    }

    // The last case left the player in gated mode, which is where this cycle starts.
    player->cyclePlayMode();   // from 2, too short to loop
    EXPECT_EQ (player->getPlayMode(), SamplePlayer::freeMode);

    // A whole measure at 120 bpm, so the same step from gated mode now reaches loop mode instead
    // of skipping it.
    loadConstantClip (2.0);
    player->setPlayMode (SamplePlayer::gatedMode);
    player->cyclePlayMode();
    EXPECT_EQ (player->getPlayMode(), SamplePlayer::loopMode);
    EXPECT_TRUE (player->isLooping());
}
