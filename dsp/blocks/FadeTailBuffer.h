#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** Hides the click of a jump: before a player moves its play position it writes a short, fading
    continuation of the old position into this stereo ring, and mixes the ring into its output
    over the following blocks.

    The ring is tailsPerRing tails long, so tails written in quick succession overlap instead of
    cutting each other off. writeOffset is where the next tail starts and where mixing reads.
*/
class FadeTailBuffer
{
public:
    /** A tail of 2000 samples until the player knows its sample rate. */
    static constexpr int defaultTailLength = 2000;
    static constexpr int tailsPerRing = 10;

    FadeTailBuffer();

    /** Sizes the ring for tails of the given length (in samples) and clears it. Allocates. */
    void prepare (int newTailLength);

    /** Writes what would have followed startPosition in source, read on at increment samples
        per output sample and fading from gain to 0, into the ring from writeOffset on. A start
        at or before the first sample, or past the end, writes nothing; near the end the tail is
        shortened to what remains, still fading to 0. */
    void writeFadeTail (double startPosition, const juce::AudioBuffer<float>& source, float gain, float increment) noexcept;

    /** Adds the ring into the block from writeOffset on, clears what it used and moves
        writeOffset on by the block's length. */
    void mixTail (juce::AudioBuffer<float>& block) noexcept;

    int getTailLength() const noexcept                        { return tailLength; }
    int getWriteOffset() const noexcept                       { return writeOffset; }
    const juce::AudioBuffer<float>& getSamples() const noexcept   { return samples; }

private:
    static constexpr int numChannels = 2;

    juce::AudioBuffer<float> samples;
    int writeOffset = 0;
    int tailLength = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FadeTailBuffer)
};
