/*
 * Checks a ring buffer that stores fading tails of a source and mixes them into later blocks.
 * writeFadeTail renders a tail into the ring from the current write offset, and mixTail adds the
 * next stretch to a block, clears it and moves the offset on. The tests look at the ring directly
 * and compare it with a linear fade computed by hand.
 */
#include "dsp/blocks/FadeTailBuffer.h"

#include <gtest/gtest.h>

namespace
{
    constexpr int tailLength = 100;
    // 10 tails of 100 samples, so 1000 positions.
    constexpr int ringLength = FadeTailBuffer::tailsPerRing * tailLength;
    constexpr float tolerance = 1.0e-5f;

    /** A stereo source whose left channel is value (i) and right channel twice that. */
    juce::AudioBuffer<float> source (int numSamples, float (*value) (int))
    {
        juce::AudioBuffer<float> buffer (2, numSamples);

        for (int i = 0; i < numSamples; ++i)
        {
            buffer.setSample (0, i, value (i));
            buffer.setSample (1, i, 2.0f * value (i));
        }

        return buffer;
    }

    float one (int)             { return 1.0f; }
    float index (int i)         { return (float) i; }

    class FadeTailBufferTest : public ::testing::Test
    {
    protected:
        void SetUp() override   { tail.prepare (tailLength); }

        bool ringIsSilent() const
        {
            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < ringLength; ++i)
                    if (tail.getSamples().getSample (channel, i) != 0.0f)
                        return false;

            return true;
        }

        // Takes an absolute ring position, not one relative to the write offset, and wraps it.
        float ring (int channel, int i) const   { return tail.getSamples().getSample (channel, i % ringLength); }

        FadeTailBuffer tail;
    };
}

TEST_F (FadeTailBufferTest, PreparingSizesTheRingToTenTails)
{
    FadeTailBuffer fresh;
    EXPECT_EQ (fresh.getTailLength(), FadeTailBuffer::defaultTailLength);
    EXPECT_EQ (fresh.getSamples().getNumSamples(), 10 * FadeTailBuffer::defaultTailLength);

    EXPECT_EQ (tail.getTailLength(), tailLength);
    EXPECT_EQ (tail.getSamples().getNumChannels(), 2);
    EXPECT_EQ (tail.getSamples().getNumSamples(), ringLength);
    EXPECT_EQ (tail.getWriteOffset(), 0);
    EXPECT_TRUE (ringIsSilent());
}

TEST_F (FadeTailBufferTest, StartOutsideTheSourceWritesNothing)
{
    const auto audio = source (1000, one);

    // A start of exactly 0 counts as outside, and so does 1000, the first position past the end.
    for (const auto start : { 0.0, -5.0, 1000.0, 2000.0 })
    {
        tail.writeFadeTail (start, audio, 1.0f, 1.0f);
        EXPECT_TRUE (ringIsSilent()) << start;
    }
}

TEST_F (FadeTailBufferTest, TailFadesFromItsGainToZero)
{
    tail.writeFadeTail (10.0, source (1000, one), 0.5f, 1.0f);

    for (int i = 0; i < tailLength; ++i)
    {
        // The gain falls linearly: 0.5 at the first sample, 0.25 at sample 50, 0.005 at sample 99.
        const auto fade = 0.5f * (1.0f - (float) i / (float) tailLength);
        EXPECT_NEAR (ring (0, i), fade, tolerance) << i;
        EXPECT_NEAR (ring (1, i), 2.0f * fade, tolerance) << i;
    }

    EXPECT_EQ (ring (0, tailLength), 0.0f);
}

TEST_F (FadeTailBufferTest, TailNearTheSourceEndIsShortenedAndStillFadesToZero)
{
    constexpr int sourceLength = 1000;
    constexpr int start = 950;
    constexpr int remaining = sourceLength - start;

    tail.writeFadeTail (start, source (sourceLength, one), 1.0f, 1.0f);

    // The fade runs over the 50 remaining samples; the last few, with no sample beyond them to
    // interpolate with, are left out.
    constexpr int lastReadable = sourceLength - 3 - start - 1;

    for (int i = 0; i < remaining; ++i)
    {
        // lastReadable is 1000 - 3 - 950 - 1 = 46. The fade has come down to 1 - 46/50 = 0.08
        // there, so leaving out samples 47 to 49 makes only a small step to zero.
        const auto expected = i <= lastReadable ? 1.0f - (float) i / (float) remaining : 0.0f;
        EXPECT_NEAR (ring (0, i), expected, tolerance) << i;
    }

    EXPECT_LT (ring (0, lastReadable), 0.1f);

    for (int i = remaining; i < tailLength; ++i)
        EXPECT_EQ (ring (0, i), 0.0f) << i;
}

TEST_F (FadeTailBufferTest, FasterPlayerReadsEverySecondSampleInterpolated)
{
    tail.writeFadeTail (10.5, source (1000, index), 1.0f, 2.0f);

    for (int i = 0; i < tailLength; ++i)
    {
        const auto fade = 1.0f - (float) i / (float) tailLength;
        // The position advances before the first read, so a start of 10.5 at speed 2 begins at
        // 12.5. Sample 1 is 14.5 * 0.99 = 14.355. The values reach about 56, hence the wider
        // tolerance.
        EXPECT_NEAR (ring (0, i), (12.5f + 2.0f * (float) i) * fade, 1.0e-3f) << i;
    }
}

TEST_F (FadeTailBufferTest, MixingAddsClearsAndMovesOnAcrossTheRingEnd)
{
    const auto audio = source (1000, one);

    // Move the offset close to the ring's end, then write a tail that wraps.
    juce::AudioBuffer<float> block (2, ringLength - 30);
    block.clear();
    tail.mixTail (block);
    ASSERT_EQ (tail.getWriteOffset(), ringLength - 30);

    // Written from offset 970, the tail fills positions 970 to 999 and goes on at 0 to 69.
    tail.writeFadeTail (10.0, audio, 1.0f, 1.0f);

    juce::AudioBuffer<float> out (2, 64);
    out.clear();
    // A non-zero sample in the output shows that mixing adds: 1 plus the tail's first sample gives
    // 2.
    out.setSample (0, 0, 1.0f);
    tail.mixTail (out);

    EXPECT_NEAR (out.getSample (0, 0), 2.0f, tolerance);

    for (int i = 1; i < 64; ++i)
    {
        const auto fade = 1.0f - (float) i / (float) tailLength;
        EXPECT_NEAR (out.getSample (0, i), fade, tolerance) << i;
        EXPECT_NEAR (out.getSample (1, i), 2.0f * fade, tolerance) << i;
    }

    // 970 + 64 = 1034, which wraps to 34.
    EXPECT_EQ (tail.getWriteOffset(), 34);

    // What was mixed is gone; the rest of the tail waits at the new offset.
    EXPECT_EQ (ring (0, ringLength - 30), 0.0f);
    // Position 33 is the last one mixed and cleared. Position 34 still holds sample 64 of the
    // tail, at a gain of 0.36.
    EXPECT_EQ (ring (0, 33), 0.0f);
    EXPECT_NEAR (ring (0, 34), 1.0f - 64.0f / (float) tailLength, tolerance);
}
