#pragma once

#include "base/style/ColorShiftingComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

/**
    The colour scheme editor: a small transient panel of three sliders (hue, saturation,
    brightness) that sets the seed colour of the whole interface while the user drags.

    Every change hands the values to the style sheet, which derives its palette from them, and
    tells the whole window that its look-and-feel changed. The panel owns itself: it closes as
    soon as the keyboard focus it had is no longer inside it (a click elsewhere, a newer panel),
    when it never got the focus within two seconds, or when its parent has gone, and at shutdown. It writes no settings.

    A panel whose look-and-feel is not the style sheet changes nothing.
*/
class ColorShifter  : public ColorShiftingComponent,
                      public juce::Slider::Listener,
                      public juce::Timer,
                      public juce::DeletedAtShutdown
{
public:
    /** Starts the sliders from this colour's hue, saturation and brightness. */
    explicit ColorShifter (juce::Colour initialColour);
    ~ColorShifter() override;

    /** Hands the sliders' values to the style sheet and tells the top-level component. */
    void applyColours();

    /** The size the opener gives the panel. */
    static constexpr int defaultWidth = 150;
    static constexpr int defaultHeight = 150;

    /** How often the panel checks whether it still has the focus. */
    static constexpr int focusCheckIntervalMs = 100;

    /** A panel that never got the focus gives up after this many checks (two seconds). */
    static constexpr int focusWaitTicks = 20;

    //==============================================================================
    void mouseDrag (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void sliderValueChanged (juce::Slider*) override;
    void timerCallback() override;

private:
    void setUpSlider (juce::Slider& slider);
    void paintHueStrip (juce::Graphics& g);

    juce::Slider hueSlider, contrastSlider, saturationSlider, brightnessSlider;
    bool hasHadFocus = false;
    int ticksWaitedForFocus = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ColorShifter)
};
