#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** Where a parameter learns the device sample rate and the host's latest position.

    The owner of the program-wide transport state implements it; the audio processing writes
    that state, and readers call these on any thread, so both must be lock-free.
*/
struct TransportSource
{
    virtual ~TransportSource() = default;

    /** The device sample rate in Hz, 0 while no audio device runs. */
    virtual double getCurrentSampleRate() const noexcept = 0;

    /** The latest host position; any part may be missing. */
    virtual juce::AudioPlayHead::PositionInfo getCurrentPosition() const noexcept = 0;
};
