#include "dsp/blocks/SampleFifo.h"

#include <gtest/gtest.h>

#include <atomic>
#include <numeric>
#include <thread>
#include <vector>

namespace
{
    std::vector<float> counting (int numSamples, int first = 0)
    {
        std::vector<float> samples ((size_t) numSamples);
        std::iota (samples.begin(), samples.end(), (float) first);
        return samples;
    }
}

TEST (SampleFifo, UnreadFifoTakesOneLessThanItsCapacity)
{
    struct Case { int resizeTo; int expectedTaken; };
    const Case cases[] = { { 0, 511 }, { 1000, 999 }, { 3, 2 } };

    for (const auto& c : cases)
    {
        SampleFifo fifo;

        if (c.resizeTo > 0)
            fifo.setSize (c.resizeTo);

        const auto samples = counting (2000);
        fifo.write (samples.data(), (int) samples.size());
        EXPECT_EQ (fifo.getNumReady(), c.expectedTaken);

        // What was kept is the oldest, in order; the rest was dropped.
        std::vector<float> out ((size_t) c.expectedTaken + 10, -1.0f);
        EXPECT_EQ (fifo.read (out.data(), (int) out.size()), c.expectedTaken);
        out.resize ((size_t) c.expectedTaken);
        EXPECT_EQ (out, counting (c.expectedTaken));
    }
}

TEST (SampleFifo, ResizeEmptiesIt)
{
    SampleFifo fifo;
    const auto samples = counting (100);
    fifo.write (samples.data(), 100);

    fifo.setSize (64);
    EXPECT_EQ (fifo.getCapacity(), 64);
    EXPECT_EQ (fifo.getNumReady(), 0);
}

TEST (SampleFifo, KeepsOrderAcrossTheEndOfItsArray)
{
    SampleFifo fifo;
    std::vector<float> out (500);

    const auto first = counting (400);
    fifo.write (first.data(), 400);
    ASSERT_EQ (fifo.read (out.data(), 300), 300);

    const auto second = counting (400, 400);
    fifo.write (second.data(), 400);
    ASSERT_EQ (fifo.read (out.data(), 500), 500);

    EXPECT_EQ (out, counting (500, 300));
}

TEST (SampleFifo, OneWriterAndOneReaderPassEverySampleInOrder)
{
    constexpr int total = 200000;
    constexpr int chunk = 64;

    SampleFifo fifo;
    std::atomic<bool> failed { false };

    std::thread writer ([&]
    {
        int next = 0;

        while (next < total)
        {
            // Pushes only what fits, so that no sample is dropped and the reader can check every one.
            const auto free = fifo.getCapacity() - 1 - fifo.getNumReady();
            const auto count = juce::jmin (chunk, free, total - next);
            const auto samples = counting (count, next);
            fifo.write (samples.data(), count);
            next += count;

            if (count == 0)
                std::this_thread::yield();
        }
    });

    int expected = 0;
    std::vector<float> out (chunk);

    while (expected < total && ! failed)
    {
        const auto count = fifo.read (out.data(), chunk);

        for (int i = 0; i < count; ++i)
            if (out[(size_t) i] != (float) expected++)
                failed = true;

        if (count == 0)
            std::this_thread::yield();
    }

    writer.join();
    EXPECT_FALSE (failed);
    EXPECT_EQ (expected, total);
}
