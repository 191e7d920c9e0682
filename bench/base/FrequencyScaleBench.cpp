/*
 * Times two frequency ranges turning 1024 evenly spaced positions into frequencies, with one
 * function serving both through a pointer.
 */
#include "base/shell/ProgramConstants.h"

#include <benchmark/benchmark.h>

// Spectrum displays convert one frequency per pixel column on every repaint.
static void BM_SpectrumColumnsToFrequency (benchmark::State& state, const juce::NormalisableRange<float>* range)
{
    constexpr int columns = 1024;

    // Column 512 asks for 0.5 and the last, 1023, stays just below 1.
    for (auto _ : state)
        for (int i = 0; i < columns; ++i)
            benchmark::DoNotOptimize (range->convertFrom0to1 ((float) i / (float) columns));

    state.SetItemsProcessed (state.iterations() * columns);
}
BENCHMARK_CAPTURE (BM_SpectrumColumnsToFrequency, decades, &spectrumRange);
BENCHMARK_CAPTURE (BM_SpectrumColumnsToFrequency, mel, &spectrumRangeMel);
