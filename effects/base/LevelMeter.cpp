/*
 * Turns audio blocks into RMS and peak readings per channel, kept in arrays that the caller owns.
 * initialise reserves their storage first; measure then runs once per block and blends the block's
 * levels into the previous readings, which rise at once and fall gradually.
 */
#include "effects/base/LevelMeter.h"

namespace
{
    // Share of the new block in a falling reading: 5 % per block is a release of about half a
    // second at typical block rates.
    constexpr float decay = 0.95f;

    // Readings below this (-100 dB) show as silence instead of creeping towards zero forever.
    constexpr float silenceFloor = 1.0e-5f;

    // A level that is not finite reads as full scale, as does a finite one above 1.0.
    float clampReading (float level) noexcept
    {
        return std::isfinite (level) ? juce::jlimit (0.0f, 1.0f, level) : 1.0f;
    }

    float blockRms (const float* samples, int numSamples) noexcept
    {
        double sum = 0.0;

        for (int i = 0; i < numSamples; ++i)
            sum += (double) samples[i] * (double) samples[i];

        // numSamples must be above zero here; measure treats an empty block as silent and skips
        // this call.
        return clampReading ((float) std::sqrt (sum / numSamples));
    }

    float blockPeak (const float* samples, int numSamples) noexcept
    {
        auto peak = 0.0f;

        for (int i = 0; i < numSamples; ++i)
        {
            const auto magnitude = std::abs (samples[i]);

            if (! (magnitude <= peak))     // NaN counts as louder than anything
                peak = magnitude;
        }

        return clampReading (peak);
    }

    // measure asks for at most maxChannels, so these adds stay within the storage that initialise
    // reserved and do not allocate.
    void growTo (juce::Array<float>& readings, int numChannels) noexcept
    {
        while (readings.size() < numChannels)
            readings.add (0.0f);
    }
}

void LevelMeter::initialise (juce::Array<float>& rms, juce::Array<float>& peak)
{
    for (auto* readings : { &rms, &peak })
    {
        readings->ensureStorageAllocated (maxChannels);
        // clearQuick keeps the storage just reserved, where clear would free it.
        readings->clearQuick();
        readings->add (0.0f);
        readings->add (0.0f);
    }
}

float LevelMeter::smooth (float reading, float blockLevel) noexcept
{
    // Taking the maximum first makes a rise immediate: from 0.2 to 0.8 the blend gives 0.8 × 0.95
    // + 0.8 × 0.05 = 0.8. A fall from 1.0 to silence reads 0.95, then 0.9025.
    reading = juce::jmax (reading, blockLevel);
    reading = reading * decay + blockLevel * (1.0f - decay);
    return reading < silenceFloor ? 0.0f : reading;
}

void LevelMeter::measure (const juce::AudioBuffer<float>& block, juce::Array<float>& rms, juce::Array<float>& peak) noexcept
{
    const auto numChannels = juce::jmin (block.getNumChannels(), maxChannels);
    const auto numSamples = block.getNumSamples();
    const auto silent = block.hasBeenCleared() || numSamples <= 0;

    growTo (rms, numChannels);
    growTo (peak, numChannels);

    for (int channel = 0; channel < numChannels; ++channel)
    {
        const auto* samples = block.getReadPointer (channel);
        const auto level = silent ? 0.0f : blockRms (samples, numSamples);
        const auto top = silent ? 0.0f : blockPeak (samples, numSamples);

        rms.setUnchecked (channel, smooth (rms.getUnchecked (channel), level));
        peak.setUnchecked (channel, smooth (peak.getUnchecked (channel), top));
    }
}
