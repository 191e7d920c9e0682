/*
 * Checks the position within a bar that is worked out from a play head position, and a measure
 * buffer whose storage is reserved ahead of use. Lengths within the reservation must be set
 * without allocating, while a longer one needs the audio and message threads to take turns.
 */
#include "effects/measure_buffers/MeasurePhase.h"
#include "effects/measure_buffers/ReservedMeasure.h"
#include "support/AllocationCounter.h"
#include "support/AudioThread.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
    juce::AudioPlayHead::PositionInfo song (juce::Optional<double> bpm, juce::Optional<int> numerator, juce::Optional<double> ppq)
    {
        juce::AudioPlayHead::PositionInfo position;
        position.setBpm (bpm);
        position.setPpqPosition (ppq);

        if (numerator.hasValue())
            position.setTimeSignature (juce::AudioPlayHead::TimeSignature { *numerator, 4 });

        return position;
    }
}

TEST (MeasurePhase, IsThePositionWithinTheBar)
{
    // The phase is the position modulo the numerator, divided by the numerator, which is held
    // between 2 and 20. In 3/4, position 4.5 leaves 1.5 beats, and 1.5 / 3 = 0.5; a numerator of
    // 40 counts as 20, so 10 / 20 = 0.5.
    struct Case { const char* name; juce::AudioPlayHead::PositionInfo position; double phase; };
    const Case cases[] {
        { "4/4, beat 3", song (120.0, 4, 2.0), 0.5 },
        { "4/4, second bar", song (120.0, 4, 5.0), 0.25 },
        { "3/4", song (90.0, 3, 4.5), 0.5 },
        { "numerator held to 20", song (120.0, 40, 10.0), 0.5 },
        { "numerator held to 2", song (120.0, 1, 1.0), 0.5 },
        { "no signature counts 4", song (120.0, {}, 3.0), 0.75 },
        { "no position", song (120.0, 4, {}), 0.0 },
        { "stopped tempo", song (0.0, 4, 2.0), 0.0 },
        { "no tempo", song ({}, 4, 1.0), 0.25 },
        { "negative position", song (120.0, 4, -1.0), 0.0 },
        { "not a number", song (120.0, 4, std::numeric_limits<double>::quiet_NaN()), 0.0 },
    };

    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ (measurePhase (c.position), c.phase) << c.name;
}

TEST (ReservedMeasure, LengthsWithinTheReservationAreShownClearedWithoutAllocating)
{
    ReservedMeasure measure;
    measure.reserve (2, 1000);

    AllocationCounter counter;
    ASSERT_TRUE (measure.setLength (600));
    measure.getBuffer().setSample (1, 599, 0.5f);
    // Setting the same length again keeps the contents; only the change to 800 below clears them.
    EXPECT_TRUE (measure.setLength (600));
    EXPECT_EQ (measure.getBuffer().getSample (1, 599), 0.5f);

    ASSERT_TRUE (measure.setLength (800));
    EXPECT_EQ (measure.getLength(), 800);
    EXPECT_EQ (measure.getBuffer().getSample (1, 599), 0.0f);

    measure.getBuffer().setSample (0, 10, 1.0f);
    measure.clear();
    EXPECT_EQ (measure.getBuffer().getSample (0, 10), 0.0f);
    EXPECT_EQ (counter.getCount(), 0u);
}

// A longer measure is refused until the message thread has allocated it; the audio side then
// takes it over without allocating, and the old storage goes on the message thread.
TEST (ReservedMeasure, ALongerMeasureIsHandedOverFromTheMessageThread)
{
    ReservedMeasure measure;
    measure.reserve (2, 1000);
    ASSERT_TRUE (measure.setLength (1000));

    std::size_t allocations = 0;
    auto taken = true;

    // The audio thread asks twice; the message thread makes the room in between its blocks.
    const auto askOnTheAudioThread = [&]
    {
        runOnAudioThread ([&]
        {
            // The counter lives inside the audio thread's work, so it sees setLength alone and not
            // the cost of running the thread.
            AllocationCounter counter;
            taken = measure.setLength (5000);
            allocations += counter.getCount();
        });

        return taken;
    };

    EXPECT_FALSE (askOnTheAudioThread());
    EXPECT_FALSE (askOnTheAudioThread());
    EXPECT_EQ (allocations, 0u);
    // Asks again between message pumps until the longer measure is taken. The successful call is
    // counted too, so the zero below also covers the takeover.
    ASSERT_TRUE (pumpMessagesUntil (askOnTheAudioThread));

    EXPECT_EQ (allocations, 0u);

    EXPECT_EQ (measure.getLength(), 5000);
    EXPECT_GE (measure.getReservedLength(), 5000);
    EXPECT_EQ (measure.getBuffer().getMagnitude (0, 5000), 0.0f);
    EXPECT_TRUE (measure.setLength (200));
}
