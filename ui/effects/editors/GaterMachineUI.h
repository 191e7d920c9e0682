#pragma once

#include "ui/effects/graphs/ChanceSequenceUI.h"
#include "ui/widgets/VL_Slider.h"

class GaterProcessor;

/**
    The panel of the "Chance Gate" (250 × 200): the step chances across the upper half and a
    square knob per parameter below them ("Attack", "Release").
*/
class GaterMachineUI  : public ColorShiftingComponent,
                        public juce::SettableTooltipClient
{
public:
    explicit GaterMachineUI (GaterProcessor& processorToEdit);
    ~GaterMachineUI() override;

    void resized() override;

    ChanceSequenceUI& getSequenceEditor() noexcept          { return sequenceEditor; }
    VL_Slider* getSlider (int index) const noexcept         { return sliders[index]; }
    int getNumSliders() const noexcept                      { return sliders.size(); }

    static constexpr int defaultWidth = 250, defaultHeight = 200;

private:
    ChanceSequenceUI sequenceEditor;
    GaterProcessor& processor;
    juce::OwnedArray<VL_Slider> sliders;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GaterMachineUI)
};
