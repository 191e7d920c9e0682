// The Grivelle's block work: convolution, pre-delay, tone, compression, mix, meters and clip.

#include "effects/grivelle/GrivelleProcessor.h"

#include "dsp/blocks/BlockChecks.h"
#include "dsp/blocks/BufferViews.h"
#include "dsp/blocks/RingBufferRoutines.h"
#include "effects/overdrive/OverdriveShaping.h"

#include <cmath>

namespace
{
    constexpr int workChannels = 2;

    /** The pre-delay ring holds half a second, more than the longest "PreDelay". */
    constexpr double preDelayRingSeconds = 0.5;

    /** "Out" at or below this is silence. */
    constexpr float silentOutDb = -100.0f;

    /** A meter keeps this much of its last reading when the level falls. */
    constexpr double meterKeep = 0.9;
}

// Sizes the buffers for the coming blocks. A rate that is not finite and positive becomes 0, which
// leaves the pre-delay ring empty and so turns the pre-delay off.
void GrivelleProcessor::prepareInternal (double sampleRate, int maximumBlockSize)
{
    const auto usableRate = std::isfinite (sampleRate) && sampleRate > 0.0 ? sampleRate : 0.0;
    const auto preparedSize = juce::jmax (1, maximumBlockSize);

    setPlayConfigDetails (workChannels, workChannels, usableRate, preparedSize);

    // Resized only when the shape differs, so preparing again with the same block size keeps the
    // memory.
    if (wetBuffer.getNumSamples() != preparedSize || wetBuffer.getNumChannels() != workChannels)
        wetBuffer.setSize (workChannels, preparedSize);

    convolution.prepareToPlay (usableRate, preparedSize);
    compressor.prepareToPlay (usableRate, preparedSize);
    equaliser.prepareToPlay (usableRate, preparedSize);

    // At 48000 Hz the ring has 24000 samples per channel.
    const auto ringLength = (int) (usableRate * preDelayRingSeconds);

    if (preDelayRing.getNumSamples() != ringLength || preDelayRing.getNumChannels() != workChannels)
        preDelayRing.setSize (workChannels, ringLength);

    // Old echoes go even when the ring kept its size; otherwise they would sound after the
    // restart.
    preDelayRing.clear();
    preDelayWritePosition = 0;

    // The ring takes at most its own length per write.
    largestPiece = ringLength > 0 ? juce::jmin (preparedSize, ringLength) : preparedSize;

    // The convolution's latency is read only after its preparation above, which sets it.
    if (convolution.getLatencySamples() != getLatencySamples())
        setLatencySamples (convolution.getLatencySamples());
}

void GrivelleProcessor::processInternal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    // While the flag is up no stage runs, so the inner processors and the ring keep their state
    // until it is cleared.
    if (feedbackDetected.load())
    {
        buffer.clear();
        return;
    }

    if (buffer.getNumChannels() == 0 || largestPiece <= 0)
        return;

    processInPieces (buffer, largestPiece, [this, &midi] (juce::AudioBuffer<float>& piece) { processPiece (piece, midi); });
}

// Runs one piece of at most `largestPiece` samples. The stages work in place on a view of
// `wetBuffer`, while `block` keeps the dry input until the mix.
void GrivelleProcessor::processPiece (juce::AudioBuffer<float>& block, juce::MidiBuffer& midi) noexcept
{
    const auto numSamples = block.getNumSamples();
    const auto numChannels = juce::jmin (block.getNumChannels(), workChannels);

    // Nothing non-finite may reach the stages, whose memory would keep it.
    if (! isBlockFinite (block, numChannels))
    {
        block.clear();
        return;
    }

    copyInputToWet (block, numSamples);
    auto wet = viewOf (wetBuffer, workChannels, numSamples);

    convolution.processBlock (wet, midi);
    applyPreDelay (numSamples);
    equaliser.processBlock (wet, midi);
    compressor.processBlock (wet, midi);

    mixWetIntoBlock (block, numSamples);
    block.applyGain (outputGain());

    // Measured after "Out", so that gain counts towards the runaway limit. A non-finite level only
    // clears the piece and does not raise the flag.
    const auto level = numChannels > 0 ? block.getRMSLevel (0, 0, numSamples) : 0.0f;

    if (! std::isfinite (level))
        block.clear();
    else if (level > runawayLevel)
        feedbackDetected = true;

    // Metered before the silencing below, so the panel still shows the level that raised the flag.
    updateMeters (block, numChannels);

    // Tested again because this piece, or an earlier one of the same block, may just have raised
    // it.
    if (feedbackDetected.load())
        block.clear();

    softClip (block, numChannels, numSamples);
}

void GrivelleProcessor::copyInputToWet (const juce::AudioBuffer<float>& block, int numSamples) noexcept
{
    for (int channel = 0; channel < workChannels; ++channel)
    {
        // A mono block leaves the second wet channel silent; without the clear it would still hold
        // the previous piece's output.
        if (channel < block.getNumChannels())
            wetBuffer.copyFrom (channel, 0, block, channel, 0, numSamples);
        else
            wetBuffer.clear (channel, 0, numSamples);
    }
}

void GrivelleProcessor::applyPreDelay (int numSamples) noexcept
{
    const auto ringLength = preDelayRing.getNumSamples();

    if (ringLength <= 0)
        return;

    auto wet = viewOf (wetBuffer, workChannels, numSamples);
    const auto delaySamples = getSampleRate() / 1000.0 * getEffectParameter (preDelayIndex).getUnitValue();

    // Written before the read, so a delay of 0 ms returns the samples of this very piece.
    writeBlockToRing (preDelayRing, preDelayWritePosition, wet, 1.0f, 1.0f);

    // Adding the ring length keeps the difference from going negative. With 24000 samples, write
    // position 1000 and 100 ms at 48000 Hz: 1000 - 4800 + 24000 = 20200.
    const auto readPosition = (int) (preDelayWritePosition - delaySamples + ringLength) % ringLength;

    if (readPosition >= 0 && readPosition < ringLength)
        copyRingToBlock (wet, preDelayRing, readPosition, 1.0f, 1.0f);

    preDelayWritePosition = (numSamples + preDelayWritePosition) % ringLength;
}

void GrivelleProcessor::mixWetIntoBlock (juce::AudioBuffer<float>& block, int numSamples) noexcept
{
    const auto mix = getEffectParameter (mixIndex).getProportion();
    // During a load or save only the wet part drops out; the dry part keeps its level, so a "Mix"
    // of 0.85 leaves the input at 0.15.
    const auto wetGain = isBusyLoading() || isBusySaving() ? 0.0f : mix;

    // The dry gain comes before the wet signal is added, or it would scale that too.
    block.applyGain (0, numSamples, 1.0f - mix);

    if (wetGain == 0.0f)
        return;

    for (int channel = 0; channel < juce::jmin (block.getNumChannels(), workChannels); ++channel)
        block.addFrom (channel, 0, wetBuffer, channel, 0, numSamples, wetGain);
}

float GrivelleProcessor::outputGain() const noexcept
{
    const auto decibels = getEffectParameter (outIndex).getUnitValue();
    return decibels <= silentOutDb ? 0.0f : std::pow (10.0f, decibels / 20.0f);
}

void GrivelleProcessor::updateMeters (const juce::AudioBuffer<float>& block, int numChannels) noexcept
{
    for (int channel = 0; channel < workChannels; ++channel)
    {
        const auto reading = channel < numChannels ? (double) block.getRMSLevel (channel, 0, block.getNumSamples()) : 0.0;
        // A non-finite reading stored once would stay in the meter through the smoothing.
        const auto rms = std::isfinite (reading) ? reading : 0.0;
        auto& meter = outputLevels[(size_t) channel];
        const auto last = (double) meter.load();

        // From a last reading of 0.5, silence gives 0.9 * 0.5 = 0.45, then 0.405. The fall goes by
        // piece, so its speed depends on the block size.
        meter = (float) (rms > last ? rms : meterKeep * last + (1.0 - meterKeep) * rms);
    }
}
