// A state block as a host hands it back. Input that does not start like the framework's block
// is taken as the block's text, so that the fuzzer mostly works on what the parser reads. A tree
// deeper than the check's nesting bound ends the run as a failure.

#include "base/text/XmlNestingWalk.h"
#include "base/text/XmlTextCheck.h"
#include "plugin/frame/StateBlock.h"

#include <juce_data_structures/juce_data_structures.h>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    juce::MemoryBlock block;

    if (size >= 4 && std::memcmp (data, "VC2!", 4) == 0)
    {
        block.append (data, size);
    }
    else
    {
        juce::MemoryOutputStream out (block, false);
        out.write ("VC2!", 4);
        out.writeInt ((int) size);
        out.write (data, size);
        out.writeByte (0);
    }

    if (const auto xml = StateBlock::parse (block.getData(), (int) block.getSize()))
    {
        // Accepted text must not nest deeper than the check counted.
        if (XmlNestingWalk::depthOf (*xml) > XmlTextCheck::maxNestingDepth)
        {
            std::fprintf (stderr, "An accepted state nests deeper than the bound\n");
            std::abort();
        }

        juce::ignoreUnused (juce::ValueTree::fromXml (*xml));
    }

    return 0;
}
