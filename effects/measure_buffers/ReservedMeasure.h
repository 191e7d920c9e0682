#pragma once

#include "effects/base/ReservedRing.h"
#include "platform/RealtimeAsyncUpdater.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <memory>

/** A multi-channel buffer one measure long for effects that record the song's measure, whose
    storage is reserved ahead for the longest measure expected.

    The audio thread sets the length each block (`setLength`): within the reservation the buffer
    shows that many samples, cleared whenever the length changes. A longer measure is asked of the
    message thread, which allocates storage for it and hands it over; until the audio thread has
    taken it, `setLength` answers false and the owner passes its input on untouched. The storage
    given up is deleted on the message thread as well, so a block never allocates or frees.
*/
class ReservedMeasure  : private RealtimeAsyncUpdater
{
public:
    /** The longest measure reserved at preparation: 6 s holds a 4/4 bar down to 40 bpm. */
    static constexpr double reservedSeconds = 6.0;

    /** Owners count shorter measures (a tempo far beyond any song's) as this many samples, so
        that a block's pieces, a measure's halves and sixteenths stay whole numbers of samples.
    */
    static constexpr int shortestMeasure = 1000;

    ReservedMeasure();
    ~ReservedMeasure() override;

    /** Allocates channels × samples (cleared) and forgets any hand-over. Not the audio thread. */
    void reserve (int numChannels, int numSamples);

    /** Shows numSamples (at least 1) of the storage; true when it could. Audio thread. */
    bool setLength (int numSamples) noexcept;

    juce::AudioBuffer<float>& getBuffer() noexcept        { return active->getRing(); }
    int getLength() const noexcept                        { return active->getLength(); }
    int getReservedLength() const noexcept                { return active->getReservedLength(); }

    /** Zeroes the samples shown. */
    void clear() noexcept;

private:
    enum HandOver
    {
        idle,       // the message thread may fill `spare`
        ready,      // `spare` waits for the audio thread
        retired     // `spare` holds the storage given up, for the message thread to delete
    };

    void handleAsyncUpdate() override;
    void takeSpare() noexcept;

    std::unique_ptr<ReservedRing> active, spare;
    std::atomic<int> handOver { idle };
    std::atomic<int> requestedLength { 0 };
    int numChannels = 1;

    JUCE_DECLARE_NON_COPYABLE (ReservedMeasure)
};
