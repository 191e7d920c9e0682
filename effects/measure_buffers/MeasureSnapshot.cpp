#include "effects/measure_buffers/MeasureSnapshot.h"

void MeasureSnapshot::reserve (int numChannels, int numSamples)
{
    const juce::SpinLock::ScopedLockType sl (lock);
    copy.reserve (numChannels, numSamples);
}

void MeasureSnapshot::takeCompletedHalf (const juce::AudioBuffer<float>& measure, int length, int writeEnd, int n) noexcept
{
    if (length < numHalves || n <= 0)
        return;

    const auto begin = writeEnd - juce::jmin (n, length);

    for (int half = 0; half < numHalves; ++half)
    {
        // The half is complete when its last sample lies among the ones just written.
        const auto lastSample = halfEnd (half, length) - 1;

        if (((lastSample - begin) % length + length) % length < juce::jmin (n, length))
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

    for (int channel = 0; channel < channels; ++channel)
        destination.copyFrom (channel, start, measure, channel, start, count);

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
