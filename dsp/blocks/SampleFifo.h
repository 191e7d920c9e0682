#pragma once

#include <juce_core/juce_core.h>

#include <limits>
#include <vector>

/** A single-writer, single-reader queue of float samples by which an effect hands a thinned copy
    of its output to its panel.

    The audio thread writes without waiting: samples that find the queue full are dropped. The
    panel reads on its timer. Reading takes a short lock of the readers; resizing and the window
    read take it too, and also a storage lock that the writer only ever tries: a push that meets
    a resize or a window being copied drops its samples instead of waiting, so neither a resize,
    even one asked for by a reader, nor the writer ever works on storage the other side uses.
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

    /** Moves everything waiting into destination, treated as a ring: the oldest lands at
        startIndex (taken modulo the destination's size) and the copy wraps round to index 0.
        When more waits than the destination holds, the oldest are dropped first, so what it
        receives is the newest run. Returns how many were copied: 0 for a negative startIndex
        (nothing is read then) or an empty destination (everything waiting is dropped).
    */
    int readAll (std::vector<float>& destination, int startIndex);

    /** Copies the newest `count` samples, oldest first, into destination, whether or not they
        were read before, and marks everything waiting as read: the moving window a spectrum view
        analyses.

        The window ends at the newest sample written. A queue with fewer than 2 × count + 1
        positions is first resized to that (and so reads zeros until the writer fills it): room
        for the window and as much again. A push during the copy is dropped.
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
