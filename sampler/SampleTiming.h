#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** Musical time and clip helpers shared by the sample player, its pads and its waveform view.
    Every function is pure and safe on the audio thread, except `keepNameCharacters`, which
    builds a string.
*/
namespace SampleTiming
{
    /** The share 0 <= p < 1 of the current measure that has passed. No position, or a tempo
        that is present and 0, gives 0; a measure counts the numerator's beats (4 without a time
        signature), held to 2..20.
    */
    double measurePhase (const juce::Optional<juce::AudioPlayHead::PositionInfo>& position) noexcept;

    /** The tempo at which a clip of that length is one measure of four beats, folded into
        80..200 by doubling or halving; 120 without a length or a rate, or when no fold fits.
    */
    float tempoFromLength (int lengthInSamples, int sampleRate) noexcept;

    /** 2 ^ (semitones / 12). */
    double semitoneRatio (double semitones) noexcept;

    /** The text with everything but ASCII letters, digits and "_" removed. */
    juce::String keepNameCharacters (const juce::String& text);
}
