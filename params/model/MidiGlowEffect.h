#pragma once

#include <juce_graphics/juce_graphics.h>

/** The glow a parameter's views draw around themselves while the parameter is MIDI-mapped: a
    blurred copy of the control in the glow colour under the control, then a faint tint over it.
*/
class MidiGlowEffect  : public juce::GlowEffect
{
public:
    /** The program-wide glow colour: a soft cyan, apart from every style sheet colour. */
    static inline const juce::Colour defaultColour { 0x9900e5ff };

    MidiGlowEffect() = default;

    void applyEffect (juce::Image& sourceImage, juce::Graphics& destContext, float scaleFactor, float alpha) override;

    float radius = 2.0f;
    juce::Colour colour = defaultColour;

private:
    // The tint over the control never hides it.
    static constexpr float largestTintAlpha = 0.2f;
};
