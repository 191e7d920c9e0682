#include "plugin/frame/MidiInputFifo.h"

#include <algorithm>

namespace
{
    /** A gap longer than this many blocks keeps only its most recent part, squeezed in. */
    constexpr int longestSqueezedBlocks = 32;

    /** The longest gap between blocks that positions are worked out over (ms); a longer one
        (a stalled device) counts as this long.
    */
    constexpr double longestGapMs = 10000.0;
}

MidiInputFifo::MidiInputFifo() noexcept
    : lastBlockMs (juce::Time::getMillisecondCounterHiRes())
{
    for (size_t i = 0; i < slots.size(); ++i)
        slots[i].sequence.store (i, std::memory_order_relaxed);
}

void MidiInputFifo::reset (double newSampleRate) noexcept
{
    juce::MidiBuffer discarded;
    readBlock (discarded, 1);

    if (newSampleRate > 0.0)
        sampleRate = newSampleRate;

    lastBlockMs = juce::Time::getMillisecondCounterHiRes();
}

bool MidiInputFifo::push (const juce::MidiMessage& message) noexcept
{
    const auto size = message.getRawDataSize();

    if (size <= 0 || size > maxMessageBytes)
        return false;

    auto position = writeCount.load (std::memory_order_relaxed);

    for (;;)
    {
        auto& slot = slots[position % slots.size()];
        const auto sequence = slot.sequence.load (std::memory_order_acquire);

        if (sequence == position)
        {
            if (writeCount.compare_exchange_weak (position, position + 1, std::memory_order_relaxed))
            {
                slot.timeStamp = message.getTimeStamp();
                slot.numBytes = size;
                std::copy (message.getRawData(), message.getRawData() + size, slot.bytes);
                slot.sequence.store (position + 1, std::memory_order_release);
                return true;
            }
        }
        else if (sequence < position)
        {
            return false;   // full: the reader has not freed this slot yet
        }
        else
        {
            position = writeCount.load (std::memory_order_relaxed);
        }
    }
}

int MidiInputFifo::sourcePosition (const Slot& slot) const noexcept
{
    return (int) ((slot.timeStamp - 0.001 * lastBlockMs) * sampleRate);
}

int MidiInputFifo::blockPosition (int position, int numSourceSamples, int numSamples) noexcept
{
    if (numSourceSamples <= numSamples)
        return juce::jlimit (0, numSamples - 1, position + numSamples - numSourceSamples);

    const auto kept = juce::jmin (numSourceSamples, numSamples * longestSqueezedBlocks);
    const auto start = numSourceSamples - kept;

    if (position < start)
        return -1;

    return juce::jlimit (0, numSamples - 1, (int) ((juce::int64) (position - start) * numSamples / kept));
}

void MidiInputFifo::readBlock (juce::MidiBuffer& destination, int numSamples) noexcept
{
    const auto now = juce::Time::getMillisecondCounterHiRes();
    const auto gapMs = juce::jlimit (0.0, longestGapMs, now - lastBlockMs);
    const auto numSourceSamples = juce::jmax (1, juce::roundToInt (gapMs * 0.001 * sampleRate));

    for (;; ++readCount)
    {
        auto& slot = slots[readCount % slots.size()];

        if (slot.sequence.load (std::memory_order_acquire) != readCount + 1)
            break;

        const auto position = blockPosition (sourcePosition (slot), numSourceSamples, numSamples);

        if (position >= 0)
            destination.addEvent (slot.bytes, slot.numBytes, position);

        slot.sequence.store (readCount + slots.size(), std::memory_order_release);
    }

    lastBlockMs = now;
}
