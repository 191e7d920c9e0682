#pragma once

#include "ui/widgets/VL_Slider.h"

class GainProcessor;

/**
    The "Gain" panel: one knob for the effect's gain in the middle of a small square, without a
    name label.

    The panel only edits parameters; the effect must outlive it.
*/
class GainUI  : public ColorShiftingComponent
{
public:
    explicit GainUI (GainProcessor& processorToEdit);

    void resized() override;

    VL_Slider* getSlider (int index) const noexcept         { return sliders[index]; }
    int getNumSliders() const noexcept                      { return sliders.size(); }

    static constexpr int defaultWidth = 150, defaultHeight = 150;

    /** The knob's side, wherever the panel is sized. */
    static constexpr int knobSize = 60;

private:
    juce::OwnedArray<VL_Slider> sliders;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GainUI)
};
