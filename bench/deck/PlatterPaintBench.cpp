#include "base/style/StyleSheet.h"
#include "deck/TurntableManager.h"
#include "ui/deck/QL_DiscUI.h"

#include <benchmark/benchmark.h>

// The platter view repaints every 66 ms and rebuilds a level ring of four points per pixel of
// width on each paint; measured at the deck panel's width and at a large editor's.
static void BM_PlatterPaint (benchmark::State& state)
{
    auto* sheet = new StyleSheet();
    juce::LookAndFeel::setDefaultLookAndFeel (sheet);

    {
        TurntableManager manager;
        manager.makeDecks();
        const auto size = (int) state.range (0);
        QL_DiscUI disc (manager.getDeck (0));
        disc.setBounds (0, 0, size, size);
        juce::Image image (juce::Image::ARGB, size, size, true);

        for (auto _ : state)
        {
            juce::Graphics g (image);
            disc.paint (g);
        }

        benchmark::DoNotOptimize (image.getPixelAt (size / 2, size / 2));
    }

    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    delete sheet;
}
BENCHMARK (BM_PlatterPaint)->Arg (125)->Arg (400)->Unit (benchmark::kMicrosecond);
