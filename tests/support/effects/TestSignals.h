#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** White noise in −0.5 … 0.5 on every channel, the same for the same seed. */
inline juce::AudioBuffer<float> noiseBlock (int numSamples, int seed, int numChannels = 2)
{
    juce::Random random (seed);
    juce::AudioBuffer<float> block (numChannels, numSamples);

    for (int channel = 0; channel < numChannels; ++channel)
        for (int i = 0; i < numSamples; ++i)
            block.setSample (channel, i, random.nextFloat() - 0.5f);

    return block;
}
