#pragma once

#include "effects/base/ModulatedDelaySweep.h"
#include "effects/base/ReservedRing.h"

/** The delay core of the flanger and the vibrato: a swept read of a delay ring, with a feedback
    ring that brings the wet signal back into the input one ring length later, and a stereo
    spread of the wet image.

    Both rings are reserved by `prepare` for a long measure, so the audio thread only moves their
    lengths within that storage; a longer measure waits for `growRingsIfWanted`. Blocks must not be longer than the prepared block size.
*/
class SweptFeedbackDelay
{
public:
    /** Sizes for a first block of 512 samples and a delay ring of 2048, before any prepare. */
    SweptFeedbackDelay();

    /** Reserves the rings (delay: reservedLength; feedback: a sixteenth of it, at least a
        block) and shows a two-second delay ring and a one-block feedback ring. Keeps positions.
    */
    void prepare (double sampleRate, int maximumBlockSize, int reservedLength);

    /** Moves the ring lengths (held to their reservations); positions stay inside them. */
    void setRingLengths (int delayLength, int feedbackLength) noexcept;

    /** Message thread: grows the reservations that a longer ring has asked for (see
        `ReservedRing::growIfWanted`). Returns true while one is still waiting.
    */
    bool growRingsIfWanted();

    /** Adds the recirculated signal to the block and writes the block into the delay ring. */
    void writeInput (juce::AudioBuffer<float>& block) noexcept;

    /** Reads the wet signal for n samples: the delay is meanDelay less the modulation (samples,
        turned into increments in place). Returns the wet view of n samples.
    */
    juce::AudioBuffer<float>& readWet (juce::AudioBuffer<float>& modulation, double meanDelay, int n) noexcept;

    /** Writes the wet signal into the feedback ring with a gain moving to `feedback`. */
    void feedBack (float feedback, int n) noexcept;

    /** Scales the side signal of the wet image by width (1 leaves it, 0 makes it mono). */
    void spread (float width, int n) noexcept;

    /** Moves the write positions on by n samples. */
    void advance (int n) noexcept;

    /** Clears both rings and the sweep's memory: after a non-finite block. */
    void clear() noexcept;

    ModulatedDelaySweep& getSweep() noexcept            { return sweep; }
    juce::AudioBuffer<float>& getWet() noexcept         { return wetView; }
    int getDelayLength() const noexcept                 { return delayRing.getLength(); }
    int getFeedbackLength() const noexcept              { return feedbackRing.getLength(); }
    int getReservedDelayLength() const noexcept         { return delayRing.getReservedLength(); }

    /** The recirculation comes back a sixteenth of a measure later. */
    static constexpr int feedbackDivision = 16;

private:
    ReservedRing delayRing, feedbackRing;
    juce::AudioBuffer<float> wetBuffer, wetView;
    ModulatedDelaySweep sweep;

    int writePosition = 0;
    int feedbackPosition = 0;
    float previousFeedback = 0.0f;
};
