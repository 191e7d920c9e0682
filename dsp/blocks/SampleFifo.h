#pragma once

#include <juce_core/juce_core.h>

#include <limits>
#include <vector>

/** A single-writer, single-reader queue of float samples by which an effect hands a thinned copy
    of its output to its panel.

    The audio thread writes without waiting: samples that find the queue full are dropped. The
    panel reads on its timer. Reading takes a short lock of the readers; resizing takes it too,
    and also a storage lock that the writer only ever tries: a push that meets a resize drops its
    samples instead of waiting, so a resize, even one asked for by a reader, never pulls the
    storage from under either side.
*/
class SampleFifo
{
public:
    static constexpr int defaultCapacity = 512;

    SampleFifo();

    /** Empties the queue and gives it room for `newCapacity` positions (one stays unused, so it
        holds newCapacity - 1 samples), zero-filled. Safe while the writer runs.
    */
    void setSize (int newCapacity);

    int getCapacity() const noexcept;

    /** Copies as many of the samples as there is free space for; the rest are dropped.
        Returns how many were taken.
    */
    int write (const float* samples, int count) noexcept;

    /** Moves up to `count` of the oldest samples out; returns how many. */
    int read (float* destination, int count);

    /** Copies the newest `count` samples, oldest first, into destination, whether or not they
        were read before, and marks everything waiting as read: the moving window a spectrum view
        analyses.

        The window ends at the newest sample written. A queue with fewer than 2 × count + 1
        positions is first resized to that (and so reads zeros until the writer fills it).
        Returns false, copying nothing, for a count below 1 or one too large to size the queue
        for.
    */
    bool readLatestSamples (float* destination, int count);

    /** The largest window `readLatestSamples` takes: 2 × count + 1 positions must fit an int. */
    static constexpr int maximumWindow = (std::numeric_limits<int>::max() - 1) / 2;

    int getNumReady() const noexcept    { return fifo.getNumReady(); }

private:
    /** Resizes under the storage lock; the caller holds the reader lock. */
    void resizeStorage (int newCapacity);

    /** The position after the newest sample, given the scope of a read that took all ready. */
    int endOfNewest (const juce::AbstractFifo::ScopedRead& everythingReady) const noexcept;

    juce::SpinLock readerLock, storageLock;
    juce::AbstractFifo fifo { defaultCapacity };
    std::vector<float> storage;

    JUCE_DECLARE_NON_COPYABLE (SampleFifo)
};
