/*
 * Keeps thinned speeds in a fixed ring that one thread writes and others copy without a lock. The
 * sequence is odd while a block is being written and even otherwise; a reader retries if it was
 * odd or changed during the copy. The counter is raised by a separate load and store, so there
 * must be only one writer.
 */
#include "deck/SpeedHistory.h"

SpeedHistory::SpeedHistory()
{
    for (auto& slot : ring)
        slot.store (0.0f, std::memory_order_relaxed);
}

void SpeedHistory::appendBlock (const float* speeds, int numSamples) noexcept
{
    // Rounds down: 100 samples keep 3 speeds (0, 32 and 64), and a block under 32 keeps none.
    const auto numKept = numSamples / sampleSpacing;

    if (numKept <= 0)
        return;

    const auto next = sequence.load (std::memory_order_relaxed) + 1;
    sequence.store (next, std::memory_order_relaxed);
    std::atomic_thread_fence (std::memory_order_release);

    auto written = totalWritten.load (std::memory_order_relaxed);

    for (int k = 0; k < numKept; ++k)
        ring[(size_t) (written++ % capacity)].store (speeds[k * sampleSpacing], std::memory_order_relaxed);

    totalWritten.store (written, std::memory_order_relaxed);
    sequence.store (next + 1, std::memory_order_release);
}

int SpeedHistory::size() const noexcept
{
    return (int) juce::jmin ((juce::uint64) capacity, totalWritten.load (std::memory_order_acquire));
}

int SpeedHistory::snapshot (float* destination) const noexcept
{
    for (;;)
    {
        const auto before = sequence.load (std::memory_order_acquire);

        if ((before & 1) != 0)
            continue;

        const auto written = totalWritten.load (std::memory_order_relaxed);
        const auto count = (int) juce::jmin ((juce::uint64) capacity, written);
        // After 1000 writes this is 600, the oldest of the 400 still held.
        const auto first = written - (juce::uint64) count;

        for (int i = 0; i < count; ++i)
            destination[i] = ring[(size_t) ((first + (juce::uint64) i) % capacity)].load (std::memory_order_relaxed);

        std::atomic_thread_fence (std::memory_order_acquire);

        if (sequence.load (std::memory_order_relaxed) == before)
            return count;
    }
}
