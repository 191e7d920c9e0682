#include "base/style/StyleSheet.h"
#include "effects/limiter/LimiterProcessor.h"
#include "effects/overdrive/OverdriveProcessor.h"
#include "ui/effects/graphs/AmpOscScope.h"
#include "ui/effects/graphs/LimiterGraph.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>
#include <vector>

namespace
{
    /** Times paints of c into an image of its size under the style sheet; feed, untimed, hands
        it a round's new data first.
    */
    void timePaints (benchmark::State& state, juce::Component& c, const std::function<void()>& feed)
    {
        juce::Image image (juce::Image::ARGB, c.getWidth(), c.getHeight(), true);

        for (auto _ : state)
        {
            state.PauseTiming();
            feed();
            state.ResumeTiming();

            juce::Graphics g (image);
            c.paint (g);
        }

        benchmark::DoNotOptimize (image.getPixelAt (c.getWidth() / 2, c.getHeight() / 2));
    }
}

// The limiter graph's waveform view keeps its picture as pixels: one paint at the editor's
// 620 × 330 is one transformed image draw, a few path fills and one image copy, however long it
// has run. Each round hands it 40 new points per queue, a 40-ms tick's worth at 1000 points a
// second.
static void BM_LimiterGraphWaveformPaint (benchmark::State& state)
{
    StyleSheet sheet;
    juce::LookAndFeel::setDefaultLookAndFeel (&sheet);

    {
        LimiterProcessor processor;
        LimiterGraph graph (processor);
        graph.stopTimer();
        graph.setSize (620, 330);

        std::vector<float> levels (40);

        for (size_t i = 0; i < levels.size(); ++i)
            levels[i] = -30.0f + 10.0f * std::sin (0.3f * (float) i);

        timePaints (state, graph, [&]
        {
            for (auto* stage : { &processor.compressor, &processor.expander, &processor.gate })
            {
                stage->inputHistoryFifo[0].write (levels.data(), (int) levels.size());
                stage->outputHistoryFifo[0].write (levels.data(), (int) levels.size());
            }
        });
    }

    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}
BENCHMARK (BM_LimiterGraphWaveformPaint)->Unit (benchmark::kMillisecond);

// The overdrive's oscilloscope at its panel size (280 × 120): drain a 50-ms tick of the scope
// queue (every tenth sample at 44.1 kHz), fade and move the trail, stroke the 300-point ring.
static void BM_AmpOscScopePaint (benchmark::State& state)
{
    StyleSheet sheet;
    juce::LookAndFeel::setDefaultLookAndFeel (&sheet);

    {
        OverdriveProcessor processor;
        AmpOscScope scope (&processor.scopeFifo);
        scope.stopTimer();
        scope.setSize (280, 120);

        std::vector<float> samples (220);

        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = 0.8f * std::sin (0.2f * (float) i);

        timePaints (state, scope, [&] { processor.scopeFifo.write (samples.data(), (int) samples.size()); });
    }

    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}
BENCHMARK (BM_AmpOscScopePaint)->Unit (benchmark::kMillisecond);
