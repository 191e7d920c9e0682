#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** A single-writer, single-reader queue of float samples by which an effect hands a thinned copy
    of its output to its panel.

    The audio thread writes without waiting: samples that find the queue full are dropped. The
    panel reads on its timer. Resizing (from an effect's preparation) and reading take a short
    lock that the writer never takes, so a resize cannot pull the storage from under a reader.
*/
class SampleFifo
{
public:
    static constexpr int defaultCapacity = 512;

    SampleFifo();

    /** Empties the queue and gives it room for `newCapacity` positions (one stays unused, so it
        holds newCapacity - 1 samples), zero-filled. Not to be called while the writer runs.
    */
    void setSize (int newCapacity);

    int getCapacity() const noexcept;

    /** Copies as many of the samples as there is free space for; the rest are dropped.
        Returns how many were taken.
    */
    int write (const float* samples, int count) noexcept;

    /** Moves up to `count` of the oldest samples out; returns how many. */
    int read (float* destination, int count);

    int getNumReady() const noexcept    { return fifo.getNumReady(); }

private:
    juce::SpinLock readerLock;
    juce::AbstractFifo fifo { defaultCapacity };
    std::vector<float> storage;

    JUCE_DECLARE_NON_COPYABLE (SampleFifo)
};
