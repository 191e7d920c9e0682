#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** The smoothed per-channel RMS and peak readings that the level meters of a node show.

    A reading jumps up to a louder block at once and then decays by 5 % per block towards quieter
    ones; readings below 1e-5 become 0. Every reading lies in 0..1, whatever the samples hold
    (a non-finite block reads as full scale).
*/
namespace LevelMeter
{
    /** The most channels metered; the reading arrays reserve this many so that growing them never
        moves entries that meters point at.
    */
    inline constexpr int maxChannels = 8;

    /** Gives both arrays maxChannels of storage and two zero readings. */
    void initialise (juce::Array<float>& rms, juce::Array<float>& peak);

    /** Measures the block's channels (up to maxChannels) into the two arrays, growing them with
        zeros to the channel count first. No allocation once initialised.
    */
    void measure (const juce::AudioBuffer<float>& block, juce::Array<float>& rms, juce::Array<float>& peak) noexcept;

    /** One reading's update rule, exposed for the meters that share it. */
    float smooth (float reading, float blockLevel) noexcept;
}
