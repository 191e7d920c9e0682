#pragma once

#include "ui/effects/graphs/WaveGeneratorGraph.h"
#include "ui/widgets/VL_Slider.h"

class TremoloProcessor;

/**
    The "Tremolo" panel: the gain LFO's wave graph, whose pad moves its rate across and its
    amount up (the tremolo's own "Freq" and "Depth"), framed by one named slider per parameter:
    "Skew" and "Mix" above, "Depth" on the left, "Freq" under the graph.

    The panel only edits parameters; the effect must outlive it.
*/
class TremoloUI  : public ColorShiftingComponent,
                   public juce::SettableTooltipClient
{
public:
    explicit TremoloUI (TremoloProcessor& processorToEdit);
    ~TremoloUI() override;

    void resized() override;

    WaveGeneratorGraph& getWaveGraph() noexcept             { return waveGraph; }
    VL_Slider* getSlider (int index) const noexcept         { return sliders[index]; }
    int getNumSliders() const noexcept                      { return sliders.size(); }

    static constexpr int defaultWidth = 250, defaultHeight = 150;

private:
    juce::OwnedArray<VL_Slider> sliders;
    WaveGeneratorGraph waveGraph;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TremoloUI)
};
