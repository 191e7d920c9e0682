#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

class LFO_Generator;

/*  The pictures of an oscillator's five drawn shapes, as the wave-shape selector shows them.
*/
namespace WaveShapeIcons
{
    /** Sine, falling ramp, rising ramp, triangle and square, in the oscillator's shape order. */
    constexpr int numDrawnShapes = 5;

    /** Outlines of the five shapes, one point per column of a picture `width` columns wide: four
        periods across, each spanning -height..height around y = 0 (screen y grows downwards),
        shaped by the oscillator's start phase, warp and tone (its distance above the master
        pitch). With the oscillator's stereo flag each gets an upside-down copy of itself below
        it, as the inverted channel sounds. All empty when width or height is below 1.
    */
    std::array<juce::Path, numDrawnShapes> drawShapes (const LFO_Generator& shapeSource, int width, int height);
}
