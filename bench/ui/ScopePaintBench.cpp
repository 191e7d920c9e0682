#include "base/style/StyleSheet.h"
#include "dsp/blocks/SampleFifo.h"
#include "effects/compressor/CompressorProcessor.h"
#include "ui/effects/graphs/DynamicsCurveGraph.h"
#include "ui/effects/graphs/Goniometer.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <vector>

// A goniometer's tick drains its two queues, sets a pixel per sample pair, strokes the trace and
// draws the trail onto itself zoomed and turned; it runs every 50 ms on the message thread, so
// it must stay well below that. Measured with 1000 samples waiting per channel, as a flanger's
// queues hold after a slow frame.
static void BM_GoniometerTick1000 (benchmark::State& state)
{
    StyleSheet sheet;
    juce::LookAndFeel::setDefaultLookAndFeel (&sheet);

    {
        std::array<SampleFifo, 2> fifos;
        std::vector<float> left (1000), right (1000);

        for (size_t i = 0; i < left.size(); ++i)
        {
            left[i] = 0.7f * std::sin (0.05f * (float) i);
            right[i] = 0.7f * std::sin (0.05f * (float) i + 1.0f);
        }

        for (auto& fifo : fifos)
            fifo.setSize (1001);

        Goniometer scope (fifos[0], fifos[1]);
        scope.stopTimer();
        scope.setSize (400, 400);

        for (auto _ : state)
        {
            state.PauseTiming();
            fifos[0].write (left.data(), (int) left.size());
            fifos[1].write (right.data(), (int) right.size());
            state.ResumeTiming();

            scope.timerCallback();
        }

        benchmark::DoNotOptimize (scope.getTrailImage().getPixelAt (200, 200));
    }

    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}
BENCHMARK (BM_GoniometerTick1000)->Unit (benchmark::kMicrosecond);

// The curve graph paints every 40 ms: the background curve, the shading, a fade of its trail
// image and the trail drawn stretched over the whole graph.
static void BM_DynamicsCurveGraphPaint400 (benchmark::State& state)
{
    StyleSheet sheet;
    juce::LookAndFeel::setDefaultLookAndFeel (&sheet);

    {
        CompressorProcessor compressor;
        compressor.rebuildTransferCurve();
        compressor.inputLevel = 0.3f;
        compressor.outputLevel = 0.2f;
        compressor.detectorLevel[0] = 0.3f;

        DynamicsCurveGraph graph (compressor);
        graph.stopTimer();
        graph.setSize (400, 400);
        juce::Image image (juce::Image::ARGB, 400, 400, true);

        for (auto _ : state)
        {
            juce::Graphics g (image);
            graph.paint (g);
        }

        benchmark::DoNotOptimize (image.getPixelAt (200, 200));
    }

    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}
BENCHMARK (BM_DynamicsCurveGraphPaint400)->Unit (benchmark::kMicrosecond);
