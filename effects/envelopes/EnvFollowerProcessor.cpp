/*
 * Turns the loudness of the incoming audio into a control envelope. Each block's RMS levels are
 * averaged, converted to dB and compared with the threshold, which triggers or releases an ADSR
 * generator. The generator then advances by the whole block, so the envelope has one value per
 * block, the same for left and right. The processing here reads the buffer without writing to it.
 */
#include "effects/envelopes/EnvFollowerProcessor.h"

#include "appdata/MySharedData.h"
#include "effects/base/InternalEffectFactory.h"

#include <cmath>

namespace
{
    /** "Threshold": -100 .. -6 dB with -40 dB at the centre, starting there. */
    constexpr float lowestThreshold = -100.0f;
    constexpr float highestThreshold = -6.0f;
    constexpr float centreThreshold = -40.0f;

    /** MIDI mode of "Mode": non-zero values flip it. */
    constexpr int toggleMidiMode = 1;

    /** Long enough for every parameter name of the envelope. */
    constexpr int maximumNameLength = 64;

    const juce::NormalisableRange<float> proportionRange (0.0f, 1.0f);
}

EnvFollowerProcessor::EnvFollowerProcessor()
    : InternalEffect ("Envelope Follower", effectTypeNumber)
{
    if (enabledParam.getValueObject() != nullptr && enabledParam.getUnitValue() != 0.0f)
        enabledParam.setUnitValue (0.0f);

    addParameters();

    generator.setSustainInPercent();
    generator.setDecayEnabled (true);

    registerEffectParameters (*this);
}

EnvFollowerProcessor::~EnvFollowerProcessor() = default;

void EnvFollowerProcessor::addParameters()
{
    auto* mode = addParameter (std::make_unique<MidiParam> ("Mode", proportionRange));
    mode->setMidiMode (toggleMidiMode);
    mode->setUnits ({});

    auto* threshold = addParameter (std::make_unique<MidiParam> ("Threshold", proportionRange));
    threshold->setUnits ("dB");
    threshold->setRange (lowestThreshold, highestThreshold);
    threshold->setSkewForCentre (centreThreshold);
    threshold->setUnitValue (centreThreshold);

    // Six of the envelope's seven parameters are offered; the decay slope is left out.
    for (auto* shared : { &generator.attackParam, &generator.decayParam, &generator.sustainParam,
                          &generator.releaseParam, &generator.attackSlopeParam, &generator.releaseSlopeParam })
    {
        // A linked handle takes a shortened name; the follower shows the envelope's full one.
        addParameter (std::make_unique<MidiParam> (*shared))->setName (shared->getName (maximumNameLength));
    }
}

void EnvFollowerProcessor::prepareInternal (double sampleRate, int maximumBlockSize)
{
    setPlayConfigDetails (2, 2, sampleRate, maximumBlockSize);
    // Drops any fraction of the rate, and also reapplies the envelope's parameters.
    generator.setSampleRate ((int) sampleRate);
}

void EnvFollowerProcessor::processInternal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const auto numSamples = buffer.getNumSamples();

    measureInput (buffer);

    // Saved before the new value overwrites it; afterwards both would be the same.
    previousEnvelopeLeft = envelopeLeft;

    if (buffer.getNumChannels() > 1)
        previousEnvelopeRight = envelopeRight;

    // Averages amplitudes, not decibels: levels of 0.2 and 0.1 give 0.15, about -16.5 dB.
    const auto levelDb = levelInDecibels (0.5f * inputLevelRight + 0.5f * inputLevelLeft);
    gateEnvelope (levelDb);

    envelopeLeft = envelopeRight = generator.advance (numSamples);

    levelHistory.write (&levelDb, 1);
    envelopeHistory.write (&envelopeLeft, 1);
}

void EnvFollowerProcessor::measureInput (const juce::AudioBuffer<float>& buffer)
{
    const auto numSamples = buffer.getNumSamples();

    if (buffer.getNumChannels() < 1 || numSamples < 1)
    {
        inputLevelLeft = 0.0f;
        return;
    }

    inputLevelLeft = buffer.getRMSLevel (0, 0, numSamples);

    if (buffer.getNumChannels() > 1)
        inputLevelRight = buffer.getRMSLevel (1, 0, numSamples);
}

float EnvFollowerProcessor::levelInDecibels (float level) noexcept
{
    // The logarithm of 0 would be minus infinity; 0 and NaN both fail the comparison and yield the
    // floor.
    return level > 0.0f ? juce::jmax (20.0f * std::log10 (level), silentDecibels) : silentDecibels;
}

void EnvFollowerProcessor::gateEnvelope (float levelDb)
{
    auto& threshold = getEffectParameter (thresholdIndex);
    const auto thresholdDb = threshold.getValueObject() != nullptr ? threshold.getUnitValue() : 0.0f;
    // A releasing envelope counts as not running, so a level above the threshold during the
    // release restarts the attack from 0. A level exactly at the threshold changes nothing.
    const auto running = [this] { return generator.isActive() && generator.getStage() != AdsrStage::Release; };

    if (levelDb > thresholdDb)
    {
        if (! running())
            generator.trigger (true);
    }
    else if (levelDb < thresholdDb)
    {
        // Releases once per fall: repeating it at each quiet block would search the release
        // position anew and could shift it by up to 1 % of the stage.
        if (running())
            generator.release (true);
    }
}

void EnvFollowerProcessor::parameterValueChanged (int, float)
{
    // Changes are not announced while the shared device setup has a sample rate of 0.
    if (shared->deviceSetup.sampleRate != 0.0)
        announceChange();
}
