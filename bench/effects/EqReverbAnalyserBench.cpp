#include "effects/fft/FFTProcessor.h"
#include "effects/multiband_eq/MultiBandEQProcessor.h"
#include "effects/reverb/ReverbProcessor.h"
#include "support/effects/TestSignals.h"

#include <benchmark/benchmark.h>

namespace
{
    constexpr double benchRate = 48000.0;
    constexpr int benchBlock = 512;

    /** Runs the effect's own block work (no frame) on a 512-sample stereo noise block; before
        each block `beforeBlock` may move a parameter.
    */
    template <typename Effect, typename BeforeBlock>
    void runEffectBlocks (benchmark::State& state, Effect& effect, BeforeBlock&& beforeBlock)
    {
        effect.setPlayHead (&effect.shared->playHead);
        effect.prepareToPlay (benchRate, benchBlock);

        const auto source = noiseBlock (benchBlock, 7);
        juce::AudioBuffer<float> block (2, benchBlock);
        juce::MidiBuffer midi;
        int blockNumber = 0;

        for (auto _ : state)
        {
            beforeBlock (blockNumber++);
            block.makeCopyOf (source, true);
            effect.processInternal (block, midi);
            benchmark::DoNotOptimize (block.getReadPointer (0));
        }

        state.SetItemsProcessed (state.iterations() * benchBlock);
    }
}

// The Reverb's block at 48 kHz: send, engine, a 40 ms pre-delay and the mix.
static void BM_ReverbProcessInternal (benchmark::State& state)
{
    ReverbProcessor reverb;
    reverb.getEffectParameter (ReverbProcessor::sizeIndex).setUnitValue (70.0f);
    reverb.getEffectParameter (ReverbProcessor::preDelayIndex).setUnitValue (40.0f);
    runEffectBlocks (state, reverb, [] (int) {});
}
BENCHMARK (BM_ReverbProcessInternal);

// The MultiBand EQ's block at 48 kHz with its levels settled, and with a level ramp running in
// every block (the "Low" level moves every block).
static void BM_MultiBandEQProcessInternal (benchmark::State& state)
{
    const auto ramping = state.range (0) != 0;
    MultiBandEQProcessor eq;
    auto& low = eq.getEffectParameter (MultiBandEQProcessor::lowIndex);

    runEffectBlocks (state, eq, [&] (int blockNumber)
    {
        if (ramping)
            low.setUnitValue (blockNumber % 2 == 0 ? -12.0f : 0.0f);
    });

    state.SetLabel (ramping ? "ramps running" : "settled");
}
BENCHMARK (BM_MultiBandEQProcessInternal)->Arg (0)->Arg (1);

// The analyser's block at 48 kHz (frames of 8192): level, presence and the capture; the view's
// reads drain the queue now and then, as a 30 Hz timer would.
static void BM_FFTProcessorProcessInternal (benchmark::State& state)
{
    FFTProcessor analyser;
    std::vector<float> window (8192);

    runEffectBlocks (state, analyser, [&] (int blockNumber)
    {
        if (blockNumber % 3 == 0)
            analyser.captureFifo.readLatestSamples (window.data(), (int) window.size());
    });
}
BENCHMARK (BM_FFTProcessorProcessInternal);

// The spectrum view's read of the newest 8192 samples from a queue the audio thread fills.
static void BM_SampleFifoReadLatestSamples (benchmark::State& state)
{
    SampleFifo fifo;
    fifo.setSize (2 * 8192 + 1);
    std::vector<float> incoming (1600, 0.25f), window (8192);

    for (auto _ : state)
    {
        fifo.write (incoming.data(), (int) incoming.size());
        fifo.readLatestSamples (window.data(), (int) window.size());
        benchmark::DoNotOptimize (window.data());
    }

    state.SetItemsProcessed (state.iterations() * (juce::int64) window.size());
}
BENCHMARK (BM_SampleFifoReadLatestSamples);
