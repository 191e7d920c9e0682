#pragma once

#include "base/style/ColorShiftingComponent.h"
#include "ui/widgets/VL_Slider.h"

#include <memory>

class ReverbProcessor;

/**
    The reverb's panel (400 × 200): a square block of four knobs ("Size", "Damping" over
    "Width", "PreDelay"), the panel of the send's filter in its compact layout, and a thin
    full-height "Mix" strip at the right edge. "Freeze" has no control here.

    A reverb without a send filter shows no filter panel; the other controls stay where they
    would be. The processor must outlive the panel.
*/
class Reverb_Editor  : public ColorShiftingComponent
{
public:
    explicit Reverb_Editor (ReverbProcessor& processor);
    ~Reverb_Editor() override;

    void resized() override;

    VL_Slider* getSlider (int index) const noexcept     { return sliders[index]; }
    int getNumSliders() const noexcept                  { return sliders.size(); }

    /** The send filter's panel, or null. */
    juce::Component* getFilterEditor() const noexcept   { return filterEditor.get(); }

    static constexpr int defaultWidth = 400, defaultHeight = 200;

private:
    juce::OwnedArray<VL_Slider> sliders;
    std::unique_ptr<juce::Component> filterEditor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Reverb_Editor)
};
