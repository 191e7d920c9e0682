#include "dsp/blocks/SampleFifo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <limits>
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

TEST (SampleFifo, ReadAllFillsTheDestinationAsARing)
{
    // Writes count from 1; -1 marks a destination slot left untouched.
    struct Case { const char* name; int written; int destinationSize; int start; int expectedRead; int expectedLeft; std::vector<float> expected; };
    const Case cases[] = {
        { "fits, from the start index", 5,  8, 2,  5, 0, { -1, -1, 1, 2, 3, 4, 5, -1 } },
        { "wraps round to index 0",     5,  8, 6,  5, 0, { 3, 4, 5, -1, -1, -1, 1, 2 } },
        { "too many: oldest dropped",   20, 8, 5,  8, 0, { 16, 17, 18, 19, 20, 13, 14, 15 } },
        { "start at the end wraps",     3,  8, 8,  3, 0, { 1, 2, 3, -1, -1, -1, -1, -1 } },
        { "start past the end wraps",   3,  8, 19, 3, 0, { -1, -1, -1, 1, 2, 3, -1, -1 } },
        { "negative start reads none",  5,  8, -1, 0, 5, std::vector<float> (8, -1.0f) },
        { "empty queue",                0,  8, 0,  0, 0, std::vector<float> (8, -1.0f) },
        { "empty destination drops",    5,  0, 0,  0, 0, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SampleFifo fifo;
        const auto samples = counting (c.written, 1);
        fifo.write (samples.data(), c.written);

        std::vector<float> destination ((size_t) c.destinationSize, -1.0f);
        EXPECT_EQ (fifo.readAll (destination, c.start), c.expectedRead);
        EXPECT_EQ (destination, c.expected);
        EXPECT_EQ (fifo.getNumReady(), c.expectedLeft);
    }
}

namespace
{
    /** Takes what waits into values, oldest first; returns how many. */
    using Reader = std::function<int (SampleFifo&, std::vector<float>& values)>;

    int readChunk (SampleFifo& fifo, std::vector<float>& values)
    {
        return fifo.read (values.data(), (int) values.size());
    }

    /** Reads everything into a ring smaller than a chunk from a moving start, then unrolls it. */
    Reader ringReader (int ringSize)
    {
        return [ring = std::vector<float> ((size_t) ringSize), start = 0] (SampleFifo& fifo, std::vector<float>& values) mutable
        {
            start = (start + 7) % (int) ring.size();
            const auto count = fifo.readAll (ring, start);

            for (int i = 0; i < count; ++i)
                values[(size_t) i] = ring[(size_t) ((start + i) % (int) ring.size())];

            return count;
        };
    }
}

// The writer pushes only what fits, so the plain reader must see every sample; the ring reader
// drops the oldest whenever more waits than its ring holds, so it must see an increasing run
// that ends with the last sample written.
TEST (SampleFifo, OneWriterAndOneReaderPassEverySampleInOrder)
{
    constexpr int total = 200000;
    constexpr int chunk = 64;

    const struct { const char* name; Reader reader; bool drops; } readers[] = {
        { "read",    readChunk,       false },
        { "readAll", ringReader (48), true },
    };

    for (const auto& r : readers)
    {
        SCOPED_TRACE (r.name);
        SampleFifo fifo;

        std::thread writer ([&]
        {
            int next = 0;

            while (next < total)
            {
                const auto free = fifo.getCapacity() - 1 - fifo.getNumReady();
                const auto count = juce::jmin (chunk, free, total - next);
                const auto samples = counting (count, next);
                fifo.write (samples.data(), count);
                next += count;

                if (count == 0)
                    std::this_thread::yield();
            }
        });

        bool failed = false;
        int received = 0;
        float last = -1.0f;
        std::vector<float> out ((size_t) chunk);

        while (last < (float) (total - 1) && ! failed)
        {
            const auto count = r.reader (fifo, out);

            for (int i = 0; i < count; ++i)
            {
                const auto v = out[(size_t) i];
                failed |= r.drops ? ! (v > last) : v != last + 1.0f;
                last = v;
            }

            received += count;

            if (count == 0)
                std::this_thread::yield();
        }

        writer.join();
        EXPECT_FALSE (failed);
        EXPECT_EQ (last, (float) (total - 1));

        if (! r.drops)
            EXPECT_EQ (received, total);
    }
}

//==============================================================================
namespace
{
    /** A queue of the given capacity after writes of the given sizes (counting on from 1, so that
        0 marks a position never written) and reads of the given sizes, in turn.
    */
    struct WindowCase
    {
        const char* name;
        int capacity;
        std::vector<int> writesAndReads;    // positive: write that many; negative: read that many
        int windowSize;
        int expectedCapacity;
        std::vector<float> expectedFirstAndLast;    // empty: all zeros
    };

    void prepareQueue (SampleFifo& fifo, const WindowCase& c)
    {
        fifo.setSize (c.capacity);
        int next = 1;
        std::vector<float> sink (4096);

        for (const auto step : c.writesAndReads)
        {
            if (step > 0)
            {
                const auto samples = counting (step, next);
                ASSERT_EQ (fifo.write (samples.data(), step), step);
                next += step;
            }
            else
            {
                ASSERT_EQ (fifo.read (sink.data(), -step), -step);
            }
        }
    }
}

TEST (SampleFifo, ReadLatestSamplesGivesTheNewestWindowAndMarksAllRead)
{
    const WindowCase cases[] = {
        { "too small: resized, zeros",     512, { 300 },           1024, 2049, {} },
        { "100 ready, newest 50",          512, { 100 },           50,   512,  { 51.0f, 100.0f } },
        { "ready region wraps",            64,  { 50, -50, 40 },   20,   64,   { 71.0f, 90.0f } },
        { "window reaches before a read",  64,  { 50, -45, 3 },    20,   64,   { 34.0f, 53.0f } },
        { "window wraps, nothing ready",   64,  { 60, -60, 10, -10 }, 20, 64,  { 51.0f, 70.0f } },
        { "nothing ever written",          64,  {},                20,   64,   {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SampleFifo fifo;
        prepareQueue (fifo, c);

        std::vector<float> window ((size_t) c.windowSize, -1.0f);
        ASSERT_TRUE (fifo.readLatestSamples (window.data(), c.windowSize));
        EXPECT_EQ (fifo.getCapacity(), c.expectedCapacity);
        EXPECT_EQ (fifo.getNumReady(), 0);

        if (c.expectedFirstAndLast.empty())
        {
            EXPECT_EQ (window, std::vector<float> ((size_t) c.windowSize, 0.0f));
            continue;
        }

        EXPECT_EQ (window, counting (c.windowSize, (int) c.expectedFirstAndLast.front()));
        EXPECT_EQ (window.back(), c.expectedFirstAndLast.back());

        // Read again with nothing new: the same newest window, not some other stretch of the array.
        std::vector<float> again ((size_t) c.windowSize, -1.0f);
        ASSERT_TRUE (fifo.readLatestSamples (again.data(), c.windowSize));
        EXPECT_EQ (again, window);
    }
}

TEST (SampleFifo, ReadLatestSamplesRefusesCountsItCannotServe)
{
    for (const auto count : { 0, -1, -1000, SampleFifo::maximumWindow + 1, std::numeric_limits<int>::max() })
    {
        SCOPED_TRACE (count);
        SampleFifo fifo;
        const auto samples = counting (100);
        fifo.write (samples.data(), 100);

        float untouched = -1.0f;
        EXPECT_FALSE (fifo.readLatestSamples (&untouched, count));
        EXPECT_EQ (untouched, -1.0f);
        EXPECT_EQ (fifo.getNumReady(), 100);
        EXPECT_EQ (fifo.getCapacity(), SampleFifo::defaultCapacity);
    }
}

// The reader resizes the queue (growing windows, then shrinking it again) and copies windows while
// the writer pushes on: a push that meets a resize or a copy is dropped whole, never half-written,
// so every window the reader gets is zeros (positions not yet written since the resize) followed
// by one unbroken run.
TEST (SampleFifo, WindowReadsAndResizesWhileTheWriterRuns)
{
    SampleFifo fifo;
    std::atomic<bool> stop { false };

    std::thread writer ([&]
    {
        // Counting on from 1, advancing only by what was taken, as fast as it can.
        int next = 1;

        while (! stop)
        {
            const auto samples = counting (8, next);
            next += fifo.write (samples.data(), 8);
            std::this_thread::yield();
        }
    });

    bool broken = false;

    for (int round = 0; round < 2000 && ! broken; ++round)
    {
        const auto windowSize = 64 + (round % 7) * 40;

        if (round % 5 == 0)
            fifo.setSize (130);

        std::vector<float> window ((size_t) windowSize);
        fifo.readLatestSamples (window.data(), windowSize);

        auto first = std::find_if (window.begin(), window.end(), [] (float v) { return v != 0.0f; });

        for (auto it = first; it != window.end() && it + 1 != window.end(); ++it)
            if (*(it + 1) != *it + 1.0f)
                broken = true;
    }

    stop = true;
    writer.join();
    EXPECT_FALSE (broken);
}
