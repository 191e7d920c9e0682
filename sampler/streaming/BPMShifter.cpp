/*
 * Sets the shifter up and carries its tempo and pitch settings to SoundTouch. A parameter change
 * arrives at the listener, is applied on the message thread, and ends with the product of
 * SoundTouch's tempo and rate being stored in an atomic for the audio thread. Whatever changes
 * SoundTouch's settings must publish that product afterwards, or blocks go on advancing at the old
 * scale. The emphasised copy of the source is also kept here and has to be rebuilt whenever the
 * source, the rate or the emphasis switch changes.
 */
#include "sampler/streaming/BPMShifter.h"

#include "platform/MessageThreadQuery.h"

namespace
{
    // A tempo ratio this close to 1 is taken as exactly 1.
    constexpr double unityTolerance = 0.00001;

    // Host tempo when the transport gives none.
    constexpr double defaultTempo = 120.0;
}

BPMShifter::BPMShifter (const TransportSource* transportToFollow)
    : transport (transportToFollow)
{
    setChannels (VarispeedResampler::numChannels);
    // Reserved here so that `addTrigger`, which stops at the same limit, does not allocate on the
    // audio thread.
    pendingTriggers.ensureStorageAllocated (maxPendingTriggers);
}

BPMShifter::~BPMShifter()
{
    // The parameters are not owned and may outlive the shifter, so it must leave their listener
    // lists before it goes.
    setParameters ({});
}

void BPMShifter::setParameters (const Parameters& newParameters)
{
    // Only these two are listened to; loop and speed are read directly while a block renders.
    for (auto* parameter : { parameters.tempoRatio, parameters.pitch })
        if (parameter != nullptr)
            parameter->removeListener (this);

    parameters = newParameters;

    for (auto* parameter : { parameters.tempoRatio, parameters.pitch })
        if (parameter != nullptr)
            parameter->addListener (this);
}

//==============================================================================
void BPMShifter::prepareShifter (double sampleRate, int maximumBlockSize)
{
    const auto blockSize = juce::jmax (1, maximumBlockSize);

    setSampleRate ((juce::uint32) juce::jmax (1.0, sampleRate));
    tail.prepare ((int) (sampleRate * tailSeconds));
    resampler.prepare ((int) sampleRate);

    // A block of 512 samples reserves 16 × 512 + 2 = 8194 samples per channel.
    scratchBuffer.setSize (VarispeedResampler::numChannels, reservedSpeed * blockSize + 2);
    scratchBuffer.clear();

    // The length has to be set before the target, which works out its step from it. At 44100 Hz
    // the ramp takes 882 steps.
    gainRamp.reset ((int) std::floor (fadeInSeconds * sampleRate));
    gainRamp.setCurrentAndTargetValue (0.0f);
    gainRamp.setTargetValue (1.0f);

    // Must follow the resampler's preparation, since the rebuild tests the resampler's rate.
    rebuildEmphasisedCopy();
    resampler.antiAlias = true;
}

// The pointer is set before the rebuild, which copies from it. Later edits to src do not reach the
// emphasised copy until it is rebuilt.
void BPMShifter::setShifterSource (juce::AudioBuffer<float>* src)
{
    sourceBuffer = src;
    rebuildEmphasisedCopy();
    resetShifterTransport();
    clearSoundTouch();
}

void BPMShifter::resetShifterTransport()
{
    for (auto [parameter, value] : { std::pair { parameters.speed, 1.0f },
                                     std::pair { parameters.tempoRatio, 1.0f },
                                     std::pair { parameters.pitch, 0.0f } })
        if (parameter != nullptr)
            parameter->setValue (value);

    // SoundTouch may have missed changes made while the host tempo was 0.
    setTempo (1.0);
    // SoundTouch takes pitch as a ratio, so 1.0 here matches the parameter's 0 semitones.
    setPitch (1.0);
    publishAdvanceScale();

    readPosition = 0.0f;
}

void BPMShifter::setEmphasis (bool shouldEmphasise)
{
    resampler.emphasis = shouldEmphasise;
    rebuildEmphasisedCopy();
}

void BPMShifter::rebuildEmphasisedCopy()
{
    // The copy is only read while emphasis is on; without it no memory is spent on it.
    if (! resampler.emphasis || resampler.sampleRate <= 0.0f || sourceBuffer == nullptr || sourceBuffer->getNumSamples() == 0)
    {
        emphasisedCopy.setSize (0, 0);
        return;
    }

    emphasisedCopy.makeCopyOf (*sourceBuffer);
    resampler.reset();
    resampler.applyPreEmphasis (emphasisedCopy);
}

// Falls back to the plain source while there is no copy, and may return null when no source is
// set.
const juce::AudioBuffer<float>* BPMShifter::renderSource() const noexcept
{
    return resampler.emphasis && emphasisedCopy.getNumSamples() > 0 ? &emphasisedCopy : sourceBuffer;
}

void BPMShifter::clearSoundTouch()
{
    clear();
}

//==============================================================================
double BPMShifter::getHostTempo() const noexcept
{
    if (transport == nullptr)
        return defaultTempo;

    // The fallback covers only a missing tempo; a reported 0 is passed on, and
    // `applyParameterSettings` tests for it.
    return transport->getCurrentPosition().getBpm().orFallback (defaultTempo);
}

void BPMShifter::publishAdvanceScale() noexcept
{
    // SoundTouch divides its tempo by the pitch ratio and multiplies its rate by it, so pitch
    // cancels out: a tempo ratio of 1.5 with pitch 2 gives 0.75 × 2 = 1.5.
    advanceScale.store (tempo * rate);
}

void BPMShifter::valueObjectChanged (ParameterValueObject& changed)
{
    if (&changed != parameters.tempoRatio && &changed != parameters.pitch)
        return;

    if (isMessageThread())
        applyParameterSettings();
    else
        settingsHandOver.triggerAsyncUpdate();
}

void BPMShifter::applyParameterSettings()
{
    if (! (getHostTempo() > 0.0))
        return;

    if (parameters.tempoRatio != nullptr)
    {
        const auto value = (double) parameters.tempoRatio->getValue();
        const auto ratio = std::abs (value - 1.0) <= unityTolerance ? 1.0 : value;

        // A ratio outside the range is not clamped: 10 leaves SoundTouch at its previous tempo.
        if (ratio >= minimumTempoRatio && ratio <= maximumTempoRatio)
            setTempo (ratio);
    }

    if (parameters.pitch != nullptr)
        setPitch (std::exp ((double) parameters.pitch->getValue() / 12.0 * std::log (2.0)));

    publishAdvanceScale();
}
