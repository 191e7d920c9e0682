#include "sampler/streaming/BPMShifter.h"

#include "dsp/blocks/LinearGainRamp.h"

namespace
{
    // The longest span one block may read; speeds that sum beyond it (thousands of times normal
    // speed) are taken for garbage and render nothing.
    constexpr double maximumSpanLength = 1 << 22;

    float finiteOrZero (float x) noexcept
    {
        return std::isfinite (x) ? x : 0.0f;
    }
}

/** The stretch of source one block reads: `length` samples from source index `first`, with the
    read starting `startOffset` samples into it.
*/
struct BPMShifter::Span
{
    int length;
    float startOffset;
    double first;
};

bool BPMShifter::findSpan (float position, const float* speeds, int numSpeeds, Span& span) noexcept
{
    position = finiteOrZero (position);
    const auto frac = std::fmod (position, 1.0f);

    // The lowest and highest positions the block reaches, relative to the whole part of position.
    double sum = frac, lo = frac, hi = frac;

    for (int i = 0; i < numSpeeds; ++i)
    {
        sum += (double) finiteOrZero (speeds[i]);
        lo = juce::jmin (lo, sum);
        hi = juce::jmax (hi, sum);
    }

    const auto length = std::ceil (hi) - std::floor (lo) + 1.0;

    if (lo == hi || ! (length > 0.0) || length > maximumSpanLength)
        return false;

    // floor (lo) is never above 0, so the read starts -floor (lo) + frac into the span, which is
    // exactly where position lies when the span begins at trunc (position) + floor (lo).
    span.length = (int) length;
    span.startOffset = (float) (frac - std::floor (lo));
    span.first = std::trunc ((double) position) + std::floor (lo);
    return true;
}

void BPMShifter::copySpan (const juce::AudioBuffer<float>& source, const Span& span) noexcept
{
    const auto first = (int) span.first;
    const auto sourceStart = juce::jmax (first, 0);
    const auto scratchStart = sourceStart - first;
    const auto count = juce::jmin (first + span.length, source.getNumSamples()) - sourceStart;

    const auto g0 = gainRamp.getCurrentValue();
    gainRamp.skip (count);
    const auto g1 = gainRamp.getCurrentValue();

    for (int channel = 0; channel < VarispeedResampler::numChannels; ++channel)
    {
        const auto* from = source.getReadPointer (juce::jmin (channel, source.getNumChannels() - 1), sourceStart);

        // What the source does not cover reads as silence, not as an earlier block's audio.
        scratchBuffer.clear (channel, 0, scratchStart);
        scratchBuffer.clear (channel, scratchStart + count, span.length - scratchStart - count);

        if (LinearGainRamp::areNearlyEqual (g0, g1))
            scratchBuffer.copyFrom (channel, scratchStart, from, count, g0);
        else
            scratchBuffer.copyFromWithRamp (channel, scratchStart, from, count, g0, g1);
    }
}

void BPMShifter::renderVarispeedBlock (const float* speeds, int numSpeeds, juce::AudioBuffer<float>& destination) noexcept
{
    const auto* source = renderSource();

    if (source == nullptr || source->getNumChannels() == 0 || numSpeeds <= 0)
        return;

    Span span;

    if (! findSpan (readPosition, speeds, numSpeeds, span))
        return;

    // Wholly before or after the source: nothing to copy.
    if (span.first + span.length <= 0.0 || span.first >= (double) source->getNumSamples())
        return;

    scratchBuffer.setSize (VarispeedResampler::numChannels, span.length, false, false, true);
    copySpan (*source, span);
    resampler.readVarispeed (scratchBuffer, destination, speeds, numSpeeds, span.startOffset);
}
