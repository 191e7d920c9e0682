#pragma once

#include "ui/deck/PhaseMonitor.h"
#include "ui/deck/PlaySpeedControl.h"
#include "ui/deck/TrackLoopControl.h"
#include "ui/widgets/VL_Button.h"

/**
    The deck's "Loop Roll" panel: hold a cell of the grid to roll a loop of 1/64 to 16 measures,
    drag to change its length. Beside it the deck's phase against the transport, its play speed
    and friction, and the loop length and trigger themselves, for MIDI mapping.

    It holds no audio logic: every control writes the deck's parameters, as MIDI and automation
    do. The children take the clicks; the panel takes none itself.
*/
class LoopRoller  : public ColorShiftingComponent,
                    public juce::TooltipClient
{
public:
    /** The panel for a deck; with none there is no phase strip, and the controls are inert. */
    explicit LoopRoller (Turntable* deck);
    ~LoopRoller() override;

    void paint (juce::Graphics&) override               {}
    void resized() override;
    juce::String getTooltip() override;

    PhaseMonitor* getPhaseMonitor() const noexcept      { return phaseMonitor.get(); }
    TrackLoopControl& getLoopGrid() noexcept            { return *loopGrid; }
    PlaySpeedControl& getSpeedControl() noexcept        { return *speedControl; }
    VL_Slider& getFrictionSlider() noexcept             { return *frictionSlider; }
    VL_Slider& getLengthSlider() noexcept               { return *lengthSlider; }
    VL_Button& getTriggerButton() noexcept              { return *triggerButton; }

    static constexpr int panelWidth = 350, panelHeight = 200;

private:
    Turntable* const deck;
    std::unique_ptr<PhaseMonitor> phaseMonitor;
    std::unique_ptr<TrackLoopControl> loopGrid;
    std::unique_ptr<PlaySpeedControl> speedControl;
    std::unique_ptr<VL_Slider> frictionSlider, lengthSlider;
    std::unique_ptr<VL_Button> triggerButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LoopRoller)
};
