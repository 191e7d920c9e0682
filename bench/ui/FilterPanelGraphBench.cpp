#include "base/style/StyleSheet.h"
#include "effects/dynamic_filter/DynFilterProcessor.h"
#include "effects/parametric_eq/ParametricEQProcessor.h"
#include "ui/effects/graphs/DynFilterDisplay.h"
#include "ui/effects/graphs/ParaFreqGraph.h"

#include <benchmark/benchmark.h>

namespace
{
    constexpr double benchRate = 48000.0;
    constexpr int benchBlock = 512;
}

// The parametric equaliser graph's 50-ms rebuild, four bands on, at the given width: one
// combined response per column, each band's design asked under its own lock.
static void BM_ParaFreqGraphRebuild (benchmark::State& state)
{
    StyleSheet sheet;
    juce::LookAndFeel::setDefaultLookAndFeel (&sheet);

    {
        ParametricEQProcessor eq;
        eq.setPlayHead (&eq.shared->playHead);
        eq.prepareToPlay (benchRate, benchBlock);

        ParaFreqGraph graph (eq);
        graph.stopTimer();
        graph.setSize ((int) state.range (0), 200);

        for (auto _ : state)
        {
            graph.rebuildResponsePath();
            benchmark::DoNotOptimize (graph.getResponsePath().getBounds());
        }
    }

    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}
BENCHMARK (BM_ParaFreqGraphRebuild)->Arg (200)->Arg (1000)->Unit (benchmark::kMicrosecond);

// One rebuild of the dynamic filter's display (290 pixels wide, its default) on an elliptic
// low pass of order 50: 282 response queries through 25 sections each.
static void BM_DynFilterDisplayRebuildElliptic50 (benchmark::State& state)
{
    DynFilterProcessor effect;
    effect.setPlayHead (&effect.shared->playHead);
    effect.prepareToPlay (benchRate, benchBlock);
    effect.exchangeDesign (Dsp::familyElliptic, Dsp::typeLowPass);

    {
        const juce::ScopedLock lock (effect.designLock);
        effect.getDesign()->setParamById (Dsp::idOrder, 50);
    }

    // Past the glide to the new order.
    juce::AudioBuffer<float> block (2, benchBlock);
    juce::MidiBuffer midi;

    for (int i = 0; i * benchBlock <= 2 * DynFilterProcessor::transitionSamples; ++i)
    {
        block.clear();
        effect.processInternal (block, midi);
    }

    DynFilterDisplay display (effect);
    display.stopTimer();
    display.setSize (290, 200);

    for (auto _ : state)
    {
        display.timerCallback();
        benchmark::DoNotOptimize (display.getYScale());
    }
}
BENCHMARK (BM_DynFilterDisplayRebuildElliptic50)->Unit (benchmark::kMicrosecond);
