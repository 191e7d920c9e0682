#pragma once

#include "base/style/ColorShiftingComponent.h"
#include "ui/widgets/VL_Button.h"
#include "ui/widgets/VL_Slider.h"

class Turntable;

/** The deck's "Scratching" panel: the scratch speed slider, "Friction", "Sensitivity" and the
    "Touch" button, to play with the mouse and map to MIDI. Holding the mouse on the scratch
    slider touches the platter. It holds no audio logic; the values are the deck's parameters.
*/
class ql_ScratchControl  : public ColorShiftingComponent,
                           public juce::TooltipClient
{
public:
    /** The panel for a deck; with none its controls are inert. */
    explicit ql_ScratchControl (Turntable* deck);
    ~ql_ScratchControl() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void resized() override;
    juce::String getTooltip() override;

    VL_Slider& getScratchSlider() noexcept                      { return *scratchSlider; }
    VL_Slider& getFrictionSlider() noexcept                     { return *frictionSlider; }
    VL_Slider& getSensitivitySlider() noexcept                  { return *sensitivitySlider; }
    VL_Button& getTouchButton() noexcept                        { return *touchButton; }

    static constexpr int panelWidth = 150, panelHeight = 200;

private:
    void setTouch (float value);

    Turntable* const deck;
    std::unique_ptr<VL_Slider> scratchSlider;
    std::unique_ptr<VL_Button> touchButton;
    std::unique_ptr<VL_Slider> frictionSlider, sensitivitySlider;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ql_ScratchControl)
};
