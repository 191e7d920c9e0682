#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/*  The waveshaping stages of the overdrive, on the first channels of a block. */

/** The cubic soft clipper: 1.5 x − 0.5 x³ within ±1, ±1 beyond. */
void softClip (juce::AudioBuffer<float>& block, int numChannels, int numSamples) noexcept;

/** The power-law shaper: x becomes sign(x) × |x|^(1 / (1 + 2 amount)), amount 0 … 1 (0 leaves
    the signal as it is, 1 takes the cube root).
*/
void fatten (juce::AudioBuffer<float>& block, int numChannels, int numSamples, float amount) noexcept;
