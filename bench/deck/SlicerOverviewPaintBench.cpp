#include "appdata/MySharedData.h"
#include "base/style/StyleSheet.h"
#include "deck/TurntableManager.h"
#include "support/SongPosition.h"
#include "ui/deck/LoopWaveform.h"

#include <benchmark/benchmark.h>

static void renderOnce (LoopWaveform& overview, juce::Image& image)
{
    juce::Graphics g (image);
    overview.paint (g);
}

// The slicer's overview repaints every 50 ms and copies the deck's level overview (two points
// per pixel) in the first paint of each measure; measured at the panel's width and at a large
// editor's, with the snapshot held (`taking` 0) and with every paint in a new measure (1).
static void BM_SlicerOverviewPaint (benchmark::State& state)
{
    auto* sheet = new StyleSheet();
    juce::LookAndFeel::setDefaultLookAndFeel (sheet);

    {
        TurntableManager manager;
        manager.makeDecks();
        auto* deck = manager.getDeck (0);
        auto& playHead = deck->shared->playHead;
        const auto width = (int) state.range (0);
        const auto everyPaintInANewMeasure = state.range (1) != 0;

        LoopWaveform overview (deck);
        overview.setSize (width, 55);
        deck->setMeasurePhase (0.3f);
        juce::Image image (juce::Image::ARGB, width, 55, true);

        // The first paint in measure 1 takes the snapshot the held case paints from.
        int measure = 1;
        setSong (playHead, 120.0, 4, 4.0 * measure, true);
        renderOnce (overview, image);

        for (auto _ : state)
        {
            if (everyPaintInANewMeasure)
                setSong (playHead, 120.0, 4, 4.0 * ++measure, true);

            renderOnce (overview, image);
        }

        benchmark::DoNotOptimize (image.getPixelAt (width / 2, 27));
        playHead.setPosition (CustomPlayHead().getPosition().orFallback (juce::AudioPlayHead::PositionInfo()));
    }

    juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    delete sheet;
}
BENCHMARK (BM_SlicerOverviewPaint)->ArgNames ({ "width", "taking" })
    ->Args ({ 350, 0 })->Args ({ 1000, 0 })->Args ({ 350, 1 })->Args ({ 1000, 1 })
    ->Unit (benchmark::kMicrosecond);
