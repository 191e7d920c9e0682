#pragma once

#include "common/TestPluginProcessor.h"

/** A pass-through plug-in with twelve parameters whose texts cover what a host meets: a
    numeric range with a unit, a switch, a text that does not change with the value, a choice,
    and plain 0..1 values. Its state holds every parameter, the last one included. */
class TestTwelveProcessor final : public TestPluginProcessor
{
public:
    TestTwelveProcessor();

    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TestTwelveProcessor)
};
