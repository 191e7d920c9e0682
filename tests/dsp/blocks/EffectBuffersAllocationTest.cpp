/*
 * Runs the ring, fade tail and queue routines for four rounds and requires that none of them
 * allocates memory.
 */
#include "dsp/blocks/FadeTailBuffer.h"
#include "dsp/blocks/RingBufferRoutines.h"
#include "dsp/blocks/SampleFifo.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

TEST (EffectBuffersAllocation, AudioThreadRoutinesAllocateNothing)
{
    constexpr int blockSize = 512;
    constexpr int ringLength = 4096;

    juce::AudioBuffer<float> ring (2, ringLength);
    juce::AudioBuffer<float> block (2, blockSize);
    juce::AudioBuffer<float> increments (2, blockSize);
    ring.clear();
    block.clear();
    increments.clear();
    const double starts[] = { 10.5, 20.25 };

    FadeTailBuffer tail;
    juce::AudioBuffer<float> source (2, 8192);
    source.clear();

    SampleFifo fifo;
    float readBack[blockSize];

    // Created after the buffers, the tail and the queue, so their own allocations are not counted.
    // Anything new that allocates belongs above this line.
    AllocationCounter counter;

    for (int round = 0; round < 4; ++round)
    {
        const auto position = (round * 1500) % ringLength;
        writeBlockToRing (ring, position, block, 0.0f, 1.0f);
        addBlockToRing (ring, position, block, 1.0f, 0.5f);
        addRingToBlock (block, ring, position, 0.5f, 0.5f);
        copyRingToBlock (block, ring, position, 1.0f, 0.0f);
        readModulatedDelay (ring, block, increments, starts, blockSize);

        tail.writeFadeTail (100.0 + round, source, 1.0f, 1.0f);
        tail.mixTail (block);

        // A default queue holds 511 samples, so the last of the 512 is dropped and the read
        // empties it again for the next round.
        fifo.write (block.getReadPointer (0), blockSize);
        fifo.read (readBack, blockSize);
    }

    EXPECT_EQ (counter.getCount(), 0u);
}
