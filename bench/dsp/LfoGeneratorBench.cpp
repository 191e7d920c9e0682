#include "dsp/oscillators/LFO_Generator.h"

#include <benchmark/benchmark.h>

// One 512-sample block of the oscillator at 48 kHz, band-limited, per shape: as a modulator
// (1 Hz) and as an audio-rate oscillator (2 kHz, where every block queues and mixes steps).
static void BM_LfoRenderBlock (benchmark::State& state)
{
    constexpr int blockSize = 512;
    constexpr double sampleRate = 48000.0;

    const auto shape = (int) state.range (0);
    const auto hz = (double) state.range (1);

    LFO_Generator lfo;
    lfo.prepare ((float) sampleRate, blockSize);
    lfo.stepMode = LfoStepMode::BandLimited;
    lfo.setShape (shape);

    const auto increment = (float) (juce::MathConstants<double>::twoPi * hz / sampleRate);
    lfo.masterIncrement = increment;
    lfo.toneIncrement = increment;
    lfo.effectiveIncrement = increment;

    juce::AudioBuffer<float> out (2, blockSize);

    for (auto _ : state)
    {
        out.clear();
        lfo.renderBlock (out, blockSize);
        benchmark::DoNotOptimize (out.getReadPointer (0));
    }

    state.SetItemsProcessed (state.iterations() * blockSize);
    state.SetLabel ((juce::String ("shape ") + juce::String (shape) + ", " + juce::String (hz) + " Hz").toStdString());
}
BENCHMARK (BM_LfoRenderBlock)->ArgsProduct ({ { 0, 1, 2, 3, 4, 5 }, { 1, 2000 } });
