/*
 * Checks a queue of floats held in a ring: how many samples it takes, their order across the wrap,
 * and what a resize leaves behind.
 */
#include "effects/frame/SampleFifo.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

TEST (SampleFifo, UnreadQueueTakesOneLessThanItsCapacity)
{
    SampleFifo fifo;
    std::vector<float> samples (600);
    std::iota (samples.begin(), samples.end(), 0.0f);

    EXPECT_EQ (fifo.getCapacity(), 512);
    EXPECT_EQ (fifo.write (samples.data(), 600), 511);
    EXPECT_EQ (fifo.write (samples.data(), 1), 0);

    std::vector<float> read (600);
    ASSERT_EQ (fifo.read (read.data(), 600), 511);
    EXPECT_EQ (read[0], 0.0f);
    EXPECT_EQ (read[510], 510.0f);
}

TEST (SampleFifo, ReadsInOrderAcrossTheEndOfTheRing)
{
    SampleFifo fifo;
    fifo.setSize (8);

    const float first[] = { 1, 2, 3, 4, 5 };
    const float second[] = { 6, 7, 8, 9 };
    float read[8] = {};

    // Moves both ends of the queue on by five slots, so that the four samples written next no
    // longer fit before the end of the eight-slot ring and have to wrap.
    fifo.write (first, 5);
    ASSERT_EQ (fifo.read (read, 5), 5);

    EXPECT_EQ (fifo.write (second, 4), 4);
    ASSERT_EQ (fifo.read (read, 8), 4);

    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (read[i], second[i]);
}

TEST (SampleFifo, ResizingEmptiesTheQueue)
{
    SampleFifo fifo;
    const float samples[] = { 1, 2, 3 };
    fifo.write (samples, 3);

    fifo.setSize (1000);
    EXPECT_EQ (fifo.getCapacity(), 1000);
    EXPECT_EQ (fifo.getNumReady(), 0);

    // A size of zero still leaves a queue that takes one of the three samples offered.
    fifo.setSize (0);
    EXPECT_EQ (fifo.write (samples, 3), 1);
}
