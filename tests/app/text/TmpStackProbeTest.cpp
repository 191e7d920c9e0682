/*
 * Nests PROBE_N elements (100 when the variable is unset) and takes them on a small stack through
 * XML parsing, a ValueTree, XML again, text and binary output, printing the depth if all steps
 * return.
 */
#include "support/SmallStackThread.h"
#include <gtest/gtest.h>
#include <juce_data_structures/juce_data_structures.h>
#include <string>
TEST (TmpProbe, Depth)
{
    const int n = juce::SystemStats::getEnvironmentVariable ("PROBE_N", "100").getIntValue();
    std::string text;
    for (int i = 0; i < n; ++i) text += "<a b=\"1\">";
    for (int i = 0; i < n; ++i) text += "</a>";
    runOnSmallStack ([&] {
        auto xml = juce::parseXML (juce::String (text));
        auto tree = juce::ValueTree::fromXml (*xml);
        auto again = tree.createXml();
        auto s = again->toString();
        juce::MemoryOutputStream out; tree.writeToStream (out);
        std::printf ("ok %d %d\n", n, s.length());
    });
}
