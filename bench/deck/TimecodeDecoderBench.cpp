#include "deck/input/TimecodeDecoder.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

// The deck decodes its timecode input once per audio block: one second of a 1200 Hz record
// with a slow wow, cut into blocks of the host's size and decoded in turn.
static void BM_TimecodeDecoderProcess (benchmark::State& state)
{
    const auto sampleRate = (double) state.range (0);
    const auto blockSize = (int) state.range (1);
    const auto length = (int) sampleRate;

    std::vector<float> recordLeft ((size_t) length), recordRight ((size_t) length);
    double phase = 0.0;

    for (int i = 0; i < length; ++i)
    {
        recordLeft[(size_t) i] = 0.5f * (float) std::sin (phase);
        recordRight[(size_t) i] = 0.5f * (float) std::sin (phase - juce::MathConstants<double>::halfPi);
        const auto speed = 1.0 + 0.01 * std::sin (juce::MathConstants<double>::twoPi * 0.55 * i / sampleRate);
        phase += juce::MathConstants<double>::twoPi * 1200.0 * speed / sampleRate;
    }

    TimecodeDecoder decoder;
    decoder.setTimecodeType (1);
    decoder.prepare (sampleRate, blockSize);

    std::vector<float> left ((size_t) blockSize), right ((size_t) blockSize);
    int position = 0;

    for (auto _ : state)
    {
        if (position + blockSize > length)
            position = 0;

        // The decoder filters its input in place, so every block gets a fresh copy.
        std::copy_n (recordLeft.begin() + position, blockSize, left.begin());
        std::copy_n (recordRight.begin() + position, blockSize, right.begin());
        decoder.process (left.data(), right.data(), blockSize);
        benchmark::DoNotOptimize (decoder.getSpeedOutput().data());
        position += blockSize;
    }

    state.SetItemsProcessed (state.iterations() * blockSize);
    state.counters["ns_per_sample"] = benchmark::Counter ((double) state.iterations() * blockSize,
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK (BM_TimecodeDecoderProcess)
    ->ArgNames ({ "rate", "block" })
    ->ArgsProduct ({ { 44100, 48000 }, { 64, 512, 1544 } });
