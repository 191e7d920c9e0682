#pragma once

#include "base/style/ColorShiftingComponent.h"

class SamplePlayer;

/**
    The sample player's play-mode switch: shows the mode's name ("Loop", "Sample", "Drum",
    "Track") on a transport body, and a click moves the player on to the next mode.

    The player outlives the switch. Message thread only.
*/
class PlayModeToggle  : public ColorShiftingComponent,
                        public juce::SettableTooltipClient,
                        public juce::ChangeListener
{
public:
    explicit PlayModeToggle (SamplePlayer& player);
    ~PlayModeToggle() override;

    /** The name shown now. */
    juce::String getShownName() const;

    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override     { repaint(); }

    static constexpr const char* tooltipText = "Play mode\nIndicates the current play mode: Track, Sample, Loop or Drum";

private:
    SamplePlayer& player;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlayModeToggle)
};
