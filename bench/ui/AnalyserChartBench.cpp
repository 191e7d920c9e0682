#include "base/style/StyleSheet.h"
#include "effects/auto_filter/AutoFilterProcessor.h"
#include "effects/fft/FFTProcessor.h"
#include "ui/effects/graphs/BrickWallChart.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{
    constexpr double benchRate = 48000.0;
    constexpr int benchBlock = 512;

    /** Captures one whole frame of a sine into the analyser. */
    void captureFrame (FFTProcessor& analyser)
    {
        juce::AudioBuffer<float> block (2, benchBlock);

        for (int i = 0; i < benchBlock; ++i)
            for (int c = 0; c < 2; ++c)
                block.setSample (c, i, 0.5f * std::sin (0.13f * (float) i));

        for (int done = 0; done < analyser.fftSize.load(); done += benchBlock)
        {
            juce::MidiBuffer midi;
            analyser.processBlock (block, midi);
        }
    }
}

// A spectrum view's query on its 50-ms tick at its widest: a whole new frame of 8192 samples
// (48 kHz), windowed, transformed and reduced to 512 mel bands. It must stay a few ms at most.
static void BM_MelSpectrum8192To512Bands (benchmark::State& state)
{
    FFTProcessor analyser;
    analyser.setPlayHead (&analyser.shared->playHead);
    analyser.prepareToPlay (benchRate, benchBlock);
    std::vector<float> bands;

    for (auto _ : state)
    {
        state.PauseTiming();
        captureFrame (analyser);
        state.ResumeTiming();

        benchmark::DoNotOptimize (analyser.getMelSpectrum (512, bands));
    }
}
BENCHMARK (BM_MelSpectrum8192To512Bands)->Unit (benchmark::kMicrosecond);

// A filter chart 600 pixels wide paints on its 50-ms tick: 594 response queries, the curve
// graph, the unity line, the handle and the edge lighting.
static void BM_FilterChartPaint600 (benchmark::State& state)
{
    StyleSheet sheet;
    juce::LookAndFeel::setDefaultLookAndFeel (&sheet);

    {
        AutoFilterProcessor stage;
        stage.setPlayHead (&stage.shared->playHead);
        stage.prepareToPlay (benchRate, benchBlock);
        stage.getEffectParameter (AutoFilterProcessor::resIndex).setUnitValue (1.6f);

        BrickWallChart chart (stage);
        chart.stopTimer();
        chart.setSize (600, 200);
        juce::Image image (juce::Image::ARGB, 600, 200, true);

        for (auto _ : state)
        {
            juce::Graphics g (image);
            chart.paint (g);
        }

        benchmark::DoNotOptimize (image.getPixelAt (300, 100));
    }

    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}
BENCHMARK (BM_FilterChartPaint600)->Unit (benchmark::kMicrosecond);

// The longest the chart holds the stage's design lock, and so the longest the audio thread can
// wait for it: one response query of the smoothed design.
static void BM_FilterChartLockHold (benchmark::State& state)
{
    AutoFilterProcessor stage;
    stage.setPlayHead (&stage.shared->playHead);
    stage.prepareToPlay (benchRate, benchBlock);
    auto f = 0.001;

    for (auto _ : state)
    {
        const juce::ScopedLock lock (stage.designLock);
        benchmark::DoNotOptimize (stage.getDesign()->response (f));
        f = f < 0.49 ? f + 0.001 : 0.001;
    }
}
BENCHMARK (BM_FilterChartLockHold)->Unit (benchmark::kNanosecond);
