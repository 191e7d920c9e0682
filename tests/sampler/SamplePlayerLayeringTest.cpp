/*
 * Records constant input over a constant clip and compares single samples of the clip with the mix
 * worked out by hand. Because both signals are constant, a sample depends only on its distance
 * from the write position where the layer started or stopped, so that position is read right after
 * each switch and before the next block.
 */
#include "sampler/SamplePlayerFixture.h"

namespace
{
    constexpr float input = 0.2f;
}

class SamplePlayerLayering  : public SamplePlayerFixture
{
protected:
    /** Runs blocks whose input is a constant, as a layer takes it in. */
    void runWithInput (int numBlocks)
    {
        for (int b = 0; b < numBlocks; ++b)
        {
            juce::AudioBuffer<float> block (2, blockSize);

            for (int channel = 0; channel < 2; ++channel)
                juce::FloatVectorOperations::fill (block.getWritePointer (channel), input, blockSize);

            juce::MidiBuffer midi;
            // The input is filled into a new block each time, since processing may write its
            // output over it.
            player->processBlock (block, midi);
            player->runHandOvers();
            head.advance (blockSize, sampleRate);
        }
    }

    // Drops any fraction and checks no bounds, so the position must lie inside the clip.
    float clipAt (double position) const     { return player->clip.samples.getSample (0, (int) position); }
};

TEST_F (SamplePlayerLayering, ALayerKeepsTheFeedbackShareOfTheOldAudioAndFadesOut)
{
    loadConstantClip (4.0);
    // Read after loading, which may have changed the level of the written 0.5.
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
    // The fade stands at 1 - 500/1000 = 0.5 and scales only the input; the old audio is expected
    // whole, without the feedback share.
    EXPECT_NEAR (clipAt (stopped + 499), input * 0.5f + old, 1.0e-4f);   // 500 samples into the fade-out
    EXPECT_EQ (player->getStackFade(), 0.0f);
    EXPECT_NEAR (clipAt (stopped + 1200), old, 1.0e-6f);                  // the fade has ended
}

TEST_F (SamplePlayerLayering, ALayerAtTempoRatioTwoWritesTwiceTheBlock)
{
    loadConstantClip (4.0);
    player->addTriggerEvent (SamplePlayer::launchIndex, 1.0f, 0);
    run (2);
    player->setValueOf (SamplePlayer::tempoRatioIndex, 2.0f);
    player->setStacking (true);

    const auto start = (double) player->shifter.recordWritePosition;
    runWithInput (1);
    // One block of 512 samples at ratio 2 moves the write position by 1024.
    EXPECT_DOUBLE_EQ ((double) player->shifter.recordWritePosition, start + 2 * blockSize);

    // Refused while nothing is loaded.
    player->setStacking (false);
    player->stopAndReset();
    player->setStacking (true);
    EXPECT_FALSE (player->stacking.load());
}
