#include "dsp/resampling/VarispeedResampler.h"

namespace
{
    // Interpolated values beyond this are taken for garbage (a runaway filter or a corrupt
    // source) and replaced by silence.
    constexpr float maximumOutput = 100.0f;

    // Within this of speed 1 the design would put the cutoff at or next to half the sample rate,
    // where the first-order section degenerates: the filters pass the signal instead.
    constexpr float identityTolerance = 0.0001f;

    // Shelf quality and depth of the emphasis stages: -6 dB below (low shelf) or above (high
    // shelf) each corner, with +3 dB of make-up after every stage.
    constexpr float shelfQ = 0.70710678f;
    constexpr float shelfGainFactor = 0.5f;
    constexpr float emphasisMakeUp = 1.4125375f;   // 10^0.15

    // Whole-buffer conversions look for a thread exit request this often, in output samples.
    constexpr int exitCheckInterval = 256;

    float finiteOrZero (float x) noexcept
    {
        return std::isfinite (x) ? x : 0.0f;
    }

    bool threadAskedToExit() noexcept
    {
        return juce::Thread::currentThreadShouldExit();
    }

    /** A source index for a read position, held just outside the source so that far-off or huge
        positions neither overflow nor loop.
    */
    juce::int64 toIndex (double position, int sourceLength) noexcept
    {
        return (juce::int64) juce::jlimit (-2.0, (double) sourceLength + 1.0, position);
    }

    float sampleAt (const juce::AudioBuffer<float>& source, int channel, juce::int64 index) noexcept
    {
        if (index < 0 || index >= source.getNumSamples())
            return 0.0f;

        return source.getSample (channel, (int) index);
    }

    int channelsShared (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b) noexcept
    {
        return juce::jmin (VarispeedResampler::numChannels, a.getNumChannels(), b.getNumChannels());
    }
}

/** Where a read stands: the position, the next source index to consume and its direction. */
struct VarispeedResampler::Cursor
{
    double position;
    juce::int64 next;
    bool forward;

    /** The source indices the current output lies between, in the reading direction. */
    juce::int64 behind = 0, ahead = 0;

    void locate (int sourceLength) noexcept
    {
        const auto below = toIndex (std::floor (position), sourceLength);
        const auto above = toIndex (std::ceil (position), sourceLength);
        behind = forward ? below : above;
        ahead = forward ? above : below;
    }
};

VarispeedResampler::VarispeedResampler()
    : antiAliasCoefficients (new Coefficients (1.0f, 0.0f, 1.0f, 0.0f))
{
    for (auto& filter : antiAliasFilters)
    {
        filter.coefficients = antiAliasCoefficients;
        filter.reset();
    }
}

//==============================================================================
void VarispeedResampler::prepare (int newSampleRate)
{
    fraction = 0.0f;

    if (newSampleRate <= 0)
        return;

    if ((float) newSampleRate != sampleRate)
    {
        sampleRate = (float) newSampleRate;
        designShelves();
    }

    ratio = 0.0f;   // forces the speed-1 design below for the new rate
    setRatio (1.0f);
    reset();
}

void VarispeedResampler::designShelves()
{
    for (int stage = 0; stage < numEmphasisStages; ++stage)
    {
        // The shelf designs need a corner below half the rate; very low rates squeeze the top one.
        const auto corner = juce::jlimit (2.0f, sampleRate * 0.45f, emphasisCorners[stage]);
        const auto lowShelf = Coefficients::makeLowShelf (sampleRate, corner, shelfQ, shelfGainFactor);
        const auto highShelf = Coefficients::makeHighShelf (sampleRate, corner, shelfQ, shelfGainFactor);

        for (int channel = 0; channel < numChannels; ++channel)
        {
            lowShelfFilters[stage][channel].coefficients = lowShelf;
            highShelfFilters[stage][channel].coefficients = highShelf;
        }
    }
}

void VarispeedResampler::reset() noexcept
{
    fraction = 0.0f;

    for (int channel = 0; channel < numChannels; ++channel)
    {
        previousSample[channel] = currentSample[channel] = 0.0f;
        antiAliasFilters[channel].reset();

        for (int stage = 0; stage < numEmphasisStages; ++stage)
        {
            lowShelfFilters[stage][channel].reset();
            highShelfFilters[stage][channel].reset();
        }
    }
}

void VarispeedResampler::setRatio (float r) noexcept
{
    if (r == ratio || ! std::isfinite (r) || r <= 0.0f)
        return;

    ratio = r;

    if (sampleRate == 0.0f)
        return;

    auto* c = antiAliasCoefficients->getRawCoefficients();

    if (std::abs (r - 1.0f) <= identityTolerance)
    {
        c[0] = 1.0f;
        c[1] = 0.0f;
        c[2] = 0.0f;
        return;
    }

    // One first-order Butterworth section, K = tan (pi fc / fs), normalised by a0 = K + 1.
    const auto rate = (double) sampleRate;
    const auto cutoff = (float) (r > 1.0f ? rate * 0.5 / (double) r : rate * 0.5 * (double) r);
    const auto k = std::tan (juce::MathConstants<double>::pi * (double) cutoff / rate);

    c[0] = (float) (k / (k + 1.0));
    c[1] = c[0];
    c[2] = (float) ((k - 1.0) / (k + 1.0));
}

//==============================================================================
float VarispeedResampler::filterSample (int channel, float sample) noexcept
{
    if (! antiAlias)
        return sample;

    auto& filter = antiAliasFilters[channel];
    const auto y = filter.processSample (sample);
    filter.snapToZero();
    return y;
}

void VarispeedResampler::shiftIntoPair (int channel, float sample) noexcept
{
    previousSample[channel] = currentSample[channel];
    currentSample[channel] = sample;
}

void VarispeedResampler::consume (const juce::AudioBuffer<float>& source, int numChannelsToRead,
                                  Cursor& cursor, juce::int64 last) noexcept
{
    // Indices outside the source are skipped: forwards from 0, backwards from the last sample.
    const juce::int64 length = source.getNumSamples();
    const auto step = cursor.forward ? 1 : -1;
    auto index = cursor.forward ? juce::jmax (cursor.next, (juce::int64) 0)
                                : juce::jmin (cursor.next, length - 1);
    auto consumedAny = false;

    for (; cursor.forward ? (index <= last && index < length) : (index >= last && index >= 0); index += step)
    {
        for (int channel = 0; channel < numChannelsToRead; ++channel)
            shiftIntoPair (channel, filterSample (channel, source.getSample (channel, (int) index)));

        consumedAny = true;
    }

    if (consumedAny)
        cursor.next = index;
}

float VarispeedResampler::interpolate (const juce::AudioBuffer<float>& source, int channel, const Cursor& cursor) noexcept
{
    if (ratio <= fastThreshold)
    {
        previousSample[channel] = sampleAt (source, channel, cursor.behind);
        currentSample[channel] = sampleAt (source, channel, cursor.ahead);
    }

    const auto y = previousSample[channel] + (currentSample[channel] - previousSample[channel]) * fraction;
    return std::abs (y) <= maximumOutput ? y : 0.0f;
}

void VarispeedResampler::catchUp (const juce::AudioBuffer<float>& source, int numChannelsToRead,
                                  Cursor& cursor, float lastSpeed) noexcept
{
    if (ratio <= fastThreshold || lastSpeed == 0.0f)
        return;

    // After every output sample, consume up to (not including) the index a read starting at the
    // new position would start from: a read split in two then filters exactly the samples one
    // long read does, with the same designs, even when the speed changes at the split.
    cursor.forward = lastSpeed > 0.0f;
    cursor.locate (source.getNumSamples());
    consume (source, numChannelsToRead, cursor, cursor.forward ? cursor.ahead - 1 : cursor.ahead + 1);
}

float VarispeedResampler::readVarispeed (const juce::AudioBuffer<float>& source, juce::AudioBuffer<float>& destination,
                                         const float* speeds, int numSpeeds, float startPosition) noexcept
{
    const juce::ScopedNoDenormals noDenormals;

    const auto numOutputs = juce::jmin (numSpeeds, destination.getNumSamples());
    const auto numChannelsToRead = channelsShared (source, destination);
    const auto length = source.getNumSamples();

    Cursor cursor;
    cursor.position = (double) finiteOrZero (startPosition);
    cursor.forward = numOutputs <= 0 || finiteOrZero (speeds[0]) >= 0.0f;
    cursor.locate (length);
    cursor.next = cursor.ahead;

    auto* const* out = destination.getArrayOfWritePointers();

    for (int i = 0; i < numOutputs; ++i)
    {
        const auto speed = finiteOrZero (speeds[i]);
        const auto magnitude = std::abs (speed);

        if (std::abs (ratio - magnitude) >= redesignStep && magnitude >= minimumDesignSpeed)
            setRatio (magnitude);

        cursor.forward = speed >= 0.0f;
        cursor.locate (length);
        const auto within = (float) (cursor.position - std::floor (cursor.position));
        fraction = cursor.forward ? within : 1.0f - within;

        const auto fast = ratio > fastThreshold;

        if (fast)
            consume (source, numChannelsToRead, cursor, cursor.ahead);

        for (int channel = 0; channel < numChannelsToRead; ++channel)
        {
            auto y = interpolate (source, channel, cursor);

            if (antiAlias && ! fast)
            {
                y = filterSample (channel, y);
                shiftIntoPair (channel, y);
            }

            out[channel][i] += y;
        }

        cursor.position += (double) speed;
        catchUp (source, numChannelsToRead, cursor, speed);
    }

    return (float) cursor.position;
}

//==============================================================================
void VarispeedResampler::filterInPlace (juce::AudioBuffer<float>& buffer) noexcept
{
    juce::dsp::AudioBlock<float> block (buffer);

    for (int channel = juce::jmin (numChannels, buffer.getNumChannels()) - 1; channel >= 0; --channel)
    {
        if (threadAskedToExit())
            return;

        auto channelBlock = block.getSingleChannelBlock ((size_t) channel);
        antiAliasFilters[channel].process (juce::dsp::ProcessContextReplacing<float> (channelBlock));
        antiAliasFilters[channel].snapToZero();
    }
}

float VarispeedResampler::beginConversion (juce::AudioBuffer<float>& input, const juce::AudioBuffer<float>& output)
{
    if (input.getNumSamples() <= 0 || output.getNumSamples() <= 0)
        return 0.0f;

    const auto r = (float) input.getNumSamples() / (float) output.getNumSamples();
    setRatio (r);
    reset();

    if (antiAlias && r > fastThreshold)
        filterInPlace (input);

    return r;
}

void VarispeedResampler::finishConversion (juce::AudioBuffer<float>& output, float r) noexcept
{
    if (antiAlias && r <= fastThreshold)
        filterInPlace (output);
}

void VarispeedResampler::resampleBlock (juce::AudioBuffer<float>& source, juce::AudioBuffer<float>& destination)
{
    const auto r = beginConversion (source, destination);

    if (r == 0.0f)
        return;

    const auto inLength = source.getNumSamples();
    const auto outLength = destination.getNumSamples();

    for (int channel = channelsShared (source, destination) - 1; channel >= 0; --channel)
    {
        const auto* in = source.getReadPointer (channel);
        auto* out = destination.getWritePointer (channel);
        int i = 0;

        for (; i < outLength; ++i)
        {
            if (i % exitCheckInterval == 0 && threadAskedToExit())
                return;

            const auto x = (float) i * r;
            const auto below = (int) std::floor (x);
            const auto above = (int) std::ceil (x);

            if (above >= inLength)
                break;

            out[i] = in[below] + (in[above] - in[below]) * (float) std::fmod ((double) x, 1.0);
        }

        // The last few outputs of a stretch fall past the source's end: they hold its last sample
        // instead of keeping whatever the destination held.
        for (; i < outLength; ++i)
            out[i] = in[inLength - 1];
    }

    finishConversion (destination, r);
}

void VarispeedResampler::resampleBuffer (juce::AudioBuffer<float>& input, juce::AudioBuffer<float>& output)
{
    const auto r = beginConversion (input, output);

    if (r == 0.0f)
        return;

    for (int channel = 0; channel < channelsShared (input, output); ++channel)
    {
        if (threadAskedToExit())
            return;

        // Past the input's end the interpolator reads silence rather than beyond the buffer.
        juce::LagrangeInterpolator interpolator;
        interpolator.process ((double) r, input.getReadPointer (channel), output.getWritePointer (channel),
                              output.getNumSamples(), input.getNumSamples(), 0);
    }

    finishConversion (output, r);
}

//==============================================================================
void VarispeedResampler::applyChain (Filter (&stages)[numEmphasisStages][numChannels], juce::AudioBuffer<float>& buffer) noexcept
{
    const juce::ScopedNoDenormals noDenormals;

    for (int channel = 0; channel < juce::jmin (numChannels, buffer.getNumChannels()); ++channel)
    {
        auto* samples = buffer.getWritePointer (channel);

        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            auto x = samples[i];

            for (auto& stage : stages)
            {
                x = stage[channel].processSample (x) * emphasisMakeUp;
                stage[channel].snapToZero();
            }

            samples[i] = x;
        }
    }
}

void VarispeedResampler::applyPreEmphasis (juce::AudioBuffer<float>& buffer) noexcept
{
    if (emphasis && sampleRate > 0.0f)
        applyChain (lowShelfFilters, buffer);
}

void VarispeedResampler::applyDeEmphasis (juce::AudioBuffer<float>& buffer) noexcept
{
    if (emphasis && sampleRate > 0.0f)
        applyChain (highShelfFilters, buffer);
}
