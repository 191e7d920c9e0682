/*
 * Pins down how a list of step events is mixed into audio blocks, handed between buffers and
 * measured again on a changed signal. An event's startOffset counts the samples since the event,
 * so a negative one lies ahead in the block, and mixing a block adds its length. Mixing adds
 * corrections read from a shared table and drops an event once its table is used up. Most tests
 * use a unit step, so that a corrected sample equals the table entry itself. A list has a fixed
 * capacity, which lets events be added and moved without allocating.
 */
#include "dsp/oscillators/MinBlepBuffer.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    /** Samples mixed, one at a time, until a unit step event made at the given scale is removed. */
    int correctionLength (float stepScale)
    {
        MinBlepBuffer buffer;
        buffer.setStepScale (stepScale);
        buffer.addEvent ({ 0.0f, 0.0f, 1.0f, 0.0f });

        int samples = 0;
        float sample = 0.0f;

        // One sample per call makes the count exact to a sample. The limit ends the loop should an
        // event never be removed, and it must stay above the slowest case of about 20125 samples.
        while (buffer.getNumEvents() > 0 && samples < 100000)
        {
            buffer.mixEvents (&sample, 1);
            ++samples;
        }

        return samples;
    }

    BlepEvent unitStepAt (float startOffset)    { return { startOffset, 0.0f, 1.0f, 0.0f }; }
}

TEST (MinBlepBuffer, CorrectionLastsTheTableLengthOverItsStep)
{
    // At scale 0.5 the table advances 4 entries per sample, so 161 / 4 = 40.25 gives 40; at 0.001
    // it is 161 / 0.008 = 20125. The tolerance of 1 covers rounding at the table's end.
    struct Case { float scale; int samples; };

    // 161 table entries at 8 × scale entries per sample.
    for (const auto c : { Case { 0.5f, 40 }, Case { 1.0f, 20 }, Case { 0.001f, 20125 } })
        EXPECT_NEAR (correctionLength (c.scale), c.samples, 1) << "scale " << c.scale;
}

TEST (MinBlepBuffer, StepScaleIsKeptWithinItsRange)
{
    struct Case { float requested, expected; };

    MinBlepBuffer buffer;

    // Zero and negative requests become 0.001. A scale of zero would never advance through the
    // table, so its events would never end.
    for (const auto c : { Case { 0.0f, 0.001f }, Case { 3.0f, 1.0f }, Case { 0.25f, 0.25f }, Case { -1.0f, 0.001f } })
    {
        buffer.setStepScale (c.requested);
        EXPECT_EQ (buffer.stepScale, c.expected) << "requested " << c.requested;
    }
}

TEST (MinBlepBuffer, EventAheadOfTheBlockStartsWhereItLies)
{
    MinBlepBuffer buffer;
    buffer.setStepScale (0.5f);
    // -5.25 puts the step a quarter of the way from sample 5 to sample 6.
    buffer.addEvent (unitStepAt (-5.25f));

    std::vector<float> block (16, 0.0f);
    buffer.mixEvents (block.data(), (int) block.size());

    for (int f = 0; f <= 5; ++f)
        EXPECT_EQ (block[(size_t) f], 0.0f) << "sample " << f;

    // Sample 6 lies 0.75 samples after the event: table entry 0.75 × 4 = 3.
    EXPECT_FLOAT_EQ (block[6], MinBlepBuffer::getStepTable()[3]);

    // Sample 15 lies 9.75 samples after the step, at entry 39 of 161, so the correction is still
    // running and the event stays listed.
    for (int f = 7; f < 16; ++f)
        EXPECT_NE (block[(size_t) f], 0.0f) << "sample " << f;

    ASSERT_EQ (buffer.getNumEvents(), 1);
    EXPECT_FLOAT_EQ (buffer.getEvent (0).startOffset, 16.0f - 5.25f);
}

TEST (MinBlepBuffer, TakenEventsMoveIntoAnotherBufferWithoutAllocating)
{
    MinBlepBuffer source, destination;
    // The transfer list reserves its storage before counting starts, with room for all the events
    // a default buffer can hold.
    BlepEventList transfer (MinBlepBuffer::defaultEventCapacity);

    for (int i = 0; i < 5; ++i)
        source.addEvent (unitStepAt (-(float) i));

    {
        const AllocationCounter counter;

        source.takeEvents (transfer);
        EXPECT_EQ (source.getNumEvents(), 0);
        EXPECT_EQ (transfer.size(), 5);

        destination.appendEvents (transfer);
        EXPECT_TRUE (transfer.isEmpty());

        // The source kept its storage: refilling it allocates nothing either.
        for (int i = 0; i < MinBlepBuffer::defaultEventCapacity; ++i)
            source.addEvent (unitStepAt (0.0f));

        EXPECT_EQ (counter.getCount(), 0u);
    }

    ASSERT_EQ (destination.getNumEvents(), 5);

    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (destination.getEvent (i).startOffset, -(float) i);
}

TEST (MinBlepBuffer, FullListDropsNewEvents)
{
    MinBlepBuffer buffer (4);
    BlepEventList small (2);

    // Six events compete for four places. The first four stay in order, so index 3 holds -3.
    for (int i = 0; i < 6; ++i)
        buffer.addEvent (unitStepAt (-(float) i));

    ASSERT_EQ (buffer.getNumEvents(), 4);
    EXPECT_EQ (buffer.getEvent (3).startOffset, -3.0f);

    // Only two of the four events fit; the other two are lost, since taking empties the buffer in
    // any case.
    buffer.takeEvents (small);
    EXPECT_EQ (small.size(), 2);
    EXPECT_EQ (buffer.getNumEvents(), 0);
}

TEST (MinBlepBuffer, RemovingOutsideTheListAndClearingAreSafe)
{
    MinBlepBuffer buffer;
    buffer.addEvent (unitStepAt (0.0f));

    buffer.removeEvent (-1);
    buffer.removeEvent (1);
    EXPECT_EQ (buffer.getNumEvents(), 1);
    // An index past the end yields an event of height zero.
    EXPECT_EQ (buffer.getEvent (5).stepHeight, 0.0f);

    float block[3] = { 1.0f, 2.0f, 4.0f };
    buffer.mixEventsWithTail (block, 3);
    // The tail has to be non-zero here, or the zeros after clearing would prove nothing.
    EXPECT_NE (buffer.getTailValue(), 0.0f);

    buffer.clearEvents();
    EXPECT_EQ (buffer.getNumEvents(), 0);
    EXPECT_EQ (buffer.getTailValue(), 0.0f);
    EXPECT_EQ (buffer.getTailSlope(), 0.0f);
}

//==============================================================================
TEST (MinBlepBuffer, TailOfShortBlocksUsesTheSamplesThereAre)
{
    struct Case { std::vector<float> block; float startOffset; float value, slope; };

    // An offset of -100 puts the step far past the block, so nothing is added and the tail is read
    // from the samples as written here.
    const Case cases[] = {
        { { 1.0f, 2.0f, 4.0f, 7.0f }, -100.0f, 7.0f, 3.0f },   // slope of the last two samples
        { { 1.0f, 2.0f, 4.0f, 9.0f }, -3.5f,   9.0f, 2.0f },   // step in the last sample: one pair earlier
        { { 1.0f, 3.0f },             -100.0f, 3.0f, 2.0f },
        { { 1.0f, 3.0f },             -1.5f,   3.0f, 0.0f },   // step in the last of two: no clean pair
        { { 5.0f },                   -100.0f, 5.0f, 0.0f },
    };

    for (const auto& c : cases)
    {
        MinBlepBuffer buffer;
        buffer.addEvent (unitStepAt (c.startOffset));

        auto block = c.block;
        buffer.mixEventsWithTail (block.data(), (int) block.size());

        EXPECT_EQ (buffer.getTailValue(), c.value) << "block of " << block.size();
        EXPECT_EQ (buffer.getTailSlope(), c.slope) << "block of " << block.size();
    }

    MinBlepBuffer empty;
    empty.addEvent (unitStepAt (0.0f));
    // No samples means no time has passed, so the offset stays 0 and the null pointer is not read.
    empty.mixEventsWithTail (nullptr, 0);
    EXPECT_EQ (empty.getNumEvents(), 1);
    EXPECT_EQ (empty.getEvent (0).startOffset, 0.0f);
}

//==============================================================================
TEST (MinBlepBuffer, RebasingWithoutAJumpRemovesTheEvent)
{
    MinBlepBuffer buffer;
    buffer.addEvent (unitStepAt (-9.0f));

    std::vector<float> ramp (32);
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = 0.1f * (float) i;

    // The samples lie on one line, so carrying the slope of 0.1 across the event leaves no jump to
    // correct.
    buffer.rebaseEvents (ramp.data(), (int) ramp.size(), 1.0f);
    EXPECT_EQ (buffer.getNumEvents(), 0);
}

TEST (MinBlepBuffer, RebasingMeasuresTheJumpOnTheGivenSignal)
{
    MinBlepBuffer buffer;
    buffer.setStepScale (1.0f);
    buffer.addEvent ({ -9.0f, 0.0f, 2.0f, 0.7f });

    // The signal steps from 0 to 0.5 at sample 10, one sample after the event plus the offset.
    std::vector<float> block (32, 0.0f);
    std::fill (block.begin() + 10, block.end(), 0.5f);

    buffer.rebaseEvents (block.data(), (int) block.size(), 1.0f);

    ASSERT_EQ (buffer.getNumEvents(), 1);
    const auto event = buffer.getEvent (0);
    // The height is the level before minus the level after, 0 - 0.5. Added at the step, it takes
    // 0.5 down to almost 0, and the output then rises as the correction fades. The 2.0 and 0.7
    // given with the event do not survive.
    EXPECT_FLOAT_EQ (event.stepHeight, -0.5f);
    EXPECT_EQ (event.slopeHeight, 0.0f);
    EXPECT_EQ (event.startOffset, -10.0f);
    EXPECT_EQ (event.tableStep, 8.0f);
}

TEST (MinBlepBuffer, RebasingAtOrBeyondTheBlockEndDefersTheEvent)
{
    struct Case { float startOffset, expectedOffset; };

    // An event at 7, moved by 1, lands on 8, the first sample of the next block. These 8 samples
    // cannot show its jump, so the height stays 1 and the offset becomes -7 - 1 + 8 = 0.
    for (const auto c : { Case { -7.0f, 0.0f }, Case { -9.5f, 2.5f } })
    {
        MinBlepBuffer buffer;
        buffer.addEvent (unitStepAt (c.startOffset));

        std::vector<float> block (8, 1.0f);
        buffer.rebaseEvents (block.data(), (int) block.size(), 1.0f);

        ASSERT_EQ (buffer.getNumEvents(), 1);
        EXPECT_EQ (buffer.getEvent (0).startOffset, c.expectedOffset);
        EXPECT_EQ (buffer.getEvent (0).stepHeight, 1.0f);
    }
}
