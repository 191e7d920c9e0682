#pragma once

#include "ui/effects/graphs/EnvGraph.h"
#include "ui/widgets/VL_Slider.h"

class EnvFollowerProcessor;

/**
    The envelope follower's editor: its level and envelope graph across the upper half and one
    knob per parameter in a row across the lower half. The threshold is set on its knob.
*/
class EnvFollowerUI  : public ColorShiftingComponent
{
public:
    explicit EnvFollowerUI (EnvFollowerProcessor& processorToEdit);
    ~EnvFollowerUI() override;

    void resized() override;

    EnvGraph& getGraph() noexcept                           { return graph; }
    VL_Slider* getSlider (int index) const noexcept         { return sliders[index]; }
    int getNumSliders() const noexcept                      { return sliders.size(); }

    static constexpr int defaultWidth = 400, defaultHeight = 200;

private:
    EnvFollowerProcessor& processor;
    juce::OwnedArray<VL_Slider> sliders;
    EnvGraph graph;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EnvFollowerUI)
};
