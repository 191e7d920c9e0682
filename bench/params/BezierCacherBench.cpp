/*
 * Times a block of 512 BezierCacher lookups in two states: warm, where the same positions were
 * already read once before timing, and just invalidated before every block. The gap between the
 * two results is the cost of invalidating and refilling.
 */
#include "params/curves/BezierCacher.h"
#include "params/model/MidiParam.h"

#include <benchmark/benchmark.h>

namespace
{
    // One block of an envelope stage at 48 kHz: 512 positions in ms along a 500 ms stage.
    constexpr int blockSize = 512;
    constexpr float sampleRate = 48000.0f, stageMs = 500.0f;
    // About 0.0208 ms, so a block started at 100 ms ends near 110.65 ms, well inside the 500 ms
    // stage.
    constexpr float msPerSample = 1000.0f / sampleRate;

    struct CurveSetup
    {
        CurveSetup()
        {
            bend.setNormalisedValue (0.3f, false, 0.0);
            curve.setLength (stageMs);
        }

        float block (float startMs)
        {
            float sum = 0.0f;

            for (int i = 0; i < blockSize; ++i)
                sum += curve.getValue (startMs + (float) i * msPerSample);

            return sum;
        }

        // Must stay declared before curve, which is constructed from it.
        MidiParam bend { "Slope", juce::NormalisableRange<float> (0.0f, 1.0f) };
        BezierCacher curve { bend };
    };

    void BM_BezierBlockWarm (benchmark::State& state)
    {
        CurveSetup setup;
        setup.block (100.0f);

        for (auto _ : state)
            benchmark::DoNotOptimize (setup.block (100.0f));

        state.SetItemsProcessed (state.iterations() * blockSize);
    }

    void BM_BezierBlockAfterInvalidate (benchmark::State& state)
    {
        CurveSetup setup;

        for (auto _ : state)
        {
            setup.curve.invalidate();
            benchmark::DoNotOptimize (setup.block (100.0f));
        }

        state.SetItemsProcessed (state.iterations() * blockSize);
    }
}

BENCHMARK (BM_BezierBlockWarm);
BENCHMARK (BM_BezierBlockAfterInvalidate);
