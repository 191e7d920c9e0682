/*
 * Checks what renderBlock leaves in the output buffer and what reaches the display queue. The
 * fixture holds the wave at a constant +1, so each output sample equals the channel's gain, and
 * pan, polarity and volume ramps can be read straight from the buffer. Gains carry over from one
 * block to the next, so a test that wants steady values renders twice. The plain tests after it
 * build their own oscillators to cover unusual block sizes, advance and the display feed.
 */
#include "LfoTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace LfoTestSupport;

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 256;

    /** A square so slow that every block holds +1: the output is the gain itself. */
    struct ConstantOscillator : public ::testing::Test
    {
        ConstantOscillator()
        {
            // At 0.01 Hz half a cycle lasts 50 s, or 2.4 million samples, while the longest test
            // on this fixture renders ten blocks of 256. The phase therefore never gets near the
            // square's fall at π.
            configure (lfo, LfoShape::Square, LfoStepMode::Raw, 0.01, sampleRate);
        }

        /** Renders one block into a cleared buffer. */
        const juce::AudioBuffer<float>& render (int n = blockSize)
        {
            // Clearing first makes the checks for silence speak about this block alone, not about
            // samples left from the one before.
            out.clear();
            lfo.renderBlock (out, n);
            // The same buffer is returned each time, so a reference kept from an earlier call
            // shows the newest block. Check a block before rendering the next.
            return out;
        }

        LFO_Generator lfo;
        juce::AudioBuffer<float> out { 2, blockSize };
    };
}

TEST_F (ConstantOscillator, PanLawAndPolarityOfTheSteadyOutput)
{
    struct Case { float pan; bool stereo; float left, right; };

    // The expected gains fit -3 * (1 - p) / p decibels for the right side, with p the pan, and the
    // mirror image for the left. At 0.99 the right gets -0.0303 dB, a gain of 0.99652, and the
    // left -297 dB, which counts as silence.
    const Case cases[] = {
        { 0.5f,  false, 0.7079458f, 0.7079458f },   // -3 dB on each side at the centre
        { 0.99f, false, 0.0f,       0.99652f },     // channel 0 below -100 dB
        { 0.01f, false, 0.99652f,   0.0f },
        { 0.5f,  true,  0.7079458f, -0.7079458f },  // channel 1 inverted
        { 2.0f,  false, 0.0f,       0.99652f },     // kept within 0.01 .. 0.99
    };

    for (const auto& c : cases)
    {
        lfo.pan = c.pan;
        lfo.stereo = c.stereo;
        render();                       // ramps to the new gains
        const auto& block = render();   // steady

        // A stride of 51 visits samples 0, 51, ... 255, so both ends of the block are checked.
        for (int i = 0; i < blockSize; i += 51)
        {
            EXPECT_NEAR (block.getSample (0, i), c.left, 2.0e-5f) << "pan " << c.pan;
            EXPECT_NEAR (block.getSample (1, i), c.right, 2.0e-5f) << "pan " << c.pan;
        }

        // The tolerance above would let a faint residue pass; a muted side has to be exactly zero.
        if (c.left == 0.0f)
            EXPECT_EQ (block.getSample (0, 10), 0.0f);
    }
}

TEST_F (ConstantOscillator, FirstBlockRampsUpFromSilence)
{
    const auto& block = render();

    EXPECT_EQ (block.getSample (0, 0), 0.0f);
    // The gain climbs by 1/256 of its target per sample: sample 128 has half of it, and the last
    // sample 255/256, just short of the target.
    EXPECT_NEAR (block.getSample (0, blockSize / 2), 0.7079458f * 0.5f, 1.0e-5f);
    EXPECT_LT (block.getSample (0, blockSize - 1), 0.7079458f);
}

TEST_F (ConstantOscillator, VolumeDroppingToZeroRampsOnceThenSkips)
{
    render();
    render();
    lfo.volume = 0.0f;

    const auto& fading = render();
    EXPECT_NEAR (fading.getSample (0, 0), 0.7079458f, 1.0e-5f);
    // The fade reaches zero only after the block's end, so its last sample still has 1/256 of the
    // old gain.
    EXPECT_NEAR (fading.getSample (0, blockSize - 1), 0.7079458f / blockSize, 1.0e-5f);

    // Once the gains have arrived at zero the whole block is skipped, and the phase stands still
    // instead of running on silently.
    const float phaseBefore = lfo.phase;
    const auto& skipped = render();

    EXPECT_EQ (skipped.getMagnitude (0, blockSize), 0.0f);
    EXPECT_EQ (lfo.phase, phaseBefore);
}

TEST_F (ConstantOscillator, ToneAboveHalfTheSampleRateOrAtRestRendersNothing)
{
    // Increments are radians per sample, so half the sample rate is π and 4.0 lies above it.
    for (const float increment : { 4.0f, 0.0f })
    {
        lfo.toneIncrement = increment;
        lfo.effectiveIncrement = increment;
        const float phaseBefore = lfo.phase;

        EXPECT_EQ (render().getMagnitude (0, blockSize), 0.0f);
        EXPECT_EQ (lfo.phase, phaseBefore);
    }
}

TEST (LfoOutput, OddBlocksAndRatesGiveFiniteAudio)
{
    struct Case { int channels, bufferLength, n; float rate; };

    const Case cases[] = {
        { 2, 512, 0, 48000.0f },
        { 2, 512, 1, 48000.0f },
        { 2, 512, 2, 48000.0f },
        { 1, 512, 512, 48000.0f },     // mono
        { 2, 64, 512, 48000.0f },      // asks for more than the buffer holds
        { 2, 8192, 8192, 48000.0f },   // longer than prepared
        { 2, 512, 512, 0.0f },         // no sample rate
    };

    for (const auto& c : cases)
    {
        for (const auto shape : { LfoShape::Square, LfoShape::Triangle, LfoShape::SawUp })
        {
            LFO_Generator lfo;
            lfo.prepare (c.rate, 512);
            lfo.stepMode = LfoStepMode::BandLimited;
            lfo.setShape ((int) shape);
            // Set directly rather than through configure, whose division by the sample rate would
            // make the increment infinite in the zero-rate case.
            lfo.masterIncrement = 0.2f;
            lfo.toneIncrement = 0.3f;

            juce::AudioBuffer<float> out (c.channels, c.bufferLength);
            out.clear();

            // One block would not do: the gains start at zero, so with n = 1 the first block holds
            // just the silent start of the ramp.
            for (int block = 0; block < 50; ++block)
                lfo.renderBlock (out, c.n);

            for (int ch = 0; ch < c.channels; ++ch)
                for (int i = 0; i < c.bufferLength; ++i)
                    ASSERT_TRUE (std::isfinite (out.getSample (ch, i)))
                        << "block " << c.n << " rate " << c.rate << " shape " << (int) shape;

            // Checks both directions: a request for no samples leaves the buffer silent, and every
            // other case must produce sound.
            EXPECT_EQ (out.getMagnitude (0, c.bufferLength) > 0.0f, c.n > 0);
        }
    }
}

TEST (LfoOutput, AdvanceMovesThePhaseAndFeedsTheDisplay)
{
    LFO_Generator lfo;
    configure (lfo, LfoShape::SawUp, LfoStepMode::BandLimited, 1.0, sampleRate);

    const float increment = lfo.toneIncrement;
    const float start = lfo.phase;

    lfo.advance (1000);

    EXPECT_NEAR (lfo.phase, start + 1000.0f * increment, 1.0e-4f);
    // One display value per 20 samples makes 1000 / 20 = 50, with no remainder left in the
    // counter.
    EXPECT_EQ (lfo.displayQueue.getNumReady(), 50);
    EXPECT_EQ (lfo.getNumEvents(), 0);
    EXPECT_EQ (lfo.displayCounter, 0);
}

TEST (LfoOutput, DisplayGetsEveryTwentiethSample)
{
    LFO_Generator lfo;
    configure (lfo, LfoShape::SawUp, LfoStepMode::Raw, 1.0, sampleRate);

    juce::AudioBuffer<float> out (2, 200);
    lfo.renderBlock (out, 200);

    // Room for 16 while 10 are queued: read returns how many values it delivered, not how many
    // were asked for.
    std::vector<float> shown (16);
    ASSERT_EQ (lfo.displayQueue.read (shown.data(), 16), 10);

    for (int k = 0; k < 10; ++k)
        EXPECT_EQ (shown[(size_t) k], lfo.getBlockBuffer()[(size_t) (20 * k)]);
}
