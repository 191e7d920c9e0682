#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_events/juce_events.h>

/** The program's own transport position, shared by every processor of the module.

    It holds one position and answers `getPosition` with a copy of it. A new play head stands at
    quarter-note 0 in 4/4 at 120 bpm, with those three fields marked present.

    The root processor moves it once per block on the audio thread: `advance` runs the program's
    own clock, `takeOver` copies a host's transport. Neither locks nor allocates; readers on other
    threads take a copy of the position and use only that.
*/
class CustomPlayHead : public juce::AudioPlayHead,
                       public juce::ChangeBroadcaster
{
public:
    CustomPlayHead();

    juce::Optional<PositionInfo> getPosition() const override;

    /** Replaces the held position; listeners are not told. */
    void setPosition (const PositionInfo& newPosition);

    /** Runs the own clock on by one block: playing, the time in samples and seconds and the
        position in quarter notes move on at the stored tempo (120 bpm when none).
    */
    void advance (int numSamples, double sampleRate) noexcept;

    /** Copies a host's transport. Without a tempo the stored one stays, without a position in
        quarter notes the position the last block started at; a missing last bar start reads 0.
        A null play head, or one without a position, changes nothing.
    */
    void takeOver (juce::AudioPlayHead* hostPlayHead) noexcept;

    double getBpmOrDefault() const noexcept;

    /** The position in quarter notes before the last update. */
    double getPreviousPpq() const noexcept          { return previousPpq; }

    /** Samples the own clock has run. */
    double getSamplesElapsed() const noexcept       { return samplesElapsed; }

private:
    PositionInfo position;
    double previousPpq = 0.0;
    double samplesElapsed = 0.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomPlayHead)
};
