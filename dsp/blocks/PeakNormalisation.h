#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** The level every short clip and finished loop is brought to: its largest magnitude becomes
    `normalisedPeak`, unless that needs more than `maximumNormalisingGain`.
*/
namespace PeakNormalisation
{
    /** 0.707, about -3 dB: leaves headroom for layering pads. */
    inline constexpr float normalisedPeak = 0.707f;

    /** Quieter material (below about -43 dB) is taken for near-silence and left alone. */
    inline constexpr float maximumNormalisingGain = 100.0f;

    /** The largest magnitude over all channels; 0 for a buffer marked clear or without samples. */
    float findPeak (const juce::AudioBuffer<float>& buffer) noexcept;
}

/** Scales the buffer in place so that its largest magnitude, positive or negative, becomes
    0.707. Silent, non-finite and very quiet buffers (gain above 100) are left unchanged.
*/
void normaliseToPeak (juce::AudioBuffer<float>& buffer) noexcept;
