/*
 * Calls BPMShifter::renderVarispeedBlock directly, without triggers, parameters or a transport.
 * The source holds values that reveal their channel and index. A render copies the needed span of
 * it into scratchBuffer, applies the gain ramp there and interpolates the output from that copy.
 * The tests therefore check the copy and the output separately, then the blocks that must render
 * nothing, and last that rendering allocates nothing.
 */
#include "sampler/streaming/BPMShifter.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    constexpr int sourceLength = 64;

    /** Sample i of channel c is 0.01 i + c: every source index shows in the output. */
    float sourceValue (int channel, double position)
    {
        // Outside the source the expected value is silence, so spans that cross an edge need no
        // special case in the tests.
        return position < 0.0 || position > sourceLength - 1 ? 0.0f : (float) (0.01 * position + channel);
    }

    /** What a linear read at a position between two source samples gives. */
    float readValue (int channel, double position)
    {
        // Rounds down for negative positions too: -2.5 lies between samples -3 and -2, with t =
        // 0.5.
        const auto below = std::floor (position);
        const auto t = (float) (position - below);
        // At 63.5 the neighbours are the last sample, 0.63 in channel 0, and silence, which gives
        // 0.315.
        return sourceValue (channel, below) + (sourceValue (channel, below + 1.0) - sourceValue (channel, below)) * t;
    }
}

class ShifterRender : public testing::Test
{
protected:
    void SetUp() override
    {
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < sourceLength; ++i)
                source.setSample (channel, i, sourceValue (channel, i));

        shifter.prepareShifter (48000.0, 512);
        shifter.sourceBuffer = &source;
        shifter.gainRamp.setCurrentAndTargetValue (1.0f);
        output.clear();
    }

    // The output has room for 8 samples, so pass at most 8 speeds. It is not cleared here; tests
    // that need silence first clear it themselves.
    void render (float position, std::vector<float> speeds)
    {
        shifter.readPosition = position;
        shifter.renderVarispeedBlock (speeds.data(), (int) speeds.size(), output);
    }

    juce::AudioBuffer<float> source { 2, sourceLength };
    juce::AudioBuffer<float> output { 2, 8 };
    BPMShifter shifter;
};

TEST_F (ShifterRender, CopiesTheSpanTheBlockReadsAndReadsItFromThePlayPosition)
{
    struct Case
    {
        const char* name;
        float position, speed;
        // The span runs from the sample below the lowest position to the one above the highest,
        // counting the position after the last step. Forwards from 10.25, four steps end at 14.25,
        // so samples 10 to 15 are copied. Backwards they end at 6.25, so it is 6 to 11.
        int expectedSpan, expectedFirst;
    };

    const Case cases[] = {
        { "forwards",           10.25f,  1.0f, 6, 10 },
        { "backwards",          10.25f, -1.0f, 6, 6 },
        { "across the start",   -2.5f,   1.0f, 6, -3 },
        { "across the end",     61.5f,   1.0f, 6, 61 },
    };

    for (const auto& c : cases)
    {
        output.clear();
        shifter.scratchBuffer.setSize (2, 16, false, false, true);
        shifter.scratchBuffer.applyGain (0.0f);
        // The value 9 does not occur in the source, so a scratch sample the render fails to write,
        // such as one before the source's start, stands out.
        for (int channel = 0; channel < 2; ++channel)
            juce::FloatVectorOperations::fill (shifter.scratchBuffer.getWritePointer (channel), 9.0f, 16);   // stale audio

        render (c.position, std::vector<float> (4, c.speed));

        // Stops the test here on a wrong size, since the loops below index the buffer by the
        // expected span.
        ASSERT_EQ (shifter.scratchBuffer.getNumSamples(), c.expectedSpan) << c.name;

        for (int channel = 0; channel < 2; ++channel)
        {
            for (int j = 0; j < c.expectedSpan; ++j)
                EXPECT_FLOAT_EQ (shifter.scratchBuffer.getSample (channel, j), sourceValue (channel, c.expectedFirst + j))
                    << c.name << ", scratch " << j;

            // Output 0 is read at the play position itself; a speed takes effect from the sample
            // after it.
            for (int i = 0; i < 4; ++i)
                EXPECT_NEAR (output.getSample (channel, i), readValue (channel, c.position + c.speed * (float) i), 1.0e-5f)
                    << c.name << ", output " << i;
        }
    }
}

TEST_F (ShifterRender, AppliesTheGainRampPerCopiedSample)
{
    shifter.gainRamp.setCurrentAndTargetValue (0.5f);
    render (10.0f, { 1.0f, 1.0f });

    for (int j = 0; j < shifter.scratchBuffer.getNumSamples(); ++j)
        EXPECT_FLOAT_EQ (shifter.scratchBuffer.getSample (1, j), 0.5f * sourceValue (1, 10 + j));

    // A running ramp of 100 steps from 0 to 1 advances by the 6 copied samples.
    shifter.gainRamp.reset (100);
    // reset() also moves the ramp to its target, so the start value has to be set after it.
    shifter.gainRamp.setCurrentAndTargetValue (0.0f);
    shifter.gainRamp.setTargetValue (1.0f);
    render (10.25f, { 1.0f, 1.0f, 1.0f, 1.0f });

    // Four output samples copied six source samples, and the ramp counts the latter: 6 / 100.
    EXPECT_FLOAT_EQ (shifter.gainRamp.getCurrentValue(), 0.06f);

    // The first copied sample gets gain 0 and sample j gets j / 100. Channel 1 is checked because
    // its values lie above 1, where a wrong gain shows clearly.
    for (int j = 0; j < 6; ++j)
        EXPECT_NEAR (shifter.scratchBuffer.getSample (1, j), 0.01f * (float) j * sourceValue (1, 10 + j), 1.0e-6f) << j;
}

TEST_F (ShifterRender, BlocksThatDoNotMoveOrLieOutsideTheSourceRenderNothing)
{
    struct Case
    {
        const char* name;
        float position;
        std::vector<float> speeds;
    };

    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto inf = std::numeric_limits<float>::infinity();

    // With the non-finite and the huge speeds the first read, at 10, would still lie inside the
    // source. The block as a whole is dropped all the same, because its end cannot be expressed as
    // a sample index.
    const Case cases[] = {
        { "standing still",         10.0f,  { 0.0f, 0.0f, 0.0f } },
        { "wholly before",         -20.0f,  { 1.0f, 1.0f, 1.0f } },
        { "wholly after",          100.0f,  { 1.0f, 1.0f, 1.0f } },
        { "non-finite speeds",      10.0f,  { nan, inf, -inf } },
        { "huge speeds",            10.0f,  { 1.0e30f, 1.0e30f } },
        { "non-finite position",    nan,    { 0.0f, 0.0f } },
        { "no speeds",              10.0f,  {} },
    };

    for (const auto& c : cases)
    {
        output.clear();
        const auto rampBefore = shifter.gainRamp.getCurrentValue();
        render (c.position, c.speeds);

        EXPECT_EQ (output.getMagnitude (0, output.getNumSamples()), 0.0f) << c.name;
        // A block that copies nothing must not use up any of a fade either.
        EXPECT_EQ (shifter.gainRamp.getCurrentValue(), rampBefore) << c.name;
    }

    shifter.sourceBuffer = nullptr;
    render (10.0f, { 1.0f });
    EXPECT_EQ (output.getMagnitude (0, output.getNumSamples()), 0.0f);
}

TEST (ShifterRenderAllocation, BlocksUpToTheReservedSpeedAllocateNothing)
{
    constexpr int blockSize = 512;

    juce::AudioBuffer<float> source (2, 48000);
    source.clear();
    juce::AudioBuffer<float> output (2, blockSize);

    BPMShifter shifter;
    shifter.prepareShifter (48000.0, blockSize);
    shifter.sourceBuffer = &source;
    // Far enough in for a block at speed -1 to stay inside the source.
    shifter.readPosition = 1000.0f;

    std::vector<std::vector<float>> blocks;

    for (auto speed : { 0.5f, 1.0f, 2.0f, -1.0f, (float) BPMShifter::reservedSpeed })
        blocks.emplace_back ((size_t) blockSize, speed);

    blocks.emplace_back();

    for (int i = 0; i < blockSize; ++i)
        blocks.back().push_back (0.5f + 1.5f * (float) i / blockSize);

    // Starts counting after the speeds and buffers exist, so that only the renders are measured.
    AllocationCounter counter;

    for (const auto& speeds : blocks)
        shifter.renderVarispeedBlock (speeds.data(), blockSize, output);

    EXPECT_EQ (counter.getCount(), 0u);
}
