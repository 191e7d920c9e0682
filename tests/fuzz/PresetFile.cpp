// The bytes of a preset file, read the way a preset is loaded: the text checked and parsed, the
// tree built and the state block it carries read in turn. A tree deeper than the check's nesting
// bound ends the run as a failure.

#include "base/text/XmlNestingWalk.h"
#include "base/text/XmlTextCheck.h"
#include "plugin/frame/StateBlock.h"
#include "plugin/presets/PresetFiles.h"

#include <juce_data_structures/juce_data_structures.h>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto text = XmlTextCheck::toText (data, size);

    if (! text.has_value())
        return 0;

    const auto xml = PresetFiles::parse (*text);

    if (xml == nullptr)
        return 0;

    // Accepted text must not nest deeper than the check counted.
    if (XmlNestingWalk::depthOf (*xml) > XmlTextCheck::maxNestingDepth)
    {
        std::fprintf (stderr, "An accepted preset nests deeper than the bound\n");
        std::abort();
    }

    const auto tree = juce::ValueTree::fromXml (*xml);
    const auto state = PresetFiles::fromHexText (tree["state"].toString());

    if (const auto stateXml = StateBlock::parse (state.getData(), (int) state.getSize()))
        juce::ignoreUnused (juce::ValueTree::fromXml (*stateXml));

    return 0;
}
