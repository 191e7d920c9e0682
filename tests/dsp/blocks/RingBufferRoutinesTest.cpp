/*
 * Checks the routines that move blocks into and out of a ring buffer with a gain ramp, and a delay
 * read whose position moves by a given increment per sample. Buffers are filled with a marker or
 * with values unique to their position, so a test sees both what was written and what was left
 * alone. The cases centre on the seam between the ring's last and first sample.
 */
#include "dsp/blocks/RingBufferRoutines.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
    constexpr int ringLength = 100;
    // Marks samples no routine has written. It works because none of the expected results here is
    // negative.
    constexpr float untouched = -1.0f;
    constexpr float tolerance = 1.0e-6f;

    juce::AudioBuffer<float> filled (int numChannels, int numSamples, const std::function<float (int channel, int index)>& value)
    {
        juce::AudioBuffer<float> buffer (numChannels, numSamples);

        for (int channel = 0; channel < numChannels; ++channel)
            for (int i = 0; i < numSamples; ++i)
                buffer.setSample (channel, i, value (channel, i));

        return buffer;
    }

    juce::AudioBuffer<float> constant (int numChannels, int numSamples, float value)
    {
        return filled (numChannels, numSamples, [value] (int, int) { return value; });
    }

    /** A ring whose sample i of channel c is 1000 c + i², so every position and channel differs. */
    juce::AudioBuffer<float> numberedRing()
    {
        // Squares make the spacing uneven, so reading the wrong neighbour changes an interpolated
        // value. The largest value, 10801, is still exact as a float.
        return filled (2, ringLength, [] (int channel, int i) { return (float) (1000 * channel + i * i); });
    }
}

TEST (RingTransfers, WriteAcrossTheSeamRampsContinuously)
{
    auto ring = constant (2, ringLength, untouched);
    writeBlockToRing (ring, 90, constant (2, 20, 1.0f), 0.0f, 1.0f);

    for (int channel = 0; channel < 2; ++channel)
    {
        for (int i = 0; i < 10; ++i)
        {
            // The ramp rises by 1/20 per sample over the whole block. The first segment ends at
            // 0.45 and the second must go on from 0.5 at position 0; the end gain of 1 itself is
            // not reached, as the last sample gets 0.95.
            EXPECT_NEAR (ring.getSample (channel, 90 + i), 0.05f * (float) i, tolerance) << i;
            EXPECT_NEAR (ring.getSample (channel, i), 0.5f + 0.05f * (float) i, tolerance) << i;
        }

        for (int i = 10; i < 90; ++i)
            EXPECT_EQ (ring.getSample (channel, i), untouched) << i;
    }
}

TEST (RingTransfers, BlockEndingAtTheRingEndIsOneSegment)
{
    // 80 + 20 is exactly the ring length, so nothing may spill over to position 0.
    auto ring = constant (1, ringLength, untouched);
    writeBlockToRing (ring, 80, constant (1, 20, 1.0f), 0.0f, 1.0f);

    for (int i = 0; i < 20; ++i)
        EXPECT_NEAR (ring.getSample (0, 80 + i), 0.05f * (float) i, tolerance) << i;

    for (int i = 0; i < 80; ++i)
        EXPECT_EQ (ring.getSample (0, i), untouched) << i;
}

TEST (RingTransfers, StartOutsideTheRingDoesNothing)
{
    // The ring length itself is already outside. Such positions are ignored, not wrapped, in all
    // four routines.
    for (const auto position : { ringLength, ringLength + 5, -1 })
    {
        auto ring = constant (1, ringLength, untouched);
        auto block = constant (1, 20, 1.0f);

        writeBlockToRing (ring, position, block, 1.0f, 1.0f);
        addBlockToRing (ring, position, block, 1.0f, 1.0f);
        addRingToBlock (block, ring, position, 1.0f, 1.0f);
        copyRingToBlock (block, ring, position, 1.0f, 1.0f);

        for (int i = 0; i < ringLength; ++i)
            ASSERT_EQ (ring.getSample (0, i), untouched) << position;

        for (int i = 0; i < 20; ++i)
            ASSERT_EQ (block.getSample (0, i), 1.0f) << position;
    }
}

TEST (RingTransfers, AddingKeepsTheRingContent)
{
    auto ring = constant (2, ringLength, 2.0f);
    addBlockToRing (ring, 95, constant (2, 10, 1.0f), 1.0f, 1.0f);

    // The ten samples land on positions 95 to 99 and 0 to 4.
    for (int i = 0; i < ringLength; ++i)
        EXPECT_EQ (ring.getSample (1, i), (i >= 95 || i < 5) ? 3.0f : 2.0f) << i;
}

TEST (RingTransfers, ReadingWrapsAndCopiesOrAdds)
{
    const auto ring = numberedRing();
    const auto expected = [] (int channel, int i) { const auto p = (95 + i) % ringLength; return (float) (1000 * channel + p * p); };

    // Both targets start at 1, so a copy that added, or an add that overwrote, would be off by
    // one.
    auto copied = constant (2, 10, 1.0f);
    copyRingToBlock (copied, ring, 95, 1.0f, 1.0f);

    auto added = constant (2, 10, 1.0f);
    addRingToBlock (added, ring, 95, 1.0f, 1.0f);

    for (int channel = 0; channel < 2; ++channel)
    {
        for (int i = 0; i < 10; ++i)
        {
            EXPECT_EQ (copied.getSample (channel, i), expected (channel, i)) << i;
            EXPECT_EQ (added.getSample (channel, i), expected (channel, i) + 1.0f) << i;
        }
    }
}

TEST (RingTransfers, ConstantZeroGainClearsOnCopyAndAddsNothing)
{
    auto ring = constant (1, ringLength, 2.0f);
    addBlockToRing (ring, 10, constant (1, 10, 1.0f), 0.0f, 0.0f);
    EXPECT_EQ (ring.getSample (0, 15), 2.0f);

    // With a gain of 0, writing still replaces positions 10 to 19 with zeros, whereas adding left
    // them at 2. Positions 9 and 20 check the edges.
    writeBlockToRing (ring, 10, constant (1, 10, 1.0f), 0.0f, 0.0f);
    EXPECT_EQ (ring.getSample (0, 9), 2.0f);
    EXPECT_EQ (ring.getSample (0, 10), 0.0f);
    EXPECT_EQ (ring.getSample (0, 19), 0.0f);
    EXPECT_EQ (ring.getSample (0, 20), 2.0f);
}

TEST (RingTransfers, OnlyChannelsBothBuffersHaveTakePart)
{
    auto ring = constant (2, ringLength, untouched);
    // The block has one channel and the ring two, so the ring's second channel has no source and
    // keeps its marker.
    writeBlockToRing (ring, 0, constant (1, 10, 1.0f), 1.0f, 1.0f);

    EXPECT_EQ (ring.getSample (0, 5), 1.0f);
    EXPECT_EQ (ring.getSample (1, 5), untouched);
}

TEST (RingTransfers, BlockLongerThanTheRingIsCappedToTheRing)
{
    constexpr int shortRing = 10;
    auto ring = constant (1, shortRing, untouched);
    const auto block = filled (1, 25, [] (int, int i) { return (float) i; });

    writeBlockToRing (ring, 5, block, 1.0f, 1.0f);

    // The first ring-length samples of the block fill the ring once, from position 5 on.
    for (int i = 0; i < shortRing; ++i)
        EXPECT_EQ (ring.getSample (0, (5 + i) % shortRing), (float) i) << i;

    auto out = constant (1, 25, untouched);
    // Reading is capped in the same way: ten samples arrive, and the other fifteen of the output
    // are not cleared.
    copyRingToBlock (out, ring, 5, 1.0f, 1.0f);

    for (int i = 0; i < shortRing; ++i)
        EXPECT_EQ (out.getSample (0, i), (float) i) << i;

    for (int i = shortRing; i < 25; ++i)
        EXPECT_EQ (out.getSample (0, i), untouched) << i;
}

namespace
{
    // Reads both channels with one constant increment per sample but separate start positions. The
    // output begins as markers, so a read that stops early shows.
    juce::AudioBuffer<float> readDelay (const juce::AudioBuffer<float>& ring, double start0, double start1, float increment, int numSamples)
    {
        auto out = constant (2, numSamples, untouched);
        const auto increments = constant (2, numSamples, increment);
        const double starts[] = { start0, start1 };
        readModulatedDelay (ring, out, increments, starts, numSamples);
        return out;
    }

    // Expected value at a position of numberedRing. It does not wrap, so the caller passes an
    // index already inside the ring.
    float ringAt (int channel, int i)   { return (float) (1000 * channel + i * i); }
}

TEST (ModulatedDelay, IntegerStartAndUnitStepCopiesTheRing)
{
    const auto out = readDelay (numberedRing(), 95.0, 3.0, 1.0f, 10);

    for (int i = 0; i < 10; ++i)
    {
        EXPECT_EQ (out.getSample (0, i), ringAt (0, (95 + i) % ringLength)) << i;
        EXPECT_EQ (out.getSample (1, i), ringAt (1, 3 + i)) << i;
    }
}

TEST (ModulatedDelay, FractionInterpolatesTowardsTheDirectionOfTravel)
{
    const auto ring = numberedRing();

    const auto forward = readDelay (ring, 2.25, 2.25, 1.0f, 1);
    // Forward from 2.25, sample 2 is blended with sample 3: 0.75 * 4 + 0.25 * 9 = 5.25.
    EXPECT_FLOAT_EQ (forward.getSample (0, 0), 0.75f * ringAt (0, 2) + 0.25f * ringAt (0, 3));
    EXPECT_FLOAT_EQ (forward.getSample (1, 0), 0.75f * ringAt (1, 2) + 0.25f * ringAt (1, 3));

    const auto backward = readDelay (ring, 2.25, 2.25, -1.0f, 1);
    // Backward, the partner is sample 1 and the weights swap: 0.25 * 4 + 0.75 * 1 = 1.75.
    EXPECT_FLOAT_EQ (backward.getSample (0, 0), 0.25f * ringAt (0, 2) + 0.75f * ringAt (0, 1));
}

TEST (ModulatedDelay, BackwardReadAcrossZeroStaysBetweenNeighbours)
{
    const auto out = readDelay (numberedRing(), 0.5, 0.5, -1.0f, 2);

    // The neighbour behind position 0 is position 99, giving 4900.5. The next position, -0.5,
    // wraps to 99.5 and blends 99 with 98.
    EXPECT_FLOAT_EQ (out.getSample (0, 0), 0.5f * ringAt (0, 0) + 0.5f * ringAt (0, 99));
    EXPECT_FLOAT_EQ (out.getSample (0, 1), 0.5f * ringAt (0, 99) + 0.5f * ringAt (0, 98));
}

TEST (ModulatedDelay, PositionBeyondOneWrapEndsTheRead)
{
    // Position 201 is still outside after taking off one ring length. Channel 1 starts at a valid
    // 1.0 but stays unwritten too, so one such position ends the read for both channels.
    const auto out = readDelay (numberedRing(), 2.0 * ringLength + 1.0, 1.0, 1.0f, 4);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ (out.getSample (channel, i), untouched) << channel << " " << i;
}
