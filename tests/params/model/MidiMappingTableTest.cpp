#include "params/model/MidiMappingTable.h"

#include <gtest/gtest.h>

namespace
{
    MidiMapping controllerMapping (int number)
    {
        return MidiMapping::makeMapEntry (juce::MidiMessage::controllerEvent (1, number, 64));
    }

    // A reader still walking the table a publish replaced writes a last value after the new
    // table copied them (a held control released, or pressed): the value must not be lost once
    // the old table is freed, unless the new table has heard of that control since.
    TEST (MidiMappingTable, LastValuesWrittenToARetiredTableCarryOver)
    {
        struct Case
        {
            const char* what;
            int numberAtPlaceInNewTable;
            bool newTableWrittenSince;
            float expected;
        };

        const Case cases[] {
            { "the same mapping, not written since: the late value",  7, false, 1.0f },
            { "the same mapping, written since: its own value",       7, true,  0.25f },
            { "another mapping at that place: its own value",         9, false, 0.5f },
        };

        for (const auto& c : cases)
        {
            const MidiMappingTable empty;
            auto entries = juce::Array<MidiMapping> { controllerMapping (7) };
            entries.getReference (0).lastValue = 0.5f;
            const MidiMappingTable retired (entries, empty);

            auto newEntries = retired.copyEntries();
            newEntries.getReference (0).message = juce::MidiMessage::controllerEvent (1, c.numberAtPlaceInNewTable, 64);
            newEntries.add (controllerMapping (8));
            MidiMappingTable current (newEntries, retired);

            retired.setLastValue (0, 1.0f);

            if (c.newTableWrittenSince)
                current.setLastValue (0, 0.25f);

            current.carryLastValuesFrom (retired);
            EXPECT_EQ (current.getLastValue (0), c.expected) << c.what;
            EXPECT_EQ (current.getLastValue (1), newEntries[1].lastValue) << c.what;
        }
    }
}
