/*
 * Applies a decibel gain that ramps over each block from the previous gain to the current one, so
 * that turning the parameter or the bypass causes no sudden step.
 */
#include "gain/TestGainProcessor.h"

#include "common/TestParameterTexts.h"

TestGainProcessor::TestGainProcessor()
{
    gainDecibels = makeDecibelParameter ("gain", "Gain");
    addParameter (gainDecibels);
    addBypassParameter();
}

void TestGainProcessor::prepareToPlay (double, int)
{
    // Without this, the first block would ramp from an outdated gain.
    lastGain = juce::Decibels::decibelsToGain (gainDecibels->get());
}

void TestGainProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const auto gain = isBypassed() ? 1.0f : juce::Decibels::decibelsToGain (gainDecibels->get());
    buffer.applyGainRamp (0, buffer.getNumSamples(), lastGain, gain);
    lastGain = gain;
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new TestGainProcessor();
}
