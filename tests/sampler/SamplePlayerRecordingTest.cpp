#include "sampler/SamplePlayerFixture.h"
#include "sampler/SampleTiming.h"
#include "support/AllocationCounter.h"

#include <atomic>
#include <thread>

namespace
{
    constexpr float input = 0.2f;
}

class SamplePlayerRecording  : public SamplePlayerFixture
{
protected:
    /** Runs blocks whose input is a constant, or the signal at the block's samples. */
    void runWithInput (int numBlocks, const std::function<float (int)>& signal = {})
    {
        for (int b = 0; b < numBlocks; ++b)
        {
            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < blockSize; ++i)
                    block.setSample (channel, i, signal ? signal (inputSamples + i) : input);

            inputSamples += blockSize;

            player->processBlock (block, midi);

            if (messageThreadRuns)
                player->runHandOvers();

            head.advance (blockSize, sampleRate);
        }
    }

    /** The sample of the measure where the play head stands. */
    double hostSampleInMeasure() const
    {
        return std::fmod (head.getPosition()->getPpqPosition().orFallback (0.0) * sampleRate / 2.0, 96000.0);
    }

    static float ramp (int i)               { return (float) (i % 1000) / 1000.0f; }

    float clipAt (double position) const     { return player->clip.samples.getSample (0, (int) position); }

    juce::AudioBuffer<float> block { 2, blockSize };
    juce::MidiBuffer midi;
    int inputSamples = 0;
    bool messageThreadRuns = true;   // false: the hand-overs wait, as behind a busy message thread
};

TEST_F (SamplePlayerRecording, AFreeTakePlaysBackWhatWasRecorded)
{
    const auto sine = [] (int i) { return 0.5f * (float) std::sin (juce::MathConstants<double>::twoPi * 1000.0 * i / sampleRate); };

    player->startRecording();
    ASSERT_TRUE (player->recording.load());
    runWithInput (200, sine);
    EXPECT_EQ (player->getDisplayState(), SamplePlayer::recordingState);
    EXPECT_EQ (player->valueOf (SamplePlayer::measuresIndex), 2.0f);   // 102400 samples: into the second measure

    player->stopRecording();
    run (1);
    ASSERT_FALSE (player->recording.load());
    EXPECT_EQ (player->clipLength(), 200 * blockSize);

    player->play (0.0, 1.0f);
    const auto out = run (100);
    auto product = 0.0, energyOut = 0.0, energyIn = 0.0;

    for (size_t i = 4000; i < out.size(); ++i)
    {
        const auto expected = (double) sine ((int) i);
        product += out[i] * expected;
        energyOut += (double) out[i] * out[i];
        energyIn += expected * expected;
    }

    EXPECT_GT (product / std::sqrt (energyOut * energyIn), 0.99);
}

TEST_F (SamplePlayerRecording, ALoopingTakeStartsInTheMeasureAndBecomesWholeMeasures)
{
    player->setPlayMode (SamplePlayer::loopMode);
    setHost (120.0, 4, true, 1.0);   // a quarter into the measure: 24000 of 96000 samples
    run (1);                          // the player takes the host's position with a block

    player->startRecording();
    ASSERT_TRUE (player->recording.load());
    EXPECT_EQ (player->recordStart.load(), 24000 - blockSize);

    runWithInput (188);   // the last of these starts 95744 samples past the record start
    EXPECT_EQ (player->valueOf (SamplePlayer::measuresIndex), 1.0f);
    runWithInput (1);
    EXPECT_EQ (player->valueOf (SamplePlayer::measuresIndex), 2.0f);

    runWithInput (443 - 189);   // the write position reaches 250304
    player->stopRecording();
    player->runHandOvers();
    EXPECT_EQ (player->renderer.loopLength, 192000);
    EXPECT_EQ (player->renderer.regionStart, 24000 - blockSize);

    // The take counted 3 measures; the renderer's finish counts the trimmed clip's 2.
    ASSERT_TRUE (player->renderer.waitForThreadToExit (10000));
    ASSERT_TRUE (pumpMessagesUntil ([this] { return player->valueOf (SamplePlayer::measuresIndex) == 2.0f; }));
    EXPECT_EQ (player->clipLength(), 192000);
    EXPECT_EQ (player->getPlayMode(), SamplePlayer::loopMode);
    EXPECT_TRUE (player->isLooping());

    // The loop starts where the host stood in its measure at the last block.
    const auto phase = SampleTiming::measurePhase (player->getCurrentPosition()) * 96000.0;
    run (1);
    EXPECT_TRUE (player->isStarted());
    EXPECT_NEAR (player->playPosition(), phase + blockSize, 2.0);
}

TEST_F (SamplePlayerRecording, ALoopingTakeShorterThanAMeasureStartsNoRenderer)
{
    player->setPlayMode (SamplePlayer::loopMode);
    setHost (120.0, 4, true, 1000.0 / 24000.0);   // 1000 samples into the measure
    run (1);
    player->startRecording();
    const auto start = player->recordStart.load();
    ASSERT_LT (start, 1000);
    runWithInput (50);
    player->stopRecording();
    player->runHandOvers();

    EXPECT_FALSE (player->renderer.isThreadRunning());
    EXPECT_EQ (player->clipLength(), start + 50 * blockSize);
}

TEST_F (SamplePlayerRecording, ALayerKeepsTheFeedbackShareOfTheOldAudioAndFadesOut)
{
    loadConstantClip (4.0);
    const auto old = clipLevel();
    player->setValueOf (SamplePlayer::layerFeedbackIndex, 0.5f);
    player->addTriggerEvent (SamplePlayer::launchIndex, 1.0f, 0);
    run (2);

    player->setStacking (true);
    ASSERT_TRUE (player->stacking.load());
    EXPECT_EQ (player->valueOf (SamplePlayer::stackIndex), 1.0f);
    const auto start = (double) player->shifter.recordWritePosition;
    runWithInput (4);

    EXPECT_NEAR (clipAt (start + 100), input * 0.101f + old * (1.0f - 0.101f * 0.5f), 1.0e-4f);   // fading in
    EXPECT_NEAR (clipAt (start + 1500), input + 0.5f * old, 1.0e-4f);                              // half the old
    EXPECT_FLOAT_EQ (player->getStackFade(), 1.0f);

    player->setStacking (false);
    const auto stopped = (double) player->shifter.recordWritePosition;
    runWithInput (3);
    EXPECT_NEAR (clipAt (stopped + 499), input * 0.5f + old, 1.0e-4f);   // 500 samples into the fade-out
    EXPECT_EQ (player->getStackFade(), 0.0f);
    EXPECT_NEAR (clipAt (stopped + 1200), old, 1.0e-6f);                  // the fade has ended
}

TEST_F (SamplePlayerRecording, ALayerAtTempoRatioTwoWritesTwiceTheBlock)
{
    loadConstantClip (4.0);
    player->addTriggerEvent (SamplePlayer::launchIndex, 1.0f, 0);
    run (2);
    player->setValueOf (SamplePlayer::tempoRatioIndex, 2.0f);
    player->setStacking (true);

    const auto start = (double) player->shifter.recordWritePosition;
    runWithInput (1);
    EXPECT_DOUBLE_EQ ((double) player->shifter.recordWritePosition, start + 2 * blockSize);

    // Refused while nothing is loaded.
    player->setStacking (false);
    player->stopAndReset();
    player->setStacking (true);
    EXPECT_FALSE (player->stacking.load());
}

TEST_F (SamplePlayerRecording, ARecordPressInLoopModeEndsTheTakeAtTheRecordStartsPhase)
{
    player->setPlayMode (SamplePlayer::loopMode);
    setHost (120.0, 4, true, 1.0);
    run (1);
    player->startRecording();
    ASSERT_TRUE (player->recording.load());
    runWithInput (250);   // 1.33 measures written

    player->recordButtonWhileRecording();
    runWithInput (1);
    EXPECT_EQ (player->getDisplayState(), SamplePlayer::recordingStoppedState);
    ASSERT_TRUE (player->recording.load());

    // The take ends in the block where the host passes the record start's phase plus 1/16 measure.
    const auto end = player->recordStart.load() + 96000.0 / 16.0;
    auto blocks = 0;

    while (player->recording.load() && ++blocks < 400)
    {
        const auto phase = hostSampleInMeasure();
        runWithInput (1);

        if (! player->recording.load())
            EXPECT_NEAR (phase, end, (double) blockSize);
    }

    ASSERT_FALSE (player->recording.load());
    EXPECT_EQ (player->renderer.loopLength, 192000);
    ASSERT_TRUE (player->renderer.waitForThreadToExit (10000));
    ASSERT_TRUE (pumpMessagesUntil ([this] { return player->clipLength() == 192000; }));
}

TEST_F (SamplePlayerRecording, ATakeNearingTheEndOfItsRoomIsGivenMore)
{
    const auto room = SamplePlayer::reservedRecordingMeasures * 96000;
    player->startRecording();
    ASSERT_EQ (player->getRecordingCapacity(), room);

    // 20 measures: past the first room, into the one the message thread added.
    const auto blocks = 20 * 96000 / blockSize;
    runWithInput (blocks, ramp);
    EXPECT_EQ (player->getRecordingCapacity(), 2 * room);
    ASSERT_TRUE (player->recording.load());

    player->stopRecording();
    runWithInput (1);
    ASSERT_EQ (player->clipLength(), blocks * blockSize);
    EXPECT_EQ (player->getRecordingCapacity(), 0);   // given back once the clip holds the take

    for (auto position : { 0, 1000, room - 4 * 96000 - 1, room - 1, room + 12345, blocks * blockSize - 1 })
        for (int channel = 0; channel < 2; ++channel)
            ASSERT_EQ (player->clip.samples.getSample (channel, position), ramp (position)) << position;
}

TEST_F (SamplePlayerRecording, ATakeWhoseRoomRunsOutEndsAndKeepsWhatItWrote)
{
    messageThreadRuns = false;
    player->startRecording();
    const auto room = player->getRecordingCapacity();
    runWithInput (room / blockSize + 10, ramp);
    EXPECT_FALSE (player->recording.load());

    player->runHandOvers();
    const auto length = player->clipLength();
    EXPECT_GT (length, room - 96000);
    EXPECT_LE (length, room);
    EXPECT_EQ (player->clip.samples.getSample (1, length - 1), ramp (length - 1));
}

TEST_F (SamplePlayerRecording, WritingATakeAllocatesNothing)
{
    messageThreadRuns = false;
    player->startRecording();
    runWithInput (2);

    // Three measures, so the clip's end moves through its room three times; the buffer's
    // samples stay where they were (the counter sees operator new, not the buffer's own heap).
    const auto* samples = player->clip.samples.getReadPointer (1);
    AllocationCounter counter;
    runWithInput (3 * 96000 / blockSize);
    EXPECT_EQ (counter.getCount(), 0u);
    EXPECT_EQ (player->clip.samples.getReadPointer (1), samples);

    EXPECT_TRUE (player->recording.load());
    EXPECT_EQ (player->valueOf (SamplePlayer::measuresIndex), 4.0f);
    player->runHandOvers();
}

// A host may save the state on a thread of its own; the unsaved take is written then, and its
// file name set while the message thread reads it.
TEST_F (SamplePlayerRecording, ATakeSavedWithTheStateOnAnotherThreadGetsItsFileName)
{
    player->startRecording();
    runWithInput (20);
    player->stopRecording();
    run (1);
    ASSERT_TRUE (player->isClipLoaded());
    ASSERT_EQ (player->clip.getFile(), juce::File());

    std::atomic<bool> saved { false };
    std::thread host ([&]
    {
        juce::MemoryBlock state;
        player->getStateInformation (state);
        saved = true;
    });

    while (! saved)
        player->clip.getFile();

    host.join();
    EXPECT_TRUE (player->clip.getFile().existsAsFile());
}
