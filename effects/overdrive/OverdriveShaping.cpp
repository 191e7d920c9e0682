/*
 * Shapes samples in place, one at a time and without memory, so blocks may be split anywhere.
 */
#include "effects/overdrive/OverdriveShaping.h"

#include <cmath>

void softClip (juce::AudioBuffer<float>& block, int numChannels, int numSamples) noexcept
{
    for (int channel = 0; channel < numChannels; ++channel)
    {
        auto* samples = block.getWritePointer (channel);

        for (int i = 0; i < numSamples; ++i)
        {
            const auto x = samples[i];
            // The cubic reaches ±1 with zero slope, joining the limits smoothly; 0.5 becomes
            // 0.6875.
            samples[i] = x > 1.0f ? 1.0f : (x < -1.0f ? -1.0f : 1.5f * x - 0.5f * x * x * x);
        }
    }
}

void fatten (juce::AudioBuffer<float>& block, int numChannels, int numSamples, float amount) noexcept
{
    // Quiet samples rise most: amount 0.5 gives exponent 0.5, turning 0.01 into 0.1 while 1 stays.
    const auto exponent = 1.0f / (1.0f + 2.0f * amount);

    if (exponent == 1.0f)
        return;

    for (int channel = 0; channel < numChannels; ++channel)
    {
        auto* samples = block.getWritePointer (channel);

        for (int i = 0; i < numSamples; ++i)
        {
            const auto x = samples[i];
            samples[i] = (x > 0.0f ? 1.0f : -1.0f) * std::pow (std::abs (x), exponent);
        }
    }
}
