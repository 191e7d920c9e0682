/*
 * Builds a new table from a list of entries and moves last values between tables, so that
 * replacing a map loses no value a reader wrote meanwhile.
 */
#include "params/model/MidiMappingTable.h"

#include <cstring>

// Device names only accumulate: those of previous stay even when no entry uses them any more.
MidiMappingTable::MidiMappingTable (const juce::Array<MidiMapping>& newEntries, const MidiMappingTable& previous)
    : entries (newEntries),
      deviceNames (previous.deviceNames),
      lastValues (std::make_unique<std::atomic<float>[]> ((size_t) newEntries.size()))
{
    for (int i = 0; i < entries.size(); ++i)
    {
        const auto& entry = entries.getReference (i);
        lastValues[(size_t) i].store (entry.lastValue, std::memory_order_relaxed);
        deviceNames.addIfNotAlreadyThere (entry.device);
    }
}

juce::Array<MidiMapping> MidiMappingTable::copyEntries() const
{
    auto copies = entries;

    for (int i = 0; i < copies.size(); ++i)
        copies.getReference (i).lastValue = getLastValue (i);

    return copies;
}

void MidiMappingTable::carryLastValuesFrom (const MidiMappingTable& retired) noexcept
{
    for (int i = 0; i < juce::jmin (size(), retired.size()); ++i)
    {
        const auto& entry = getEntry (i);
        const auto& old = retired.getEntry (i);

        // Only the same mapping at the same place (a clear may put another one there).
        if (entry.device != old.device || entry.message.getRawDataSize() != old.message.getRawDataSize()
             || std::memcmp (entry.message.getRawData(), old.message.getRawData(), (size_t) old.message.getRawDataSize()) != 0)
            continue;

        // The value copied when this table was made stands for "not written here since".
        auto copied = entry.lastValue;
        // If a reader has already stored 0.5 over a copied -1, the exchange fails and 0.5 stays;
        // if -1 is still there, the retired table's value replaces it.
        lastValues[(size_t) i].compare_exchange_strong (copied, retired.getLastValue (i), std::memory_order_relaxed);
    }
}
