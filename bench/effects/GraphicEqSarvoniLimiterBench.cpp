#include "effects/graphic_eq/GraphicEQProcessor.h"
#include "effects/limiter/LimiterProcessor.h"
#include "effects/sarvoni/SarvoniProcessor.h"
#include "support/effects/TestSignals.h"

#include <benchmark/benchmark.h>

namespace
{
    constexpr double benchRate = 48000.0;
    constexpr int benchBlock = 512;

    /** Runs 512-sample stereo noise blocks through the effect's whole block frame at 48 kHz. */
    template <typename Effect>
    void runFrameBlocks (benchmark::State& state, Effect& effect)
    {
        effect.shared->deviceSetup.sampleRate = benchRate;
        effect.setPlayHead (&effect.shared->playHead);
        effect.prepareToPlay (benchRate, benchBlock);

        const auto source = noiseBlock (benchBlock, 11);
        juce::AudioBuffer<float> block (2, benchBlock);
        juce::MidiBuffer midi;

        for (auto _ : state)
        {
            block.makeCopyOf (source, true);
            effect.processBlock (block, midi);
            benchmark::DoNotOptimize (block.getReadPointer (0));
        }

        state.SetItemsProcessed (state.iterations() * benchBlock);
    }
}

// The Graphic Equalizer's block with the given number of bands sounding; the others stand at
// -100 dB and are skipped.
static void BM_GraphicEqualizerBlock (benchmark::State& state)
{
    GraphicEQProcessor eq;
    const auto sounding = (int) state.range (0);

    for (int k = sounding; k < GraphicEQProcessor::numBands; ++k)
        eq.getBandGain (k).setUnitValue (-100.0f);

    runFrameBlocks (state, eq);
}
BENCHMARK (BM_GraphicEqualizerBlock)->Arg (31)->Arg (3);

// Sarvoni's block with the saturator and the low-pass on, every band sounding.
static void BM_SarvoniBlock (benchmark::State& state)
{
    SarvoniProcessor sarvoni;
    sarvoni.getEffectParameter (SarvoniProcessor::useLimiterIndex).setUnitValue (1.0f);
    sarvoni.getEffectParameter (SarvoniProcessor::filterMixIndex).setUnitValue (1.0f);
    runFrameBlocks (state, sarvoni);
}
BENCHMARK (BM_SarvoniBlock);

// The Limiter's block: compressor, gate and expander stages.
static void BM_LimiterBlock (benchmark::State& state)
{
    LimiterProcessor limiter;
    runFrameBlocks (state, limiter);
}
BENCHMARK (BM_LimiterBlock);
