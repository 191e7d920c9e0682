/*
 * Keeps recent MIDI messages in fixed slots that threads share without a lock. A store claims a
 * slot by advancing the write index and makes its sequence number odd; write fills the slot and
 * makes the number even again. getMessage accepts a copy only if the number was even before it and
 * unchanged after it.
 */
#include "appdata/RecentMidiRing.h"

#include <cstring>

RecentMidiRing::RecentMidiRing (const juce::MidiMessage& initialMessage)
{
    jassert (initialMessage.getRawDataSize() <= maxMessageBytes);

    for (auto& slot : slots)
        write (slot, initialMessage.getRawData(), initialMessage.getRawDataSize(), initialMessage.getTimeStamp());
}

bool RecentMidiRing::store (const juce::MidiMessage& message) noexcept
{
    return store (message.getRawData(), message.getRawDataSize(), message.getTimeStamp());
}

bool RecentMidiRing::store (const juce::uint8* data, int numBytes, double timeStamp) noexcept
{
    if (data == nullptr || numBytes <= 0 || numBytes > maxMessageBytes)
        return false;

    auto index = recentMidiWriteIndex.load (std::memory_order_relaxed);

    // Several plug-in instances may store at once: each claims its own slot.
    while (! recentMidiWriteIndex.compare_exchange_weak (index, (index + 1) % size, std::memory_order_relaxed))
        {}

    auto& slot = slots[(size_t) index];
    auto sequence = slot.sequence.load (std::memory_order_relaxed);

    // An odd number, or one changed since it was read, means another store has come round the ring
    // to this slot. The message is dropped, though the index has already moved on.
    if ((sequence & 1u) != 0 || ! slot.sequence.compare_exchange_strong (sequence, sequence + 1, std::memory_order_acquire))
        return false;

    // Orders the odd number before the words: a reader that copies a new word also finds the
    // number changed, and retries.
    std::atomic_thread_fence (std::memory_order_release);
    write (slot, data, numBytes, timeStamp);
    return true;
}

void RecentMidiRing::write (Slot& slot, const juce::uint8* data, int numBytes, double timeStamp) noexcept
{
    std::array<juce::uint64, wordsPerSlot> packed {};
    std::memcpy (packed.data(), data, (size_t) numBytes);

    for (size_t i = 0; i < packed.size(); ++i)
        slot.words[i].store (packed[i], std::memory_order_relaxed);

    slot.numBytes.store (numBytes, std::memory_order_relaxed);
    slot.timeStamp.store (timeStamp, std::memory_order_relaxed);

    // Even again: the slot is complete. The initial fill passes through here too, from even.
    const auto sequence = slot.sequence.load (std::memory_order_relaxed);
    // A store goes from 6 to 7 when claiming and to (7 | 1) + 1 = 8 here; the initial fill goes
    // from 0 to 2.
    slot.sequence.store ((sequence | 1u) + 1u, std::memory_order_release);
}

juce::MidiMessage RecentMidiRing::getMessage (int slotIndex) const
{
    const auto& slot = slots[(size_t) juce::jlimit (0, size - 1, slotIndex)];
    std::array<juce::uint64, wordsPerSlot> packed {};
    int numBytes = 0;
    double timeStamp = 0.0;

    for (;;)
    {
        const auto before = slot.sequence.load (std::memory_order_acquire);

        if ((before & 1u) == 0)
        {
            for (size_t i = 0; i < packed.size(); ++i)
                packed[i] = slot.words[i].load (std::memory_order_relaxed);

            numBytes = slot.numBytes.load (std::memory_order_relaxed);
            timeStamp = slot.timeStamp.load (std::memory_order_relaxed);

            // Keeps the copying above from slipping past the second look at the number, which
            // would let a mixed copy through.
            std::atomic_thread_fence (std::memory_order_acquire);

            if (slot.sequence.load (std::memory_order_relaxed) == before)
                break;
        }

        juce::Thread::yield();
    }

    return juce::MidiMessage (packed.data(), numBytes, timeStamp);
}

int RecentMidiRing::getWriteIndex() const noexcept
{
    return recentMidiWriteIndex.load (std::memory_order_relaxed);
}
