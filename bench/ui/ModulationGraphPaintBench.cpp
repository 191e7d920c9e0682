#include "base/style/StyleSheet.h"
#include "effects/envelopes/EnvFollowerProcessor.h"
#include "effects/lfo/WaveGenProcessor.h"
#include "ui/effects/graphs/EnvGraph.h"
#include "ui/effects/graphs/WaveGeneratorGraph.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

// The wave graph paints every 50 ms: it moves its trace image left, draws the new stretch into
// it and shows it stretched. Its cost follows the samples that arrived; 512, a whole ring, is
// the most one paint draws.
static void BM_WaveGeneratorGraphPaint512 (benchmark::State& state)
{
    StyleSheet sheet;
    juce::LookAndFeel::setDefaultLookAndFeel (&sheet);

    {
        WaveGenProcessor processor;
        processor.lfo.prepare (48000.0f, 512);

        std::vector<float> samples (512);
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = std::sin (0.05f * (float) i);

        WaveGeneratorGraph graph (&processor.lfo);
        graph.stopTimer();
        graph.setSize (300, 100);
        juce::Image image (juce::Image::ARGB, 300, 100, true);

        for (auto _ : state)
        {
            state.PauseTiming();
            processor.lfo.displayQueue.write (samples.data(), (int) samples.size());
            state.ResumeTiming();

            juce::Graphics g (image);
            graph.paint (g);
        }

        benchmark::DoNotOptimize (image.getPixelAt (150, 50));
    }

    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}
BENCHMARK (BM_WaveGeneratorGraphPaint512)->Unit (benchmark::kMicrosecond);

// The envelope graph paints every 40 ms and redraws both 300-value traces whole.
static void BM_EnvGraphPaint (benchmark::State& state)
{
    StyleSheet sheet;
    juce::LookAndFeel::setDefaultLookAndFeel (&sheet);

    {
        EnvFollowerProcessor follower;

        for (int i = 0; i < 300; ++i)
        {
            const auto level = -40.0f + 30.0f * std::sin (0.1f * (float) i);
            const auto envelope = 0.5f + 0.5f * std::sin (0.07f * (float) i);
            follower.levelHistory.write (&level, 1);
            follower.envelopeHistory.write (&envelope, 1);
        }

        EnvGraph graph (follower, &follower.getEffectParameter (EnvFollowerProcessor::thresholdIndex));
        graph.stopTimer();
        graph.setSize (400, 100);
        juce::Image image (juce::Image::ARGB, 400, 100, true);

        for (auto _ : state)
        {
            juce::Graphics g (image);
            graph.paint (g);
        }

        benchmark::DoNotOptimize (image.getPixelAt (200, 50));
    }

    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}
BENCHMARK (BM_EnvGraphPaint)->Unit (benchmark::kMicrosecond);
