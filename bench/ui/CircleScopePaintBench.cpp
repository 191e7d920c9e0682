#include "base/style/StyleSheet.h"
#include "effects/ring_mod/RingModProcessor.h"
#include "ui/effects/graphs/CircleScope.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

// The circle scope paints every 40 ms: it drains the ring modulator's queue, plots at most
// about 150 points, fades, turns and zooms its 600 × 600 trail and draws it scaled. A full queue
// (511 samples) is the most one paint takes. It paints only while showing, so it stands in a
// window on the desktop (run under tools/with-display.sh).
static void BM_CircleScopePaint511 (benchmark::State& state)
{
    StyleSheet sheet;
    juce::LookAndFeel::setDefaultLookAndFeel (&sheet);

    {
        RingModProcessor processor;
        std::vector<float> samples (511);

        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = 0.8f * std::sin (0.05f * (float) i);

        CircleScope scope (processor);
        scope.stopTimer();
        scope.setSize (413, 387);

        juce::Component window;
        window.setSize (scope.getWidth(), scope.getHeight());
        window.addAndMakeVisible (scope);
        window.addToDesktop (juce::ComponentPeer::windowIsTemporary);
        window.setVisible (true);

        juce::Image image (juce::Image::ARGB, scope.getWidth(), scope.getHeight(), true);

        for (auto _ : state)
        {
            state.PauseTiming();
            processor.scopeFifo.write (samples.data(), (int) samples.size());
            state.ResumeTiming();

            juce::Graphics g (image);
            scope.paint (g);
        }

        benchmark::DoNotOptimize (image.getPixelAt (200, 200));
        window.removeFromDesktop();
        window.removeChildComponent (&scope);
    }

    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}
BENCHMARK (BM_CircleScopePaint511)->Unit (benchmark::kMillisecond);
