#pragma once

#include "ui/widgets/VL_Slider.h"
#include "ui/widgets/ShownState.h"

class Turntable;

/**
    The slider of a deck's "Play Speed", with a live bar over it that shows how fast the deck
    really turns ("FreqShift"): none at normal speed, down towards the bottom edge as the deck
    runs up to twice the speed, up towards the top as it slows to a stop. Looks every 100 ms and repaints when the speed changed.
    The fader is too narrow for a caption: its value shows over it, upright along its length,
    while the hand holds it.
*/
class PlaySpeedControl  : public VL_Slider
{
public:
    /** Unbound when the deck is none or its parameter list has no "Play Speed". */
    explicit PlaySpeedControl (Turntable* deck);

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

    static constexpr int repaintIntervalMs = 100;

private:
    ShownState<float> shownSpeed;
    void timerCallback() override;
    void paintSpeedBar (juce::Graphics& g);

    Turntable* const deck;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlaySpeedControl)
};
