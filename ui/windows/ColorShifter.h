#pragma once

#include "base/style/ColorShiftingComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

/**
    The colour scheme editor: a small transient panel of three sliders (hue, saturation,
    brightness) that sets the seed colour of the whole interface while the user drags.

    Every change hands the values to the style sheet, which derives its palette from them, and
    tells the whole window that its look-and-feel changed. The panel owns itself: it closes as
    soon as another component of the program has the keyboard focus (a click elsewhere, a newer
    panel) or its parent has gone, and at shutdown. In its first half second it takes back a
    focus moved without a mouse press (the window system's, after a menu chosen with the mouse); while
    another program has the focus, it waits for its window to get the focus back. It writes no settings.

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

    /** For this many checks (half a second) after opening, the panel takes back a focus that
        went elsewhere without a mouse press (the window system handing it back after a menu).
    */
    static constexpr int focusWaitTicks = 5;

    //==============================================================================
    void mouseDrag (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void sliderValueChanged (juce::Slider*) override;
    void focusGained (FocusChangeType) override;
    void focusOfChildComponentChanged (FocusChangeType) override;
    void timerCallback() override;

private:
    bool waitsForFocus();
    void setUpSlider (juce::Slider& slider);
    void paintHueStrip (juce::Graphics& g);

    juce::Slider hueSlider, contrastSlider, saturationSlider, brightnessSlider;
    // The time of the last press before the panel opened (the one that chose it).
    const juce::Time pressBeforeOpening;
    bool hasHadFocus = false;
    int ticksOpen = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ColorShifter)
};
