#pragma once

#include "ui/widgets/VL_Button.h"
#include "ui/widgets/VL_Slider.h"

#include <memory>

class SarvoniProcessor;

/**
    The "Sarvoni" panel (670 × 280): the inner graphic equaliser's own panel, and beside it the
    "Limit" and "Filter" switches over the "Q" and "Mix" knobs. The band gains are edited in the
    equaliser's panel, so their sliders here stay unplaced. The processor must outlive the panel.
*/
class SarvoniProcessorUI  : public ColorShiftingComponent
{
public:
    explicit SarvoniProcessorUI (SarvoniProcessor& processorToEdit);
    ~SarvoniProcessorUI() override;

    void resized() override;

    VL_Slider* getSlider (int index) const noexcept         { return sliders[index]; }
    int getNumSliders() const noexcept                      { return sliders.size(); }
    VL_Button& getLimitButton() noexcept                    { return limitButton; }
    VL_Button& getFilterButton() noexcept                   { return filterButton; }

    /** The graphic equaliser's panel; none when no panel maker is installed. */
    juce::Component* getEqEditor() const noexcept           { return eqEditor.get(); }

    static constexpr int defaultWidth = 670, defaultHeight = 280;

private:
    SarvoniProcessor& processor;
    juce::OwnedArray<VL_Slider> sliders;
    std::unique_ptr<juce::Component> eqEditor;
    VL_Button limitButton, filterButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SarvoniProcessorUI)
};
