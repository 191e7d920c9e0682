#include "dsp/harmonics/HarmonicGenerator.h"

#include <cmath>

namespace
{
    /** The low-pass cutoff is never set below this share of the oversampled rate. */
    constexpr double lowestCutoff = 0.001;

    /** Filter outputs this close to zero are flushed, so silence never decays into denormals. */
    const double flushLevel = (double) 1.0e-8f;
}

HarmonicGenerator::HarmonicGenerator()
{
    resetResamplers();
}

void HarmonicGenerator::setOrder (int newOrder)
{
    order = newOrder;
    lowPass = {};
    lowPassState = {};

    if (! isActive())
        return;

    // The block rate's Nyquist frequency at 2 × order oversampling: a quarter of 1 / order.
    auto cutoff = (double) (1.0f / (float) (2 * order));
    cutoff = cutoff > 1.0 ? 0.5 / cutoff : cutoff * 0.5;
    cutoff = juce::jmax (cutoff, lowestCutoff);

    // Second-order Butterworth low-pass by the bilinear transform.
    const auto c = 1.0 / std::tan (cutoff * juce::MathConstants<double>::pi);
    const auto norm = 1.0 / (1.0 + juce::MathConstants<double>::sqrt2 * c + c * c);

    lowPass.b0 = norm;
    lowPass.b1 = 2.0 * norm;
    lowPass.b2 = norm;
    lowPass.a1 = 2.0 * norm * (1.0 - c * c);
    lowPass.a2 = (1.0 - juce::MathConstants<double>::sqrt2 * c + c * c) * norm;

    reserveWorkArea();
}

void HarmonicGenerator::prepare (int maximumBlockSize)
{
    reservedLength = juce::jmax (0, maximumBlockSize);
    reserveWorkArea();
}

void HarmonicGenerator::reserveWorkArea()
{
    if (! isActive() || reservedLength == 0)
        return;

    // Growing to the prepared length and back keeps the storage for any shorter block.
    const auto current = workBuffer.getNumSamples();
    workBuffer.setSize (maximumChannels, oversampledLength (reservedLength), false, true, true);
    workBuffer.setSize (maximumChannels, current, false, true, true);
}

void HarmonicGenerator::process (juce::AudioBuffer<float>& block) noexcept
{
    const auto numSamples = block.getNumSamples();
    const auto numChannels = juce::jmin (block.getNumChannels(), maximumChannels);

    if (! isActive() || numSamples <= 0 || numChannels <= 0)
        return;

    const auto length = oversampledLength (numSamples);

    if (length != workBuffer.getNumSamples() || numChannels != workBuffer.getNumChannels())
        fitWorkBuffer (numChannels, length);

    const auto upRatio = (double) numSamples / (double) length;
    const auto downRatio = (double) length / (double) numSamples;

    for (int channel = 0; channel < numChannels; ++channel)
    {
        auto* oversampled = workBuffer.getWritePointer (channel);

        upsamplers[(size_t) channel].process (upRatio, block.getReadPointer (channel), oversampled, length, numSamples, 0);
        filterChannel (oversampled, length, lowPassState[(size_t) channel]);
        shape (oversampled, length);
        downsamplers[(size_t) channel].process (downRatio, oversampled, block.getWritePointer (channel), numSamples, length, 0);
    }
}

void HarmonicGenerator::reset() noexcept
{
    lowPassState = {};
    workBuffer.clear();
    resetResamplers();
}

//==============================================================================
void HarmonicGenerator::fitWorkBuffer (int numChannels, int length)
{
    // Within the prepared length the buffer keeps its storage; a longer block than prepared
    // grows it once.
    workBuffer.setSize (numChannels, length, false, true, true);
    workBuffer.clear();
    resetResamplers();
}

void HarmonicGenerator::resetResamplers() noexcept
{
    for (auto& resampler : upsamplers)
        resampler.reset();

    for (auto& resampler : downsamplers)
        resampler.reset();
}

void HarmonicGenerator::filterChannel (float* samples, int length, LowPassState& state) const noexcept
{
    const auto filter = lowPass;

    for (int i = 0; i < length; ++i)
    {
        const auto x = (double) samples[i];
        auto y = filter.b0 * x + filter.b1 * state.x1 + filter.b2 * state.x2
                 - filter.a1 * state.y1 - filter.a2 * state.y2;

        if (std::abs (y) <= flushLevel)
            y = 0.0;

        state.x2 = state.x1;
        state.x1 = x;
        state.y2 = state.y1;
        state.y1 = y;
        samples[i] = (float) y;
    }
}

void HarmonicGenerator::shape (float* samples, int length) const noexcept
{
    // The Chebyshev polynomial T_order without its lowest-order term: a unit sine comes out
    // as its order-th harmonic (with a fundamental or an offset beside it).
    for (int i = 0; i < length; ++i)
    {
        const auto x = samples[i];
        const auto x2 = x * x;

        switch (order)
        {
            case 2:  samples[i] = 2.0f * x2; break;
            case 3:  samples[i] = 4.0f * x2 * x; break;
            case 4:  samples[i] = 8.0f * x2 * x2 - 8.0f * x2; break;
            case 5:  samples[i] = 16.0f * x2 * x2 * x - 20.0f * x2 * x; break;
            default: break;
        }
    }
}
