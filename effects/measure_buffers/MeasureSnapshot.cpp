#include "effects/measure_buffers/MeasureSnapshot.h"

void MeasureSnapshot::reserve (int numChannels, int numSamples)
{
    const juce::SpinLock::ScopedLockType sl (lock);
    copy.reserve (numChannels, numSamples);
}

void MeasureSnapshot::takeCompletedHalf (const juce::AudioBuffer<float>& measure, int length, int writeEnd) noexcept
{
    if (length < numHalves)
        return;

    const auto wrapped = [length] (int position) { return (position % length + length) % length; };
    const auto moved = wrapped (writeEnd - lastWriteEnd);
    const auto known = length == lastLength;

    lastWriteEnd = writeEnd;
    lastLength = length;

    if (! known || moved == 0)
        return;

    // The writing may skip a sample where the song position rounds: a half counts as complete
    // once the writing has passed its end.
    for (int half = 0; half < numHalves; ++half)
    {
        const auto toEnd = wrapped (halfEnd (half, length) - (writeEnd - moved));

        if (toEnd > 0 && toEnd <= moved)
            copyHalf (measure, length, half);
    }
}

void MeasureSnapshot::copyHalf (const juce::AudioBuffer<float>& measure, int length, int half) noexcept
{
    const juce::SpinLock::ScopedTryLockType sl (lock);

    // A new length clears the copy; a length beyond the reservation waits for its storage.
    if (! sl.isLocked() || ! copy.setLength (length))
        return;

    auto& destination = copy.getBuffer();
    const auto start = halfStart (half, length);
    const auto count = juce::jmin (halfEnd (half, length), measure.getNumSamples()) - start;
    const auto channels = juce::jmin (destination.getNumChannels(), measure.getNumChannels());

    if (count <= 0)
        return;

    // Copied by pointer: the buffers' "is clear" flags do not see writes made through other
    // views of the owner's storage.
    for (int channel = 0; channel < channels; ++channel)
        juce::FloatVectorOperations::copy (destination.getWritePointer (channel, start), measure.getReadPointer (channel, start), count);

    landings[(size_t) half].fetch_add (1, std::memory_order_release);
}

void MeasureSnapshot::clear() noexcept
{
    const juce::SpinLock::ScopedTryLockType sl (lock);

    if (sl.isLocked())
        copy.clear();
}

int MeasureSnapshot::getLandings (int half) const noexcept
{
    return juce::isPositiveAndBelow (half, numHalves) ? landings[(size_t) half].load (std::memory_order_acquire) : 0;
}
