#pragma once

#include "base/style/ColorShiftingComponent.h"
#include "ui/effects/graphs/ParaFreqGraph.h"
#include "ui/widgets/BasicSelector.h"
#include "ui/widgets/VL_Slider.h"

class ParametricEQProcessor;

/**
    The parametric equaliser's panel (300 × 200, named "ql filter control"): a band selector
    ("1" to "4"), a column of three knobs on the second band's first three parameters, and the
    frequency graph. The selector and the graph pick the same band: a row marks its band's ring,
    a ring picked in the graph selects its row, and a row below the fourth clears the pick.
    The processor's change messages only repaint. The processor must outlive the panel.
*/
class ParaEQControls  : public ColorShiftingComponent,
                        public juce::ChangeListener
{
public:
    explicit ParaEQControls (ParametricEQProcessor& processorToEdit);
    ~ParaEQControls() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    ParaFreqGraph& getGraph() noexcept                  { return graph; }
    BasicSelector& getBandSelector() noexcept           { return bandSelector; }
    VL_Slider* getSlider (int index) const noexcept     { return sliders[index]; }

    /** The knobs' band (the second) and how many of its parameters they show. */
    static constexpr int knobBand = 1, numKnobs = 3;

    static constexpr int defaultWidth = 300, defaultHeight = 200;

private:
    ParametricEQProcessor& processor;
    ParaFreqGraph graph;
    BasicSelector bandSelector;
    juce::OwnedArray<VL_Slider> sliders;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParaEQControls)
};
