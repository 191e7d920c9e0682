#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <memory>

/** A ring buffer whose length changes on the audio thread within storage reserved beforehand.

    `reserve` allocates (not on the audio thread); `setLength` then shows the first samples of
    that storage as the ring, keeping the content and clearing what a longer ring newly shows.

    A length beyond the reservation is held to it for now and recorded as wanted. The message
    thread's `growIfWanted` then allocates larger storage and leaves it waiting; the next
    `setLength` takes it over, copying the ring into it, and hands the old storage back to the
    message thread, which frees it on its next call. The audio thread therefore never allocates,
    frees or locks, and never reads outside the storage it holds.
*/
class ReservedRing
{
public:
    ReservedRing() = default;
    ~ReservedRing();

    /** Allocates channels × samples (at least 1) and shows all of it, cleared. Drops any storage
        waiting to be taken over. Not while the audio thread uses the ring.
    */
    void reserve (int numChannels, int numSamples);

    /** Shows numSamples (at least 1) as the ring, up to the reservation. Audio thread; no
        allocation.
    */
    void setLength (int numSamples) noexcept;

    /** Message thread: frees storage the audio thread has let go and, when a longer ring was
        asked for, allocates storage for it. Returns true while a longer ring is still wanted.
    */
    bool growIfWanted();

    /** Silences the whole storage. Audio thread; no allocation. */
    void clear() noexcept;

    juce::AudioBuffer<float>& getRing() noexcept            { return ring; }
    int getLength() const noexcept                          { return ring.getNumSamples(); }
    int getReservedLength() const noexcept                  { return reservedLength.load(); }

private:
    using Storage = juce::AudioBuffer<float>;

    void takeOverGrownStorage() noexcept;
    void clearStorage (int start, int numSamples) noexcept;
    void freeHandedOverStorage() noexcept;

    std::unique_ptr<Storage> storage = std::make_unique<Storage>();
    Storage ring;

    // Handed from the message thread to the audio thread, and back.
    std::atomic<Storage*> grown { nullptr }, retired { nullptr };

    std::atomic<int> reservedLength { 0 }, wantedLength { 0 }, numChannels { 1 };
};
