#pragma once

#include "ui/effects/graphs/ADSR_GenGraph.h"
#include "ui/effects/graphs/BrickWallChart.h"
#include "ui/effects/graphs/EnvGraph.h"
#include "ui/effects/graphs/WaveGeneratorGraph.h"
#include "ui/widgets/VL_Button.h"
#include "ui/widgets/VL_Slider.h"

#include <memory>

class TolvexProcessor;

/**
    The "Tolvex" panel: on the left the follower's level and envelope graph with its threshold
    strip, the mode switch and the envelope's curve over "A", "D", "S" and "R"; in the middle
    the five modulation amounts as knobs; on the right the filter's chart over its LFO's wave
    graph, each with its strip sliders; "Mix" along the right edge.

    The mode parameter is announced once more at construction, so the processor names the
    switch and enables "D" and "S" for the mode it is in. The panel only edits parameters; the
    processor must outlive it.
*/
class TolvexUI  : public ColorShiftingComponent
{
public:
    explicit TolvexUI (TolvexProcessor& processorToEdit);
    ~TolvexUI() override;

    void resized() override;

    EnvGraph& getEnvGraph() noexcept                        { return envGraph; }
    ADSR_GenGraph& getAdsrGraph() noexcept                  { return *adsrGraph; }
    BrickWallChart& getChart() noexcept                     { return *chart; }
    WaveGeneratorGraph& getWaveGraph() noexcept             { return *waveGraph; }
    VL_Button& getModeButton() noexcept                     { return modeButton; }
    VL_Slider* getSlider (int index) const noexcept         { return sliders[index]; }
    int getNumSliders() const noexcept                      { return sliders.size(); }

    static constexpr int defaultWidth = 400, defaultHeight = 250;

private:
    TolvexProcessor& processor;
    juce::OwnedArray<VL_Slider> sliders;
    EnvGraph envGraph;
    std::unique_ptr<ADSR_GenGraph> adsrGraph;
    std::unique_ptr<BrickWallChart> chart;
    std::unique_ptr<WaveGeneratorGraph> waveGraph;
    VL_Button modeButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TolvexUI)
};
