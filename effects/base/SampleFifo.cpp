/*
 * Passes samples through a circular buffer: an AbstractFifo hands out index ranges, and push and
 * read copy at those ranges. The constructor and resize give the index and the vector the same
 * size, so the ranges stay inside the vector.
 */
#include "effects/base/SampleFifo.h"

namespace
{
    // A FIFO of capacity 1 holds nothing, but it is a valid FIFO.
    int validCapacity (int capacity) noexcept    { return juce::jmax (1, capacity); }
}

SampleFifo::SampleFifo (int capacity)
    : fifo (validCapacity (capacity)),
      samples ((size_t) validCapacity (capacity), 0.0f)
{
}

void SampleFifo::resize (int newCapacity)
{
    fifo.setTotalSize (validCapacity (newCapacity));
    samples.assign ((size_t) validCapacity (newCapacity), 0.0f);
}

int SampleFifo::getCapacity() const noexcept    { return fifo.getTotalSize(); }
int SampleFifo::getNumReady() const noexcept    { return fifo.getNumReady(); }

void SampleFifo::push (const float* source, int numSamples) noexcept
{
    // Room that wraps comes in two pieces: with capacity 8 and start 6, five samples go to 6 and
    // 7, then 0 to 2. The scope advances the write position when it is destroyed, after the
    // copies, so the reader never sees slots not yet filled.
    const auto scope = fifo.write (juce::jmax (0, numSamples));

    std::copy (source, source + scope.blockSize1, samples.data() + scope.startIndex1);
    std::copy (source + scope.blockSize1, source + scope.blockSize1 + scope.blockSize2, samples.data() + scope.startIndex2);
}

int SampleFifo::read (float* destination, int numSamples) noexcept
{
    // This scope likewise frees its slots only after the copies, so the writer cannot overwrite
    // them too early.
    const auto scope = fifo.read (juce::jmax (0, numSamples));

    std::copy (samples.data() + scope.startIndex1, samples.data() + scope.startIndex1 + scope.blockSize1, destination);
    std::copy (samples.data() + scope.startIndex2, samples.data() + scope.startIndex2 + scope.blockSize2, destination + scope.blockSize1);

    return scope.blockSize1 + scope.blockSize2;
}
