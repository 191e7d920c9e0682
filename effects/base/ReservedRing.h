#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** A ring buffer whose length changes on the audio thread within storage reserved beforehand.

    `reserve` allocates (not on the audio thread); `setLength` then shows the first samples of
    that storage as the ring, keeping the content and clearing what a longer ring newly shows.
    A length beyond the reservation is held to it, so a block never allocates and never reads
    outside the storage.
*/
class ReservedRing
{
public:
    /** Allocates channels × samples (at least 1) and shows all of it, cleared. */
    void reserve (int numChannels, int numSamples);

    /** Shows numSamples (1 up to the reservation) as the ring. Audio thread; no allocation. */
    void setLength (int numSamples) noexcept;

    void clear() noexcept                                   { storage.clear(); }

    juce::AudioBuffer<float>& getRing() noexcept            { return ring; }
    int getLength() const noexcept                          { return ring.getNumSamples(); }
    int getReservedLength() const noexcept                  { return storage.getNumSamples(); }

private:
    juce::AudioBuffer<float> storage, ring;
};
