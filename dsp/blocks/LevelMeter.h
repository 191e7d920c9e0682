#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** The smoothed per-channel RMS and peak readings that the level meters of a node show.

    A reading jumps up to a louder block at once and then decays towards quieter ones by its
    ballistics; readings that fall to the floor become 0. Every reading lies in 0..1, whatever
    the samples hold (a non-finite block reads as full scale).
*/
namespace LevelMeter
{
    /** How one reading follows the blocks: reading = max (reading, level) × keep + level ×
        (1 − keep), and 0 once it falls below floor (or to it, when zeroAtFloor).
    */
    struct Ballistics
    {
        float keep, floor;
        bool zeroAtFloor;
    };

    /** The node meters: 5 % of a quieter block per block (about half a second of release at
        typical block rates), silent below -100 dB.
    */
    inline constexpr Ballistics nodeBallistics { 0.95f, 1.0e-5f, false };

    /** The sample player's output meters: a slower RMS (4 % per block, down to 1e-8) beside a
        fast peak (20 % per block, down to -100 dB).
    */
    inline constexpr Ballistics playerRmsBallistics { 0.96f, 1.0e-8f, true };
    inline constexpr Ballistics playerPeakBallistics { 0.8f, 1.0e-5f, false };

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

    /** The same over the block's first numSamples samples (none when below 1), with the given
        ballistics for each reading.
    */
    void measure (const juce::AudioBuffer<float>& block, int numSamples, juce::Array<float>& rms, juce::Array<float>& peak,
                  Ballistics rmsBallistics, Ballistics peakBallistics) noexcept;

    /** One reading's update rule, exposed for the meters that share it. */
    float smooth (float reading, float blockLevel, Ballistics ballistics = nodeBallistics) noexcept;
}
