#include "effects/dynamic_filter/DynFilterProcessor.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace
{
    constexpr double benchRate = 48000.0;
    constexpr int benchBlock = 512;

    /** A prepared effect running the (family, type) design at 1 kHz and the given order. */
    void setUp (DynFilterProcessor& effect, int family, int type, int order)
    {
        effect.setPlayHead (&effect.shared->playHead);
        effect.prepareToPlay (benchRate, benchBlock);
        effect.runAnalyser = false;
        effect.exchangeDesign (family, type);

        {
            const juce::ScopedLock lock (effect.designLock);
            effect.getDesign()->setParamById (Dsp::idOrder, order);
            effect.getDesign()->setParamById (Dsp::idFrequency, 1000.0);
        }

        // Past the glide to those values.
        juce::AudioBuffer<float> block (2, benchBlock);
        juce::MidiBuffer midi;

        for (int i = 0; i * benchBlock <= 2 * DynFilterProcessor::transitionSamples; ++i)
        {
            block.clear();
            effect.processInternal (block, midi);
        }
    }

    juce::AudioBuffer<float> noiseBlock()
    {
        juce::AudioBuffer<float> block (2, benchBlock);
        juce::Random random (3);

        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < benchBlock; ++i)
                block.setSample (c, i, 0.01f * (random.nextFloat() - 0.5f));

        return block;
    }
}

// `processInternal` of one 512-sample stereo block at 48 kHz. Arguments: family, type, order,
// and 1 to start a new glide of the frequency before every block.
static void BM_DynFilterProcess (benchmark::State& state)
{
    DynFilterProcessor effect;
    setUp (effect, (int) state.range (0), (int) state.range (1), (int) state.range (2));
    const auto gliding = state.range (3) != 0;
    auto block = noiseBlock();
    juce::MidiBuffer midi;
    auto& freq = effect.getEffectParameter (DynFilterProcessor::freqIndex);
    auto high = false;

    for (auto _ : state)
    {
        if (gliding)
        {
            freq.getValueObject()->setValue (high ? 1000.0f : 4000.0f);
            high = ! high;
            effect.parameterValueChanged (DynFilterProcessor::freqIndex, 0.0f);
        }

        effect.processInternal (block, midi);
        benchmark::DoNotOptimize (block.getReadPointer (0));
    }

    state.SetItemsProcessed (state.iterations() * benchBlock);
}

BENCHMARK (BM_DynFilterProcess)->ArgNames ({ "family", "type", "order", "glide" })
    ->Args ({ 1, 4, 2, 0 })->Args ({ 1, 4, 2, 1 })
    ->Args ({ 5, 4, 50, 0 })->Args ({ 5, 4, 50, 1 });

// How long the message thread holds `designLock` while an order-50 elliptic band pass is
// installed (the audio thread only tries it and never waits): the exchange, timed alone, with
// the designs made beforehand.
static void BM_DynFilterExchangeLockHold (benchmark::State& state)
{
    DynFilterProcessor effect;
    setUp (effect, 5, 4, 50);

    for (auto _ : state)
    {
        auto products = Dsp::DesignCatalogue::create (5, 4, DynFilterProcessor::transitionSamples);
        const auto start = std::chrono::high_resolution_clock::now();
        effect.installDesign (std::move (products));
        const auto end = std::chrono::high_resolution_clock::now();
        state.SetIterationTime (std::chrono::duration<double> (end - start).count());
    }
}

BENCHMARK (BM_DynFilterExchangeLockHold)->UseManualTime()->Unit (benchmark::kMicrosecond);
