/*
 * Builds a four-band equaliser from pairs of filters, filtering a fresh copy of the input for each
 * band and adding it to a sum at that band's ramped level. Levels set through `setBandLevel` are
 * targets that `process` moves towards block by block, while `prepare` jumps straight to them. The
 * filter states carry over from one block to the next until `reset` or a new preparation clears
 * them.
 */
#include "effects/multiband_eq/MultiBandEQBands.h"

#include "dsp/blocks/BlockChecks.h"

namespace
{
    /** Adding and taking away 0.1 in single precision leaves a level below 0.1's resolution
        (about 7e-9) at exactly 0, so that a band faded out ends silent instead of denormal.
    */
    constexpr float levelFlushOffset = 0.1f;

    float flushTinyLevel (float level) noexcept
    {
        // The brackets and the order matter: 0.1 + 1e-9 rounds back to 0.1, so the subtraction
        // leaves 0, while a level such as 0.5 comes through almost unchanged. Arithmetic
        // simplified by relaxed floating-point settings would undo this.
        return (level + levelFlushOffset) - levelFlushOffset;
    }
}

void MultiBandEQBands::prepare (double sampleRate, int maximumBlockSize)
{
    using Coefficients = juce::dsp::IIR::Coefficients<float>;

    for (size_t i = 0; i < crossovers.size(); ++i)
    {
        const auto lowPass = Coefficients::makeLowPass (sampleRate, crossovers[i], crossoverQ);
        const auto highPass = Coefficients::makeHighPass (sampleRate, crossovers[i], crossoverQ);

        for (size_t channel = 0; channel < (size_t) numChannels; ++channel)
        {
            // Crossover i closes band i and opens band i + 1: 1200 Hz (i = 1) is the low-pass of
            // band 1 and the high-pass of band 2. Band 0's high-pass and band 3's low-pass are
            // never filled and stay null. Both channels share the coefficients but have filters,
            // and so states, of their own.
            bands[i].lowPass[channel] = makeFilter (lowPass);
            bands[i + 1].highPass[channel] = makeFilter (highPass);
        }
    }

    for (auto& band : bands)
    {
        // Rounded down to whole samples: 480 at 48000 Hz, 220 at 22050 Hz.
        band.level.setRampLength ((int) std::floor (sampleRate * rampSeconds));
        band.level.jumpToTarget();
    }

    const auto length = juce::jmax (1, maximumBlockSize);
    bandInput.setSize (numChannels, length);
    sum.setSize (numChannels, length);
}

std::unique_ptr<MultiBandEQBands::Filter> MultiBandEQBands::makeFilter (const juce::dsp::IIR::Coefficients<float>::Ptr& coefficients)
{
    auto filter = std::make_unique<Filter> (coefficients);
    filter->reset();
    return filter;
}

void MultiBandEQBands::setBandLevel (int band, float level) noexcept
{
    // A band out of range is ignored.
    if (juce::isPositiveAndBelow (band, numBands))
        bands[(size_t) band].level.setTarget (juce::jlimit (0.0f, 1.0f, level));
}

juce::dsp::IIR::Coefficients<float>::Ptr MultiBandEQBands::getLowPass (int band) const
{
    // Channel 0 speaks for both channels, as they share one coefficients object. The band indexes
    // the array directly and must be 0 to 3.
    const auto& filter = bands[(size_t) band].lowPass[0];
    return filter != nullptr ? filter->coefficients : nullptr;
}

juce::dsp::IIR::Coefficients<float>::Ptr MultiBandEQBands::getHighPass (int band) const
{
    const auto& filter = bands[(size_t) band].highPass[0];
    return filter != nullptr ? filter->coefficients : nullptr;
}

void MultiBandEQBands::reset() noexcept
{
    for (auto& band : bands)
        for (auto* slots : { &band.lowPass, &band.highPass })
            for (auto& filter : *slots)
                if (filter != nullptr)
                    filter->reset();
}

//==============================================================================
void MultiBandEQBands::process (juce::AudioBuffer<float>& block) noexcept
{
    const auto numSamples = block.getNumSamples();
    const auto channels = juce::jmin (numChannels, block.getNumChannels());

    if (numSamples <= 0 || channels == 0)
        return;

    // Shorter blocks keep the memory; only a block longer than any before allocates.
    bandInput.setSize (numChannels, numSamples, false, false, true);
    sum.setSize (numChannels, numSamples, false, false, true);
    sum.clear();

    for (auto& band : bands)
    {
        // A ramp that ends inside the block ends on time; the rest of the block holds the level.
        const auto rampSamples = juce::jmin (numSamples, band.level.getSamplesLeft());
        // Advanced once per band, outside the channel loop, so that both channels follow the same
        // ramp.
        const auto level = advanceLevel (band, numSamples);

        for (int channel = 0; channel < channels; ++channel)
        {
            // The filters work in place and each band needs the unfiltered input, so the block
            // itself is not overwritten until all bands are summed.
            bandInput.copyFrom (channel, 0, block, channel, 0, numSamples);
            filterChannel (band, channel, bandInput.getWritePointer (channel), numSamples);

            const auto* filtered = bandInput.getReadPointer (channel);
            sum.addFromWithRamp (channel, 0, filtered, rampSamples, level.start, level.end);
            // With 441 ramp samples left in a block of 512, the first 441 ramp and the other 71
            // are added at the end level; with none left, the whole block is added here.
            sum.addFrom (channel, rampSamples, filtered + rampSamples, numSamples - rampSamples, level.end);
        }
    }

    for (int channel = 0; channel < channels; ++channel)
        block.copyFrom (channel, 0, sum, channel, 0, numSamples);

    if (! isBlockFinite (block, channels))
    {
        // The filters are recursive, so a NaN in their state would spoil every later block as
        // well.
        reset();
        block.clear();
    }
}

LinearGainRamp::Span MultiBandEQBands::advanceLevel (Band& band, int numSamples) noexcept
{
    const auto span = band.level.advance (numSamples);
    return { flushTinyLevel (span.start), flushTinyLevel (span.end) };
}

void MultiBandEQBands::filterChannel (Band& band, int channel, float* samples, int numSamples) noexcept
{
    for (auto* slot : { &band.lowPass[(size_t) channel], &band.highPass[(size_t) channel] })
    {
        auto* filter = slot->get();

        if (filter == nullptr)
            continue;

        // One filter holds the state of one channel, so it is given a block with a single channel
        // that points at the caller's samples.
        float* channels[] { samples };
        juce::dsp::AudioBlock<float> audio (channels, 1, (size_t) numSamples);
        filter->process (juce::dsp::ProcessContextReplacing<float> (audio));
        filter->snapToZero();
    }
}
