#include "dsp/resampling/VarispeedResampler.h"

#include "support/TestSignals.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
    constexpr int blockSize = 512;
    constexpr int sampleRate = 48000;


    /** Speeds for one block: steady at range / 100, or (range 0) a 0.5 -> 2 ramp. */
    std::vector<float> makeSpeeds (int64_t range)
    {
        std::vector<float> speeds ((size_t) blockSize, (float) range / 100.0f);

        if (range == 0)
            for (int i = 0; i < blockSize; ++i)
                speeds[(size_t) i] = 0.5f + 1.5f * (float) i / (float) blockSize;

        return speeds;
    }
}

// One 512-sample stereo block at 48 kHz; the argument is the speed in hundredths, 0 for a
// 0.5 -> 2 ramp that redesigns the filter every few samples.
static void BM_ReadVarispeed (benchmark::State& state)
{
    const auto source = makeNoise (2, sampleRate * 10, 7);
    const auto speeds = makeSpeeds (state.range (0));
    juce::AudioBuffer<float> destination (2, blockSize);

    VarispeedResampler resampler;
    resampler.prepare (sampleRate);
    const auto middle = (float) source.getNumSamples() / 2.0f;
    auto position = middle;

    for (auto _ : state)
    {
        // Start again from the middle before the read runs off the source.
        if (std::abs (position - middle) > (float) sampleRate * 3.0f)
            position = middle;

        position = resampler.readVarispeed (source, destination, speeds.data(), blockSize, position);
        benchmark::DoNotOptimize (destination.getReadPointer (0));
    }

    state.SetItemsProcessed (state.iterations() * blockSize);
}
BENCHMARK (BM_ReadVarispeed)->Arg (50)->Arg (100)->Arg (200)->Arg (-100)->Arg (0);

// Ten seconds of 44.1 kHz stereo converted to 48 kHz, as a worker thread does.
static void BM_ResampleBlock (benchmark::State& state)
{
    const auto original = makeNoise (2, 441000, 7);
    juce::AudioBuffer<float> source (2, 441000), destination (2, 480000);
    VarispeedResampler resampler;
    resampler.prepare (sampleRate);

    for (auto _ : state)
    {
        state.PauseTiming();
        source.makeCopyOf (original, true);
        state.ResumeTiming();

        resampler.resampleBlock (source, destination);
        benchmark::DoNotOptimize (destination.getReadPointer (0));
    }
}
BENCHMARK (BM_ResampleBlock)->Unit (benchmark::kMillisecond);
