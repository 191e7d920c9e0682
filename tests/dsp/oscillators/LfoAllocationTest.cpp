/*
 * Drives a deliberately busy LFO_Generator through many blocks and checks that rendering, taking
 * events and advancing allocate nothing, and that the event queue stays short. Buffers and the
 * event list are made before counting starts.
 */
#include "LfoTestSupport.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

using namespace LfoTestSupport;

namespace
{
    constexpr int preparedBlockSize = 512;

    /** An audio-rate square with a hard-synced tone: events are queued and mixed every block. */
    void makeBusyOscillator (LFO_Generator& lfo, LfoStepMode mode)
    {
        lfo.prepare (48000.0f, preparedBlockSize);
        lfo.stepMode = mode;
        lfo.setShape ((int) LfoShape::Square);
        setFrequency (lfo, 2000.0, 48000.0);
        // Computed from masterIncrement, so it comes after the frequency is set.
        lfo.toneIncrement = lfo.masterIncrement * lfo.setTone (7.0f);
    }
}

TEST (LfoAllocation, RenderingAllocatesNothingUpToThePreparedBlockSize)
{
    for (const auto mode : { LfoStepMode::BandLimited, LfoStepMode::EventsOnly, LfoStepMode::Raw })
    {
        LFO_Generator lfo;
        makeBusyOscillator (lfo, mode);

        juce::AudioBuffer<float> out (2, preparedBlockSize);
        BlepEventList taken (MinBlepBuffer::defaultEventCapacity);

        const AllocationCounter counter;

        for (int block = 0; block < 200; ++block)
        {
            lfo.renderBlock (out, preparedBlockSize);
            lfo.takeEvents (taken);
        }

        // Changing sizes, including 0 and a return to the full 512, must allocate nothing either.
        for (const int n : { 1, 2, 17, 300, 511, 0, 512, 64 })
        {
            lfo.renderBlock (out, n);
            lfo.takeEvents (taken);
        }

        // Far longer than the prepared block, but no output buffer is involved.
        lfo.advance (10000);

        EXPECT_EQ (counter.getCount(), 0u) << "mode " << (int) mode;
    }
}

TEST (LfoAllocation, BandLimitedRenderingQueuesAndMixesEventsEveryBlock)
{
    LFO_Generator lfo;
    makeBusyOscillator (lfo, LfoStepMode::BandLimited);

    juce::AudioBuffer<float> out (2, preparedBlockSize);

    for (int block = 0; block < 20; ++block)
    {
        lfo.renderBlock (out, preparedBlockSize);

        // The steps of the block just mixed are still running out; nothing piles up.
        EXPECT_GT (lfo.getNumEvents(), 0);
        // At 2000 Hz a block spans about 21 cycles and so some 42 steps of the square; fewer than
        // 20 left over shows that finished events are removed.
        EXPECT_LT (lfo.getNumEvents(), 20);
    }
}
