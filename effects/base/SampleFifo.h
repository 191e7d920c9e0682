#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** A stream of samples from the audio thread to a panel: one writer, one reader, lock-free.

    The two positions are those of a juce::AbstractFifo (atomic), so the writer never waits for
    the reader. A FIFO of capacity c holds at most c - 1 samples; samples pushed into a full FIFO
    are dropped.
*/
class SampleFifo
{
public:
    /** Panels' scopes and histories mostly need no more than this many samples between repaints. */
    static constexpr int defaultCapacity = 512;

    explicit SampleFifo (int capacity = defaultCapacity);

    /** Empties the FIFO and gives it a new capacity, zero-filled. Not for the audio thread, and
        never while the other side is reading or writing. */
    void resize (int newCapacity);

    int getCapacity() const noexcept;
    int getNumReady() const noexcept;

    /** Writer side: stores as many of the samples as there is room for. */
    void push (const float* samples, int numSamples) noexcept;

    /** Reader side: moves up to numSamples of the oldest samples out; returns how many it moved. */
    int read (float* destination, int numSamples) noexcept;

private:
    juce::AbstractFifo fifo;
    std::vector<float> samples;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SampleFifo)
};
