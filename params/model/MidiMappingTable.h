#pragma once

#include "params/model/MidiMapping.h"

#include <atomic>
#include <memory>

/** One published state of a parameter's MIDI map: its entries, the device names mapped so far
    and, per entry, the value of the last message that matched it.

    Once published a table never changes, except for those last values, which the audio thread
    writes as messages match. The message side makes a changed map as a new table built from a
    copy of the current one (`withEntries`), so readers never meet a table half changed.
*/
class MidiMappingTable
{
public:
    MidiMappingTable() = default;

    /** The table of these entries, with the device names of previous and theirs. The entries'
        `lastValue`s become the table's last values.
    */
    MidiMappingTable (const juce::Array<MidiMapping>& entries, const MidiMappingTable& previous);

    int size() const noexcept                                   { return entries.size(); }
    bool isEmpty() const noexcept                               { return entries.isEmpty(); }
    const MidiMapping& getEntry (int index) const noexcept      { return entries.getReference (index); }

    float getLastValue (int index) const noexcept               { return lastValues[(size_t) index].load (std::memory_order_relaxed); }

    /** Any thread: the last values are the one part of a published table that changes. */
    void setLastValue (int index, float value) const noexcept   { lastValues[(size_t) index].store (value, std::memory_order_relaxed); }

    /** Takes over the last values that readers of the table this one replaced wrote after it
        was copied: for each mapping both hold at the same place, unless a reader has written
        this table's value since. Once no reader holds retired; readers of this one may go on.
    */
    void carryLastValuesFrom (const MidiMappingTable& retired) noexcept;

    /** Copies of the entries, each with its last value. */
    juce::Array<MidiMapping> copyEntries() const;

    const juce::StringArray& getDeviceNames() const noexcept    { return deviceNames; }

private:
    juce::Array<MidiMapping> entries;
    juce::StringArray deviceNames;
    std::unique_ptr<std::atomic<float>[]> lastValues;

    JUCE_DECLARE_NON_COPYABLE (MidiMappingTable)
};
