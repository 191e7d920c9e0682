/*
 * Turns volume, pan and mute into two channel gains and meters the audio around them. Parameter
 * values pass through updateGains as new ramp targets, and applyRamps then moves the gains over
 * the next block, so updateGains comes first for a change to reach that block. The gain steps and
 * updateLevelMeter begin with prepare, which follows the device's block size and rate.
 * Measurements go into plain arrays first and are then copied into atomics for other threads.
 */
#include "plugin/frame/AudioNode.h"

#include "base/shell/ProgramConstants.h"
#include "base/style/StyleSheet.h"
#include "dsp/blocks/LevelMeter.h"

namespace
{
    constexpr float minimumVolume = -80.0f, maximumVolume = 6.0f;

    // A strong skew puts three quarters of the fader travel above -7.7 dB, where mixing happens.
    constexpr double volumeSkew = 4.0;

    constexpr float panLimit = 100.0f;

    // The pan law has a pole at either end; the position is held just short of them.
    constexpr float panPositionLimit = 0.01f;

    // 10 ms: short enough to follow a fader, long enough not to click.
    constexpr double rampSeconds = 0.01;

    // Levels at or below this are exact silence rather than a denormal-sized gain.
    constexpr double silenceDecibels = -100.0;

    // Toggle mode: each non-zero MIDI value flips the switch.
    constexpr int toggleMidiMode = 1;

    // The result is an exact 0.0 from -100 dB down. The fader's lowest value, -80 dB, lies above
    // that floor and still gives 0.0001.
    double decibelsToGain (double decibels) noexcept
    {
        return decibels > silenceDecibels ? std::pow (10.0, 0.05 * decibels) : 0.0;
    }

    /** Pan's position 0..1 on its range; centred when the parameter has no value object. */
    double panPosition (const MidiParam& pan) noexcept
    {
        if (pan.getValueObject() == nullptr)
            return 0.5;

        // Snapping first brings the value onto the range, so the position stays within 0..1: on
        // -100..100, a pan of 50 gives 0.75.
        const auto& range = pan.getNormalisableRange();
        return range.convertTo0to1 (range.snapToLegalValue (pan.getUnitValue()));
    }
}

AudioNode::AudioNode()
{
    LevelMeter::initialise (inputRms, inputPeak);
    LevelMeter::initialise (outputRms, outputPeak);

    const juce::NormalisableRange<float> unitRange (0.0f, 1.0f);

    volumeParam = std::make_unique<MidiParam> ("Volume", unitRange);
    panParam = std::make_unique<MidiParam> ("Pan", unitRange);
    soloParam = std::make_unique<MidiParam> ("Solo", unitRange);
    muteParam = std::make_unique<MidiParam> ("Mute", unitRange);

    // The range changes from 0..1 to decibels before the default and value are set, so 0.0f below
    // means unity gain and not the bottom of the range.
    volumeParam->setRange (minimumVolume, maximumVolume);
    volumeParam->getValueObject()->setSkew (volumeSkew);
    volumeParam->setUnits ("dB");
    volumeParam->setDefaultValue (0.0f);
    volumeParam->setUnitValue (0.0f);

    panParam->setRange (-panLimit, panLimit);
    panParam->setUnits ("%");
    panParam->setDefaultValue (0.0f);
    panParam->setUnitValue (0.0f);

    auto& style = StyleSheet::getInstalled();

    soloParam->setName ("S");
    soloParam->setMidiMode (toggleMidiMode);
    soloParam->getValueObject()->setColour (style.findColour (StyleSheet::schemeLightBlueId));

    muteParam->setMidiMode (toggleMidiMode);
    muteParam->getValueObject()->setColour (style.findColour (StyleSheet::schemeYellowId));

    if (auto* speaker = style.getIcon (IconSet::speaker))
        muteParam->getValueObject()->secondIcon.path = speaker->getPath();

    // This has to follow the creation of all four parameters, since the loop dereferences each
    // pointer unchecked.
    for (auto* parameter : getParametersInStateOrder())
        parameter->setTransportSource (&sharedData.get());
}

AudioNode::~AudioNode()
{
    // The parameters were handed a pointer into sharedData, so they go while this node still holds
    // it.
    soloParam.reset();
    muteParam.reset();
    panParam.reset();
    volumeParam.reset();
}

std::array<MidiParam*, 4> AudioNode::getParametersInStateOrder() const noexcept
{
    // The state, MIDI map and MIDI loops all run in this order, so feedback from Volume is queued
    // ahead of that from Solo. The pointers are borrowed; the node keeps ownership.
    return { volumeParam.get(), panParam.get(), muteParam.get(), soloParam.get() };
}

//==============================================================================
void AudioNode::writeState (juce::ValueTree tree)
{
    for (auto* parameter : getParametersInStateOrder())
        parameter->writeValueState (tree);
}

void AudioNode::readState (juce::ValueTree tree)
{
    for (auto* parameter : getParametersInStateOrder())
        parameter->readValueState (tree);
}

void AudioNode::loadMidiMaps (juce::ValueTree tree)
{
    for (auto* parameter : getParametersInStateOrder())
        parameter->loadMidiMap (tree);
}

void AudioNode::processMidi (const juce::MidiBuffer& in, juce::MidiBuffer& out)
{
    for (auto* parameter : getParametersInStateOrder())
        parameter->processMidi (in, out, {}, parameter->getValue());
}

//==============================================================================
void AudioNode::reserveWorkBuffer (int numSamples)
{
    if (workBuffer.getNumSamples() < numSamples)
        workBuffer.setSize (2, numSamples, true, true, true);

    // This is the whole buffer and not the request: asking for 128 samples of a 512-sample buffer
    // leaves 512.
    workLength = workBuffer.getNumSamples();
}

void AudioNode::prepare() noexcept
{
    const auto& setup = sharedData->deviceSetup;

    // Growing keeps the samples already rendered and zeroes the added space, so a call between
    // rendering and applying gains loses nothing.
    if (workBuffer.getNumSamples() < setup.bufferSize)
        workBuffer.setSize (2, setup.bufferSize, true, true, true);

    workLength = workBuffer.getNumSamples();

    // The product is rounded down: at 22050 Hz, 220.5 becomes 220 samples.
    const auto rampLength = (int) std::floor (rampSeconds * (double) (juce::int64) setup.sampleRate);
    leftGain.setRampLength (rampLength);
    rightGain.setRampLength (rampLength);
}

void AudioNode::updateGains() noexcept
{
    prepare();

    // Mute overrides the other settings by moving only the targets, so the sound ramps down.
    // Unmuting works the gains out afresh from the parameters.
    if (muteParam->getUnitValue() != 0.0f)
    {
        leftGain.setTarget (0.0f);
        rightGain.setTarget (0.0f);
        return;
    }

    const auto p = juce::jlimit ((double) panPositionLimit, (double) (1.0f - panPositionLimit), panPosition (*panParam));
    const auto volume = decibelsToGain (volumeParam->getUnitValue());

    // At the centre, p = 0.5, both sides get 3 - 6 = -3 dB. At p = 0.75 the left gets -9 dB and
    // the right -1 dB. At the left limit, p = 0.01, the right comes to -297 dB, which
    // decibelsToGain makes exact silence.
    leftGain.setTarget ((float) (decibelsToGain (3.0 - 3.0 / (1.0 - p)) * volume * outputScale));
    rightGain.setTarget ((float) (decibelsToGain (3.0 - 3.0 / p) * volume * outputScale));
}

void AudioNode::applyGains (juce::AudioBuffer<float>& block) noexcept
{
    prepare();
    applyRamps (block, block.getNumSamples());
}

void AudioNode::applyGainsToWorkBuffer() noexcept
{
    // It runs before workLength is read below, because it may change that length.
    prepare();
    applyRamps (workBuffer, workLength);
}

void AudioNode::applyRamps (juce::AudioBuffer<float>& block, int numSamples) noexcept
{
    if ((float) sharedData->deviceSetup.sampleRate == 0.0f || numSamples <= 0)
        return;

    // Both ramps advance once per block, ahead of the check for a cleared buffer, so a fade keeps
    // its timing through silence. A mono block uses the left span only, yet the right ramp moves
    // on too.
    const LinearGainRamp::Span spans[] = { leftGain.advance (numSamples), rightGain.advance (numSamples) };

    if (block.hasBeenCleared())
        return;

    for (int channel = 0; channel < juce::jmin (2, block.getNumChannels()); ++channel)
    {
        const auto [start, end] = spans[channel];

        // A settled gain needs no per-sample ramp.
        if (LinearGainRamp::areNearlyEqual (start, end))
            block.applyGain (channel, 0, numSamples, end);
        else
            block.applyGainRamp (channel, 0, numSamples, start, end);
    }
}

//==============================================================================
void AudioNode::PublishedLevels::publish (const juce::Array<float>& rmsReadings, const juce::Array<float>& peakReadings) noexcept
{
    for (size_t channel = 0; channel < rms.size(); ++channel)
    {
        // Relaxed order suffices as each reading stands alone; a reader may see a new RMS beside
        // the previous peak.
        rms[channel].store (rmsReadings[(int) channel], std::memory_order_relaxed);
        peak[channel].store (peakReadings[(int) channel], std::memory_order_relaxed);
    }
}

void AudioNode::measureInput (const juce::AudioBuffer<float>& block) noexcept
{
    LevelMeter::measure (block, inputRms, inputPeak);
    publishedInput.publish (inputRms, inputPeak);
}

void AudioNode::measureOutput (const juce::AudioBuffer<float>& block) noexcept
{
    LevelMeter::measure (block, outputRms, outputPeak);
    publishedOutput.publish (outputRms, outputPeak);
}

void AudioNode::updateLevelMeter() noexcept
{
    prepare();
    // The buffer is metered as it stands, so gains show in the reading only if they were applied
    // beforehand.
    LevelMeter::measure (workBuffer, workLength, outputRms, outputPeak,
                         LevelMeter::playerRmsBallistics, LevelMeter::playerPeakBallistics);
    publishedOutput.publish (outputRms, outputPeak);
}
