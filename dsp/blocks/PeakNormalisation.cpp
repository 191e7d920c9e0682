/*
 * Finds a buffer's largest magnitude and scales all channels by one common gain, which keeps their
 * balance.
 */
#include "dsp/blocks/PeakNormalisation.h"

float PeakNormalisation::findPeak (const juce::AudioBuffer<float>& buffer) noexcept
{
    if (buffer.hasBeenCleared() || buffer.getNumSamples() <= 0)
        return 0.0f;

    auto peak = 0.0f;

    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
    {
        const auto range = buffer.findMinMax (channel, 0, buffer.getNumSamples());
        // Negating the minimum lets a negative peak count: a range of -0.8 to 0.5 gives 0.8.
        peak = juce::jmax (peak, -range.getStart(), range.getEnd());
    }

    return peak;
}

void normaliseToPeak (juce::AudioBuffer<float>& buffer) noexcept
{
    const auto peak = PeakNormalisation::findPeak (buffer);

    if (! (peak > 0.0f) || ! std::isfinite (peak))
        return;

    // A peak of 1.4 is lowered by about 0.505; one of 0.005 would need about 141 and stays as it
    // is.
    const auto gain = (float) ((double) PeakNormalisation::normalisedPeak / (double) peak);

    if (gain <= PeakNormalisation::maximumNormalisingGain)
        buffer.applyGain (gain);
}
