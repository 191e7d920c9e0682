#pragma once

#include "common/TestPluginProcessor.h"

/** A stereo gain of -12 to 12 dB. A change of gain is ramped over one block. */
class TestGainProcessor final : public TestPluginProcessor
{
public:
    TestGainProcessor();

    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

private:
    juce::AudioParameterFloat* gainDecibels = nullptr;
    float lastGain = 1.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TestGainProcessor)
};
