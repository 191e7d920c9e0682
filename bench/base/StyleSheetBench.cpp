#include "base/style/StyleSheet.h"

#include <benchmark/benchmark.h>

// The colour scheme editor calls setSeedColour on every drag event: the palette, the 83 icons
// and the framework colours are rebuilt each time, so one call must stay far below a frame.
static void BM_StyleSheetSetSeedColour (benchmark::State& state)
{
    StyleSheet sheet;
    float hue = 0.0f;

    for (auto _ : state)
    {
        hue = std::fmod (hue + 0.01f, 1.0f);
        sheet.setSeedColour (juce::Colour (hue, 0.6f, 0.3f, 1.0f), 0.5f, 0.2f);
    }

    benchmark::DoNotOptimize (sheet.findColour (StyleSheet::schemeAccentId));
}
BENCHMARK (BM_StyleSheetSetSeedColour)->Unit (benchmark::kMicrosecond);
