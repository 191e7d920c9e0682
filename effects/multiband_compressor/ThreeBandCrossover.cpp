/*
 * Runs each sample through two crossovers in a row: the first takes off the low band, the second
 * divides what remains into mid and high. The filters keep their state between blocks, so
 * successive blocks must be passed in order, with `prepare` called first and `reset` used to drop
 * the history.
 */
#include "effects/multiband_compressor/ThreeBandCrossover.h"

void ThreeBandCrossover::prepare (double sampleRate, int maximumBlockSize, float lowFrequency, float highFrequency)
{
    const juce::dsp::ProcessSpec spec { sampleRate, (juce::uint32) juce::jmax (1, maximumBlockSize), (juce::uint32) numChannels };

    lowSplit.setCutoffFrequency (lowFrequency);
    highSplit.setCutoffFrequency (highFrequency);
    lowPhase.setCutoffFrequency (highFrequency);
    lowPhase.setType (juce::dsp::LinkwitzRileyFilterType::allpass);

    // Preparing works the coefficients out again for this sample rate from the cutoffs set above,
    // and clears the states.
    for (auto* filter : { &lowSplit, &highSplit, &lowPhase })
        filter->prepare (spec);
}

void ThreeBandCrossover::reset() noexcept
{
    for (auto* filter : { &lowSplit, &highSplit, &lowPhase })
        filter->reset();
}

void ThreeBandCrossover::split (const juce::AudioBuffer<float>& input, juce::AudioBuffer<float>& low,
                                juce::AudioBuffer<float>& mid, juce::AudioBuffer<float>& high) noexcept
{
    const auto channels = juce::jmin (numChannels, input.getNumChannels());

    for (int channel = 0; channel < channels; ++channel)
    {
        const auto* in = input.getReadPointer (channel);
        auto* lo = low.getWritePointer (channel);
        auto* mi = mid.getWritePointer (channel);
        auto* hi = high.getWritePointer (channel);

        for (int i = 0; i < input.getNumSamples(); ++i)
        {
            float above = 0.0f;
            lowSplit.processSample (channel, in[i], lo[i], above);
            highSplit.processSample (channel, above, mi[i], hi[i]);
            // Mid and high sum to `above` turned by the second crossover's all-pass; giving the
            // low band the same turn keeps it from partly cancelling them.
            lo[i] = lowPhase.processSample (channel, lo[i]);
        }
    }

    for (auto* filter : { &lowSplit, &highSplit, &lowPhase })
        filter->snapToZero();
}
