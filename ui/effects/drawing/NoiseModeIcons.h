#pragma once

#include <juce_graphics/juce_graphics.h>

/*  The two pictures of the bit crusher's noise-mode switch, in a 100-unit square: steady noise
    (an even band of random-looking spikes) and noise that follows the signal (spikes under a
    swelling envelope).
*/

/** Noise at one level: "Noise Mode" off. */
juce::Path steadyNoiseIcon();

/** Noise whose level follows the signal: "Noise Mode" on. */
juce::Path followingNoiseIcon();
