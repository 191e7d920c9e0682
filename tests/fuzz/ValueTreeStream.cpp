// The bytes of a value-tree stream file (MIDI maps, settings of a processor, the user record),
// read through each of the program's stream checks and, where one accepts them, the framework.

#include "appdata/UserRecordFile.h"
#include "params/model/MidiMapping.h"
#include "params/model/ValueTreeStreamCheck.h"

namespace
{
    void readEntries (const juce::ValueTree& tree)
    {
        for (const auto& child : tree)
        {
            juce::ignoreUnused (MidiMapping::fromValueTree (child));
            readEntries (child);
        }
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (ValueTreeStreamCheck::isWellFormed (data, size))
        readEntries (juce::ValueTree::readFromData (data, size));

    if (UserRecordFile::isWholeStream (data, size))
        juce::ignoreUnused (juce::ValueTree::readFromData (data, size).createCopy());

    return 0;
}
