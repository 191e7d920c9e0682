#include "deck/input/VinylAdaptor.h"

#include <benchmark/benchmark.h>

#include <cmath>

// The deck hands the adaptor the processor's input once per block: one second of a 1200 Hz
// record with a slow wow on the first pair, cut into blocks of the host's size.
static void BM_VinylAdaptorProcessInput (benchmark::State& state)
{
    const auto sampleRate = (double) state.range (0);
    const auto blockSize = (int) state.range (1);
    const auto length = (int) sampleRate;

    juce::AudioBuffer<float> record (2, length);
    double phase = 0.0;

    for (int i = 0; i < length; ++i)
    {
        record.setSample (0, i, 0.5f * (float) std::sin (phase));
        record.setSample (1, i, 0.5f * (float) std::sin (phase - juce::MathConstants<double>::halfPi));
        const auto speed = 1.0 + 0.01 * std::sin (juce::MathConstants<double>::twoPi * 0.55 * i / sampleRate);
        phase += juce::MathConstants<double>::twoPi * 1200.0 * speed / sampleRate;
    }

    VinylAdaptor adaptor (nullptr);
    adaptor.getInputStage().sharedData->deviceSetup.sampleRate = sampleRate;
    adaptor.getInputStage().sharedData->deviceSetup.bufferSize = blockSize;
    adaptor.setTimecodeType (1);
    adaptor.setInputChannel (0);
    adaptor.prepare (sampleRate, blockSize);

    juce::MidiBuffer midi;
    int position = 0;

    for (auto _ : state)
    {
        if (position + blockSize > length)
            position = 0;

        // The adaptor filters a copy of its pair, so the block may refer to the record itself.
        juce::AudioBuffer<float> block (record.getArrayOfWritePointers(), 2, position, blockSize);
        adaptor.processInput (block, midi);
        benchmark::DoNotOptimize (adaptor.getSpeedBuffer().data());
        position += blockSize;
    }

    state.SetItemsProcessed (state.iterations() * blockSize);
    state.counters["ns_per_sample"] = benchmark::Counter ((double) state.iterations() * blockSize,
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK (BM_VinylAdaptorProcessInput)
    ->ArgNames ({ "rate", "block" })
    ->ArgsProduct ({ { 44100, 48000 }, { 64, 512, 1544 } });
