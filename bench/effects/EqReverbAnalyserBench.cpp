#include "effects/auto_filter/AutoFilterProcessor.h"
#include "effects/fft/FFTProcessor.h"
#include "effects/multiband_eq/MultiBandEQProcessor.h"
#include "effects/parametric_eq/ParametricEQProcessor.h"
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

// The auto filter's block at 48 kHz with its oscillator at full depth, sweeping at 1 Hz or 10 Hz
// (argument): one oscillator value and one design update per block, the glide running.
static void BM_AutoFilterProcessInternal (benchmark::State& state)
{
    AutoFilterProcessor effect;
    effect.getEffectParameter (AutoFilterProcessor::lfoFreqIndex).setUnitValue ((float) state.range (0));
    effect.getEffectParameter (AutoFilterProcessor::lfoAmountIndex).setUnitValue (100.0f);
    runEffectBlocks (state, effect, [] (int) {});
}
BENCHMARK (BM_AutoFilterProcessInternal)->Arg (1)->Arg (10);

// The parametric equaliser's block: four bands (each through its block frame) and the analyser,
// with band 2 boosted near 1 kHz.
static void BM_ParametricEQProcessInternal (benchmark::State& state)
{
    ParametricEQProcessor effect;
    effect.getBand (1).getEffectParameter (DynFilterProcessor::freqIndex).setUnitValue (1000.0f);
    effect.getBand (1).getEffectParameter (DynFilterProcessor::levelIndex).setUnitValue (6.0f);
    runEffectBlocks (state, effect, [] (int) {});
}
BENCHMARK (BM_ParametricEQProcessInternal);

// The equaliser graph's tick: the response at 1000 points from 20 Hz to 20 kHz.
static void BM_ParametricEQMagnitudeResponse (benchmark::State& state)
{
    ParametricEQProcessor effect;
    effect.setPlayHead (&effect.shared->playHead);
    effect.prepareToPlay (benchRate, benchBlock);
    constexpr int points = 1000;

    for (auto _ : state)
    {
        double sum = 0.0;

        for (int i = 0; i < points; ++i)
        {
            const auto frequency = 20.0 * std::pow (1000.0, (double) i / (points - 1));
            sum += effect.getMagnitudeResponse (2.0 * frequency / benchRate).real();
        }

        benchmark::DoNotOptimize (sum);
    }

    state.SetItemsProcessed (state.iterations() * points);
}
BENCHMARK (BM_ParametricEQMagnitudeResponse);
