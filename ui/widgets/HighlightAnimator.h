#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A transparent overlay that flashes a rounded frame over its owner and lets it fade out.
    The owner sets the colour and the level and starts the timer; every tick the level falls by
    8 % until it is no more than 0.05, when it becomes 0 and the timer stops.
*/
class HighlightAnimator  : public juce::Component,
                           public juce::Timer
{
public:
    HighlightAnimator();
    ~HighlightAnimator() override;

    void paint (juce::Graphics& g) override;
    void timerCallback() override;

    /** Sets the colour and level and starts fading at the given tick period. */
    void flash (juce::Colour flashColour, float startLevel, int tickMs);

    juce::Colour colour;
    float level = 0.0f;

    /** Each tick keeps this share of the level. */
    static constexpr float fadePerTick = 0.92f;

    /** A level this low ends the flash. */
    static constexpr float endLevel = 0.05f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HighlightAnimator)
};
