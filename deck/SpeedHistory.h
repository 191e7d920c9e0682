#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>

/** The last 400 speeds a deck kept (one of every 32 samples), for the speed graph.

    The audio thread appends a block's worth at a time; a view takes a snapshot from any thread.
    The ring is fixed, so appending never allocates, and each block's appends are published under
    a sequence counter, so a snapshot never mixes two blocks.
*/
class SpeedHistory
{
public:
    /** Enough for the graph's width at one point per kept speed. */
    static constexpr int capacity = 400;

    /** One of every this many samples is kept. */
    static constexpr int sampleSpacing = 32;

    SpeedHistory();

    /** Keeps samples 0, 32, 64 ... of the block (n / 32 of them). Audio thread. */
    void appendBlock (const float* speeds, int numSamples) noexcept;

    /** Copies the kept speeds, oldest first, into destination (room for `capacity`) and returns
        how many there are.
    */
    int snapshot (float* destination) const noexcept;

    int size() const noexcept;

private:
    std::array<std::atomic<float>, capacity> ring;
    std::atomic<juce::uint64> totalWritten { 0 };
    std::atomic<juce::uint32> sequence { 0 };
};
