#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** Uniform noise in -1..1, a different sequence per channel, the same for the same seed. */
inline juce::AudioBuffer<float> makeNoise (int numChannels, int length, juce::int64 seed)
{
    juce::AudioBuffer<float> buffer (numChannels, length);
    juce::Random random (seed);

    for (int channel = 0; channel < numChannels; ++channel)
        for (int i = 0; i < length; ++i)
            buffer.setSample (channel, i, random.nextFloat() * 2.0f - 1.0f);

    return buffer;
}

/** A sine of the given frequency and peak on every channel. */
inline juce::AudioBuffer<float> makeSine (int numChannels, int length, float frequency, double sampleRate, float peak)
{
    juce::AudioBuffer<float> buffer (numChannels, length);

    for (int i = 0; i < length; ++i)
        for (int channel = 0; channel < numChannels; ++channel)
            buffer.setSample (channel, i, peak * (float) std::sin (juce::MathConstants<double>::twoPi * frequency * i / sampleRate));

    return buffer;
}
