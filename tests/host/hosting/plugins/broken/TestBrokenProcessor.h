#pragma once

#include "common/TestPluginProcessor.h"

/** A pass-through plug-in that scans like any other. The tests take its bundle away after the
    scan, so the plug-in list still names it but no instance of it can be made. */
class TestBrokenProcessor final : public TestPluginProcessor
{
public:
    TestBrokenProcessor();

    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TestBrokenProcessor)
};
