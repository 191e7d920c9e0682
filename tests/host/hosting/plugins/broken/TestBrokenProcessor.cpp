/*
 * Leaves the audio buffer untouched, so input passes straight through, and has bypass as its only
 * parameter.
 */
#include "broken/TestBrokenProcessor.h"

TestBrokenProcessor::TestBrokenProcessor()
{
    addBypassParameter();
}

void TestBrokenProcessor::processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&)
{
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new TestBrokenProcessor();
}
