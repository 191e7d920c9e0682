#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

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

/** Noise blocks of the lengths a host may send up to a prepared 512 (an empty one among them),
    then a block holding a NaN and a normal one after it: the run an allocation test feeds.
*/
inline std::vector<juce::AudioBuffer<float>> varyingBlocksWithANaN()
{
    std::vector<juce::AudioBuffer<float>> blocks;

    for (const auto length : { 512, 1, 17, 300, 511, 0, 512, 64 })
        blocks.push_back (noiseBlock (length, length));

    auto poisoned = noiseBlock (512, 9);
    poisoned.setSample (0, 7, std::numeric_limits<float>::quiet_NaN());
    blocks.push_back (poisoned);
    blocks.push_back (noiseBlock (512, 10));
    return blocks;
}

/** A sine of amplitude 1 at `frequency` on every channel, from sample `offset` of the tone on. */
inline juce::AudioBuffer<float> sineBlock (double frequency, double sampleRate, int numSamples, int offset = 0, int numChannels = 2)
{
    juce::AudioBuffer<float> block (numChannels, numSamples);

    for (int channel = 0; channel < numChannels; ++channel)
        for (int i = 0; i < numSamples; ++i)
            block.setSample (channel, i, (float) std::sin (juce::MathConstants<double>::twoPi * frequency * (offset + i) / sampleRate));

    return block;
}

/** The steady gain (dB) of a unit sine through a processor's block frame: the tone runs in
    blocks of `blockSize` for `settle` samples, then channel 0's level is taken over `window`.
*/
template <typename Processor>
double steadySineGainDb (Processor& processor, double frequency, double sampleRate, int blockSize, int settle, int window)
{
    double sum = 0.0;
    juce::MidiBuffer midi;

    for (int start = 0; start < settle + window; start += blockSize)
    {
        auto block = sineBlock (frequency, sampleRate, blockSize, start);
        processor.processBlock (block, midi);

        for (int i = 0; i < blockSize; ++i)
            if (start + i >= settle && start + i < settle + window)
                sum += juce::square ((double) block.getSample (0, i));
    }

    return 20.0 * std::log10 (std::max (std::sqrt (2.0 * sum / window), 1.0e-30));
}

/** How automation sweeps a parameter: between two positions, each way in `sweepBlocks`
    blocks of `blockSize`, resting (writing nothing) `restBlocks` at each end.
*/
struct AutomationSweep
{
    float low = 0.0f, high = 1.0f;
    int blockSize = 48, sweepBlocks = 5, restBlocks = 64;
};

/** The peak of a unit sine through a processor's block frame while automation sweeps a
    parameter up and down twice; infinity once a sample is not finite.
*/
template <typename Processor, typename Parameter>
double sweptSinePeak (Processor& processor, Parameter& parameter, double frequency, double sampleRate,
                      const AutomationSweep& sweep)
{
    double peak = 0.0;
    int start = 0;
    juce::MidiBuffer midi;

    const auto runBlock = [&] (std::optional<float> position)
    {
        if (position.has_value())
            parameter.setNormalisedValue (*position, true, 0.0);

        auto block = sineBlock (frequency, sampleRate, sweep.blockSize, start);
        processor.processBlock (block, midi);
        start += sweep.blockSize;

        for (int channel = 0; channel < block.getNumChannels(); ++channel)
            for (int i = 0; i < sweep.blockSize; ++i)
            {
                const auto x = block.getSample (channel, i);
                peak = std::isfinite (x) ? std::max (peak, (double) std::abs (x)) : HUGE_VAL;
            }
    };

    parameter.setNormalisedValue (sweep.low, true, 0.0);

    for (int round = 0; round < 2; ++round)
        for (const auto [from, to] : { std::pair { sweep.low, sweep.high }, { sweep.high, sweep.low } })
        {
            for (int i = 1; i <= sweep.sweepBlocks; ++i)
                runBlock (from + (to - from) * (float) i / (float) sweep.sweepBlocks);

            for (int i = 0; i < sweep.restBlocks; ++i)
                runBlock (std::nullopt);
        }

    return peak;
}
