#include "dsp/blocks/SampleFifo.h"

#include <algorithm>

SampleFifo::SampleFifo()
    : storage ((size_t) defaultCapacity, 0.0f)
{
}

void SampleFifo::setSize (int newCapacity)
{
    // The framework's FIFO needs at least two positions to hold anything.
    const auto capacity = std::max (2, newCapacity);

    const juce::SpinLock::ScopedLockType sl (readerLock);
    storage.assign ((size_t) capacity, 0.0f);
    fifo.setTotalSize (capacity);
}

int SampleFifo::getCapacity() const noexcept
{
    return fifo.getTotalSize();
}

int SampleFifo::write (const float* samples, int count) noexcept
{
    const auto scope = fifo.write (std::max (0, count));

    std::copy_n (samples, scope.blockSize1, storage.data() + scope.startIndex1);
    std::copy_n (samples + scope.blockSize1, scope.blockSize2, storage.data() + scope.startIndex2);

    return scope.blockSize1 + scope.blockSize2;
}

int SampleFifo::read (float* destination, int count)
{
    const juce::SpinLock::ScopedLockType sl (readerLock);
    const auto scope = fifo.read (std::max (0, count));

    std::copy_n (storage.data() + scope.startIndex1, scope.blockSize1, destination);
    std::copy_n (storage.data() + scope.startIndex2, scope.blockSize2, destination + scope.blockSize1);

    return scope.blockSize1 + scope.blockSize2;
}
