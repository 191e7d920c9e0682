#pragma once

#include "base/style/ColorShiftingComponent.h"
#include "sampler/SamplePlayer.h"

/**
    The sample player's play-mode switch: shows the mode's name ("Loop", "Sample", "Drum",
    "Track") on a transport body, and a click moves the player on to the next mode.

    The player is held weakly: once it has gone the switch shows nothing and a click changes
    nothing. Message thread only.
*/
class PlayModeToggle  : public ColorShiftingComponent,
                        public juce::SettableTooltipClient,
                        public juce::ChangeListener
{
public:
    explicit PlayModeToggle (SamplePlayer& player);
    ~PlayModeToggle() override;

    /** The name shown now; empty once the player has gone. */
    juce::String getShownName() const;

    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override     { repaint(); }

    static constexpr const char* tooltipText = "Play mode\nIndicates the current play mode: Track, Sample, Loop or Drum";

private:
    juce::WeakReference<SamplePlayer> player;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlayModeToggle)
};
