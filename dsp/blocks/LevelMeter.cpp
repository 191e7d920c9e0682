/*
 * Turns audio blocks into meter readings that rise at once and fall gradually. A block is measured
 * per channel for RMS and peak, and both results pass through the same smoothing rule into arrays
 * the caller owns. Those arrays carry the state from block to block, so the same pair has to be
 * passed in each time for the decay to work.
 */
#include "dsp/blocks/LevelMeter.h"

namespace
{
    float clampReading (float level) noexcept
    {
        return std::isfinite (level) ? juce::jlimit (0.0f, 1.0f, level) : 1.0f;
    }

    // Raw levels of one channel in one block, already within 0 to 1 but not yet smoothed.
    struct BlockLevels
    {
        float rms, peak;
    };

    /** RMS and peak of one channel. Independent partial sums let the compiler vectorise; a NaN or
        an infinity anywhere makes the sum non-finite, and the block then reads as full scale.
    */
    BlockLevels measureChannel (const float* samples, int numSamples) noexcept
    {
        constexpr int lanes = 8;
        float sums[lanes] = {}, peaks[lanes] = {};
        int i = 0;

        for (; i + lanes <= numSamples; i += lanes)
            for (int lane = 0; lane < lanes; ++lane)
            {
                const auto x = samples[i + lane];
                sums[lane] += x * x;
                peaks[lane] = juce::jmax (peaks[lane], std::abs (x));
            }

        // The up to seven samples left after the last full group of eight go into lane 0.
        for (; i < numSamples; ++i)
        {
            sums[0] += samples[i] * samples[i];
            peaks[0] = juce::jmax (peaks[0], std::abs (samples[i]));
        }

        auto sum = 0.0f, peak = 0.0f;

        for (int lane = 0; lane < lanes; ++lane)
        {
            sum += sums[lane];
            peak = juce::jmax (peak, peaks[lane]);
        }

        // Tests the sum rather than the peak, since a comparison with NaN can drop it from the
        // peak. Squares that overflow also end here, so finite samples around 1e20 read as full
        // scale.
        if (! std::isfinite (sum))
            return { 1.0f, 1.0f };

        return { clampReading (std::sqrt (sum / (float) numSamples)), clampReading (peak) };
    }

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
        readings->clearQuick();
        readings->add (0.0f);
        readings->add (0.0f);
    }
}

// Taking the larger value first makes a rise immediate: from 0.5 to a level of 0.8 gives 0.8 ×
// 0.95 + 0.8 × 0.05 = 0.8. With a quieter level of 0.1 the same reading only falls to 0.5 × 0.95 +
// 0.1 × 0.05 = 0.48.
float LevelMeter::smooth (float reading, float blockLevel, Ballistics ballistics) noexcept
{
    // Readings at the floor show as silence instead of creeping towards zero forever.
    reading = juce::jmax (reading, blockLevel);
    reading = reading * ballistics.keep + blockLevel * (1.0f - ballistics.keep);
    const auto silent = ballistics.zeroAtFloor ? reading <= ballistics.floor : reading < ballistics.floor;
    return silent ? 0.0f : reading;
}

void LevelMeter::measure (const juce::AudioBuffer<float>& block, juce::Array<float>& rms, juce::Array<float>& peak) noexcept
{
    measure (block, block.getNumSamples(), rms, peak, nodeBallistics, nodeBallistics);
}

void LevelMeter::measure (const juce::AudioBuffer<float>& block, int numSamples, juce::Array<float>& rms, juce::Array<float>& peak,
                          Ballistics rmsBallistics, Ballistics peakBallistics) noexcept
{
    const auto numChannels = juce::jmin (block.getNumChannels(), maxChannels);
    numSamples = juce::jmin (numSamples, block.getNumSamples());
    // Silence skips the measuring, which would divide by zero for no samples, but still runs the
    // smoothing so that the readings decay.
    const auto silent = block.hasBeenCleared() || numSamples <= 0;

    // Must come before the loop, whose unchecked access relies on an entry for every channel.
    growTo (rms, numChannels);
    growTo (peak, numChannels);

    for (int channel = 0; channel < numChannels; ++channel)
    {
        const auto levels = silent ? BlockLevels { 0.0f, 0.0f }
                                   : measureChannel (block.getReadPointer (channel), numSamples);

        rms.setUnchecked (channel, smooth (rms.getUnchecked (channel), levels.rms, rmsBallistics));
        peak.setUnchecked (channel, smooth (peak.getUnchecked (channel), levels.peak, peakBallistics));
    }
}
