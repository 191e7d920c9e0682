/*
 * Scales the processed block in place, then adds the dry one with the complementary gains: wet 0.2
 * to 0.6 goes with dry 0.8 to 0.4.
 */
#include "dsp/blocks/WetDryCrossfade.h"

void WetDryCrossfade::apply (juce::AudioBuffer<float>& buffer, const juce::AudioBuffer<float>& dry,
                             Level& wetLevel, float targetWetLevel) noexcept
{
    const auto numSamples = buffer.getNumSamples();

    const auto start = wetLevel.getCurrentValue();
    wetLevel.setTargetValue (targetWetLevel);
    // Advances the smoother by the whole block, so the next call starts at this one's end gain.
    wetLevel.skip (numSamples);
    const auto end = wetLevel.getCurrentValue();

    const auto numChannels = juce::jmin (buffer.getNumChannels(), dry.getNumChannels());
    const auto dryLength = juce::jmin (numSamples, dry.getNumSamples());

    for (int channel = 0; channel < numChannels; ++channel)
    {
        buffer.applyGainRamp (channel, 0, numSamples, start, end);
        buffer.addFromWithRamp (channel, 0, dry.getReadPointer (channel), dryLength, 1.0f - start, 1.0f - end);
    }
}
