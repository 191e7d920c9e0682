#include "params/model/MidiMappingTable.h"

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
