#include "dsp/blocks/BlockChecks.h"

bool isBlockFinite (const juce::AudioBuffer<float>& block, int numChannels) noexcept
{
    const auto numSamples = block.getNumSamples();

    for (int channel = 0; channel < juce::jmin (numChannels, block.getNumChannels()); ++channel)
    {
        const auto* samples = block.getReadPointer (channel);
        auto outside = 0;

        // A finite x gives x − x = 0; NaN and ±inf give NaN. No early exit, so the loop vectorises.
        for (int i = 0; i < numSamples; ++i)
            outside += (samples[i] - samples[i]) == 0.0f ? 0 : 1;

        if (outside > 0)
            return false;
    }

    return true;
}
