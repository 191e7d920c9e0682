/*
 * Checks block resampling, where the lengths of the two buffers set the ratio. Halving low-passes
 * the source in place and then picks samples from it; doubling interpolates first, filters the
 * destination and leaves the source alone. On a thread that has been asked to exit, both buffers
 * stay as they were.
 */
#include "dsp/resampling/VarispeedResampler.h"

#include "ReferenceLowPass.h"
#include "support/TestSignals.h"

#include <gtest/gtest.h>

namespace
{
    constexpr int sampleRate = 48000;



    std::vector<float> channelOf (const juce::AudioBuffer<float>& buffer, int channel)
    {
        return { buffer.getReadPointer (channel), buffer.getReadPointer (channel) + buffer.getNumSamples() };
    }
}

TEST (VarispeedBlock, ShrinkingFiltersTheSourceInPlaceThenTakesEverySecondSample)
{
    VarispeedResampler resampler;
    resampler.prepare (sampleRate);

    auto source = makeNoise (2, 1000, 99);
    // Copied first, as the call overwrites the source.
    const auto original = channelOf (source, 1);
    juce::AudioBuffer<float> destination (2, 500);

    resampler.resampleBlock (source, destination);

    const auto filtered = lowPassed (original.data(), 1000, sampleRate / 4.0f, sampleRate);

    for (int i = 0; i < 1000; ++i)
        ASSERT_NEAR (source.getSample (1, i), filtered[(size_t) i], 1.0e-5f) << i;

    for (int i = 0; i < 500; ++i)
        ASSERT_NEAR (destination.getSample (1, i), filtered[(size_t) (2 * i)], 1.0e-5f) << i;
}

TEST (VarispeedBlock, GrowingInterpolatesThenFiltersTheOutput)
{
    VarispeedResampler resampler;
    resampler.prepare (sampleRate);

    auto source = makeNoise (2, 500, 99);
    const auto original = channelOf (source, 0);
    juce::AudioBuffer<float> destination (2, 1000);

    resampler.resampleBlock (source, destination);

    std::vector<float> interpolated;

    // Output i reads source position i / 2, so even outputs hit a sample and odd ones lie midway
    // between two. Output 999 would need source sample 500, which does not exist, so it is
    // appended separately.
    for (int i = 0; i < 999; ++i)
        interpolated.push_back (i % 2 == 0 ? original[(size_t) (i / 2)]
                                           : 0.5f * (original[(size_t) (i / 2)] + original[(size_t) (i / 2 + 1)]));

    interpolated.push_back (original.back());   // past the source's end the last sample holds
    const auto expected = lowPassed (interpolated.data(), 1000, sampleRate / 4.0f, sampleRate);

    EXPECT_EQ (channelOf (source, 0), original);

    for (int i = 0; i < 1000; ++i)
        ASSERT_NEAR (destination.getSample (0, i), expected[(size_t) i], 1.0e-5f) << i;
}

TEST (VarispeedBlock, StopsWhenItsThreadIsAskedToExit)
{
    struct Worker : juce::Thread
    {
        Worker() : juce::Thread ("resample test") {}

        void run() override
        {
            // Waiting for the request makes sure the exit flag is set before resampling starts,
            // however the threads are scheduled.
            while (! threadShouldExit())
                wait (1);

            resampler.resampleBlock (source, destination);
        }

        VarispeedResampler resampler;
        juce::AudioBuffer<float> source = makeNoise (2, 1000, 99), destination { 2, 500 };
    };

    Worker worker;
    worker.resampler.prepare (sampleRate);
    const auto original = channelOf (worker.source, 0);
    // A new AudioBuffer is not zeroed, so the silence checked at the end depends on this.
    worker.destination.clear();

    worker.startThread();
    // True means the thread ended by itself within 5 seconds; after that the buffers can be read
    // without a race.
    ASSERT_TRUE (worker.stopThread (5000));

    EXPECT_EQ (channelOf (worker.source, 0), original);
    EXPECT_EQ (worker.destination.getMagnitude (0, 500), 0.0f);
}
