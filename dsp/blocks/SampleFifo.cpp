#include "dsp/blocks/SampleFifo.h"

#include <algorithm>

SampleFifo::SampleFifo()
    : storage ((size_t) defaultCapacity, 0.0f)
{
}

void SampleFifo::setSize (int newCapacity)
{
    const juce::SpinLock::ScopedLockType sl (readerLock);
    resizeStorage (newCapacity);
}

void SampleFifo::resizeStorage (int newCapacity)
{
    // The framework's FIFO needs at least two positions to hold anything.
    const auto capacity = std::max (2, newCapacity);

    const juce::SpinLock::ScopedLockType sl (storageLock);
    storage.assign ((size_t) capacity, 0.0f);
    fifo.setTotalSize (capacity);
}

int SampleFifo::getCapacity() const noexcept
{
    return fifo.getTotalSize();
}

int SampleFifo::write (const float* samples, int count) noexcept
{
    const juce::SpinLock::ScopedTryLockType resizing (storageLock);

    if (! resizing.isLocked())
        return 0;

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

int SampleFifo::readAll (std::vector<float>& destination, int startIndex)
{
    if (startIndex < 0)
        return 0;

    const juce::SpinLock::ScopedLockType sl (readerLock);
    const auto room = (int) std::min (destination.size(), (size_t) std::numeric_limits<int>::max());

    // The read position is the reader's own, so dropping the oldest never disturbs the writer;
    // the count is taken again because the writer may have pushed more meanwhile.
    for (auto excess = fifo.getNumReady() - room; excess > 0; excess = fifo.getNumReady() - room)
        fifo.finishedRead (excess);

    if (room == 0)
        return 0;

    const auto scope = fifo.read (room);
    auto at = startIndex % room;

    const auto copyWrapping = [&] (int from, int count)
    {
        const auto firstPart = std::min (count, room - at);
        std::copy_n (storage.data() + from, firstPart, destination.data() + at);
        std::copy_n (storage.data() + from + firstPart, count - firstPart, destination.data());
        at = (at + count) % room;
    };

    copyWrapping (scope.startIndex1, scope.blockSize1);
    copyWrapping (scope.startIndex2, scope.blockSize2);
    return scope.blockSize1 + scope.blockSize2;
}

bool SampleFifo::readLatestSamples (float* destination, int count)
{
    if (count < 1 || count > maximumWindow)
        return false;

    const juce::SpinLock::ScopedLockType sl (readerLock);
    const auto windowCapacity = 2 * count + 1;

    if (getCapacity() < windowCapacity)
        resizeStorage (windowCapacity);

    // The window reaches back into space the writer may fill, so a push that comes during the
    // copy is dropped rather than written under it.
    const juce::SpinLock::ScopedLockType copying (storageLock);
    const auto length = getCapacity();

    // Taking everything ready marks it read when the scope ends, after the copy below.
    const auto everythingReady = fifo.read (length);
    const auto start = (endOfNewest (everythingReady) + length - count) % length;
    const auto firstPart = std::min (count, length - start);

    std::copy_n (storage.data() + start, firstPart, destination);
    std::copy_n (storage.data(), count - firstPart, destination + firstPart);
    return true;
}

int SampleFifo::endOfNewest (const juce::AbstractFifo::ScopedRead& everythingReady) const noexcept
{
    if (everythingReady.blockSize2 > 0)
        return everythingReady.blockSize2;

    if (everythingReady.blockSize1 > 0)
        return (everythingReady.startIndex1 + everythingReady.blockSize1) % getCapacity();

    // Nothing waits, so the write position is where the last read ended: ask the writer's side
    // where it would write next (an empty queue always has room).
    int writeStart = 0, writeSize = 0, unusedStart = 0, unusedSize = 0;
    fifo.prepareToWrite (1, writeStart, writeSize, unusedStart, unusedSize);
    return writeStart;
}
