#pragma once

#include "ui/deck/LoopWaveform.h"
#include "ui/widgets/VL_Button.h"
#include "ui/widgets/VL_Slider.h"

#include <array>

class Turntable;

/**
    The deck's "Slicer" panel: eight buttons that jump to the eight points of the measure, held
    to stutter there, over a picture of the measure, with the stutter length ("Slice Length") and
    the pitch ("Play Speed") below.

    It holds no logic: the buttons drive the deck's momentary "Slice 1" … "Slice 8", whose
    reaction in the deck makes the jump and holds "Slice Trigger".
*/
class ql_Slicer  : public ColorShiftingComponent,
                   public juce::TooltipClient
{
public:
    /** The panel for a deck; with none, or too few parameters, its controls are inert. */
    explicit ql_Slicer (Turntable* deck);
    ~ql_Slicer() override;

    void paint (juce::Graphics&) override               {}
    void resized() override;
    juce::String getTooltip() override;

    VL_Slider& getStutterSlider() noexcept              { return *stutterSlider; }
    VL_Slider& getPitchSlider() noexcept                { return *pitchSlider; }
    LoopWaveform& getOverview() noexcept                { return *overview; }

    /** Slice button k, for k from 1 to 8. */
    VL_Button& getSliceButton (int k) noexcept          { return *sliceButtons[(size_t) (k - 1)]; }

    static constexpr int panelWidth = 350, panelHeight = 200;

private:
    Turntable* const deck;
    std::unique_ptr<VL_Slider> stutterSlider, pitchSlider;
    std::unique_ptr<LoopWaveform> overview;
    std::array<std::unique_ptr<VL_Button>, 8> sliceButtons;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ql_Slicer)
};
