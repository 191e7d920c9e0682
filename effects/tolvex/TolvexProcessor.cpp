/*
 * Works on a private copy of each block: the follower runs over it first, its envelope is reduced
 * to one number for the block, that number is spread over the modulation targets, and the auto
 * filter then processes the same copy before it goes back to the caller. Most parameters share
 * value objects with the two members, so a change here reaches them without any copying. The mode
 * switch is split in two: applyMode changes the sound at once, while showMode touches names and
 * controls and is left to the message thread. Restoring state ends with a fix-up of three
 * parameters, which has to come after both members are read.
 */
#include "effects/tolvex/TolvexProcessor.h"

#include "appdata/MySharedData.h"
#include "effects/base/InternalEffectFactory.h"
#include "plugin/frame/SubEffectState.h"

#include <cmath>
#include "platform/MessageThreadQuery.h"

namespace
{
    /** The work buffer a new effect holds, so that it may run before being prepared. */
    constexpr int initialBlockSize = 512;
    constexpr int workChannels = 2;

    /** The modulation amounts: -100 .. +100 %, 0 % in the middle. */
    constexpr float lowestAmount = -100.0f;
    constexpr float highestAmount = 100.0f;
    constexpr float amountDefaultProportion = 0.5f;

    /** Cutoff moves below this (normalised) are noise and count as none. */
    constexpr float smallestFrequencyModulation = 1.0e-5f;

    /** The skew "Base" stores for hosts; its mel mapping decides every conversion. */
    constexpr double baseSkew = 0.2;

    /** "Threshold" after a load: -100 .. -6 dB, centred on -40 dB, which it falls back to. */
    constexpr float lowestThreshold = -100.0f;
    constexpr float highestThreshold = -6.0f;
    constexpr float centreThreshold = -40.0f;

    /** The mode switch's colour: opaque green. */
    const juce::Colour modeColour (0xff008000);

    const juce::String trackModeName ("Track Mode"), triggerModeName ("Trigger Mode");

    /** Long enough for every name the members give their parameters. */
    constexpr int maximumNameLength = 64;
}

TolvexProcessor::TolvexProcessor()
    : InternalEffect ("Tolvex", effectTypeNumber)
{
    // The effect itself starts switched off, while both members are on, so enabling this one
    // parameter is enough to hear the whole chain.
    enabledParam.setUnitValue (0.0f);
    follower.enabledParam.setUnitValue (1.0f);
    autoFilter.enabledParam.setUnitValue (1.0f);

    // Must precede addParameters, which builds the "Mix" alias from mixParam.
    mixParam.copySettingsFrom (&autoFilter.getEffectParameter (AutoFilterProcessor::mixIndex), true);
    addParameters();

    // Reads the mode back from its parameter, so that the decay stage and the labels agree with it
    // from the start instead of waiting for a first change. Needs the parameters to be in place.
    const auto triggerMode = getEffectParameter (modeIndex).getUnitValue() != 0.0f;
    applyMode (triggerMode);
    showMode (triggerMode);

    workBuffer.setSize (workChannels, initialBlockSize);
    workBuffer.clear();

    registerEffectParameters (*this);
}

TolvexProcessor::~TolvexProcessor()
{
    // An update still pending would call showMode on a destroyed object.
    cancelPendingUpdate();
}

// The order of the calls must match ParameterIndex, because getEffectParameter looks parameters up
// by position. An entry added in the middle needs the same place in the enum.
void TolvexProcessor::addParameters()
{
    addParameter (std::make_unique<MidiParam> (mixParam))->setUnitValue (highestAmount);

    auto& mode = *addParameter (std::make_unique<MidiParam> (follower.getEffectParameter (EnvFollowerProcessor::modeIndex)));
    mode.getValueObject()->setColour (modeColour);
    mode.setOffStateColour (true);

    using Follower = EnvFollowerProcessor;
    addAliases ({ &follower.getEffectParameter (Follower::thresholdIndex), &follower.getEffectParameter (Follower::attackIndex),
                  &follower.getEffectParameter (Follower::decayIndex), &follower.getEffectParameter (Follower::sustainIndex),
                  &follower.getEffectParameter (Follower::releaseIndex), &follower.getEffectParameter (Follower::attackSlopeIndex),
                  &follower.getEffectParameter (Follower::releaseSlopeIndex) });

    addAmount ("Mix Mod", 50.0f);
    addAmount ("Freq Mod", 50.0f);
    addAmount ("Res Mod", 0.0f);
    addAmount ("LFO F Mod", 0.0f);
    addAmount ("LFO Amp Mod", 0.0f);

    using Filter = AutoFilterProcessor;
    const std::pair<const char*, Filter::ParameterIndex> filterAliases[] {
        { "Base", Filter::freqIndex }, { "Res", Filter::resIndex }, { "Freq", Filter::lfoFreqIndex },
        { "Amp", Filter::lfoAmountIndex }, { "Skew", Filter::warpIndex }, { "Phase", Filter::phaseIndex },
    };

    for (const auto& [name, index] : filterAliases)
        addParameter (std::make_unique<MidiParam> (name, autoFilter.getEffectParameter (index)))->setName (name);
}

void TolvexProcessor::addAliases (std::initializer_list<MidiParam*> sources)
{
    for (auto* source : sources)
        addParameter (std::make_unique<MidiParam> (*source))->setName (source->getName (maximumNameLength));
}

// The range is widened from 0..1 to -100..100 before the value is set, as 50 would not fit the
// first one. Starting value and default differ: "Mix Mod" starts at 50 %, but its default is the
// middle of the range, 0 %.
void TolvexProcessor::addAmount (const char* name, float initialPercent)
{
    auto* amount = addParameter (std::make_unique<MidiParam> (name, juce::NormalisableRange<float> (0.0f, 1.0f)));
    amount->setRange (lowestAmount, highestAmount);
    amount->setUnits ("%");
    amount->setUnitValue (initialPercent);
    amount->setDefaultValue (amountDefaultProportion, true);
}

//==============================================================================
void TolvexProcessor::setPlayHead (juce::AudioPlayHead* newPlayHead)
{
    // A null play head goes to the two members only; the base class is not called with it.
    if (newPlayHead != nullptr)
        InternalPlugin::setPlayHead (newPlayHead);

    follower.setPlayHead (newPlayHead);
    autoFilter.setPlayHead (newPlayHead);
}

void TolvexProcessor::prepareInternal (double sampleRate, int maximumBlockSize)
{
    setPlayConfigDetails (workChannels, workChannels, sampleRate, maximumBlockSize);

    // processInternal shrinks the buffer to the block it gets, so the size can differ here even
    // when the maximum has not changed.
    if (workBuffer.getNumChannels() != workChannels || workBuffer.getNumSamples() != maximumBlockSize)
        workBuffer.setSize (workChannels, maximumBlockSize);

    follower.prepareToPlay (sampleRate, maximumBlockSize);
    autoFilter.prepareToPlay (sampleRate, maximumBlockSize);
}

void TolvexProcessor::processInternal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const auto numSamples = buffer.getNumSamples();
    const auto channels = juce::jmin (buffer.getNumChannels(), workChannels);

    // An early return leaves the caller's audio as it is and keeps the envelope of the block
    // before.
    if (shared->deviceSetup.sampleRate == 0.0 || numSamples == 0 || channels == 0)
        return;

    // The block is copied in place: the work buffer keeps the room it was prepared with.
    workBuffer.setSize (channels, numSamples, false, false, true);

    for (int channel = 0; channel < channels; ++channel)
        workBuffer.copyFrom (channel, 0, buffer, channel, 0, numSamples);

    follower.processBlock (workBuffer, midi);
    // The mean of both channels' magnitudes: 0.6 on the left and -0.2 on the right give 0.4.
    envelope = (float) ((std::abs ((double) follower.envelopeLeft) + std::abs ((double) follower.envelopeRight)) * 0.5);

    // Has to run before the filter's processBlock, so that this block is filtered with its own
    // envelope and not the previous one.
    modulateTargets();

    // With an envelope of 0.4 and "Freq Mod" at 50 % the move is 0.2, and the filter receives
    // twice that, 0.4. A negative amount turns the sign and pushes the cutoff the other way.
    auto cutoffMove = envelope * getEffectParameter (freqModIndex).getUnitValue() / 100.0f;

    if (std::abs (cutoffMove) < smallestFrequencyModulation)
        cutoffMove = 0.0f;

    autoFilter.frequencyModulation = 2.0f * cutoffMove;
    autoFilter.processBlock (workBuffer, midi);

    // Channels beyond the second are never written and keep their input.
    for (int channel = 0; channel < channels; ++channel)
        buffer.copyFrom (channel, 0, workBuffer, channel, 0, numSamples);
}

// The cutoff is absent from this table because processInternal hands it to the filter through
// frequencyModulation instead.
void TolvexProcessor::modulateTargets()
{
    const std::pair<ParameterIndex, ParameterIndex> amountToTarget[] {
        { mixModIndex, mixIndex }, { resModIndex, resIndex }, { lfoFreqModIndex, lfoFreqIndex }, { lfoAmpModIndex, lfoAmpIndex },
    };

    for (const auto& [amountIndex, targetIndex] : amountToTarget)
    {
        auto& amount = getEffectParameter (amountIndex);
        auto& target = getEffectParameter (targetIndex);
        // Percent becomes a depth of -1..1; an amount without a value object counts as no
        // modulation.
        target.setModulationDepth (amount.getValueObject() != nullptr ? amount.getUnitValue() / 100.0f : 0.0f);
        target.setModulation (envelope);
    }
}

//==============================================================================
void TolvexProcessor::parameterValueChanged (int index, float newValue)
{
    if (index == modeIndex)
    {
        const auto triggerMode = newValue != 0.0f;
        applyMode (triggerMode);

        if (isMessageThread())
        {
            showMode (triggerMode);
        }
        else
        {
            // Stored before the update is posted, so that handleAsyncUpdate finds the new mode
            // when it runs.
            shownTriggerMode = triggerMode;
            triggerAsyncUpdate();
        }
    }

    announceChange();
}

// Kept free of names and controls, since parameterValueChanged calls it on whatever thread the
// change arrives.
void TolvexProcessor::applyMode (bool triggerMode)
{
    follower.generator.setDecayEnabled (triggerMode);
}

void TolvexProcessor::showMode (bool triggerMode)
{
    getEffectParameter (modeIndex).setName (triggerMode ? triggerModeName : trackModeName);
    getEffectParameter (decayIndex).setControlsEnabled (triggerMode);
    getEffectParameter (sustainIndex).setControlsEnabled (triggerMode);
}

//==============================================================================
void TolvexProcessor::saveExtraState (juce::ValueTree tree)
{
    // Each write inserts its child first; the follower goes in first so that the auto filter leads.
    SubEffectState::writeSubEffectState (follower, tree);
    SubEffectState::writeSubEffectState (autoFilter, tree);
}

void TolvexProcessor::restoreExtraState (juce::ValueTree tree)
{
    // Both members are read before the fix-up, because their states can overwrite the value
    // objects that "Base" and "Threshold" share with them.
    SubEffectState::readSubEffectState (autoFilter, tree);
    SubEffectState::readSubEffectState (follower, tree);
    fixUpAfterLoad();
}

void TolvexProcessor::fixUpAfterLoad()
{
    auto& freqMod = getEffectParameter (freqModIndex);
    freqMod.setFullRange (lowestAmount, highestAmount);
    freqMod.setRange (lowestAmount, highestAmount);

    if (auto* base = getEffectParameter (baseIndex).getValueObject())
        base->setSkew (baseSkew);

    // A threshold stored in dB within the range is kept; anything else falls back to -40 dB.
    auto& threshold = getEffectParameter (thresholdIndex);
    // Value and units are taken before the setters below change them; afterwards the units would
    // read "dB" whatever had been loaded. A stored -50 dB is kept, while -3 dB, a non-finite value
    // or one in another unit becomes -40 dB.
    const auto stored = threshold.getUnitValue();
    const auto usable = threshold.getUnits() == "dB" && std::isfinite (stored)
                         && stored >= lowestThreshold && stored <= highestThreshold;

    threshold.setUnits ("dB");
    threshold.setFullRange (lowestThreshold, highestThreshold);
    threshold.setRange (lowestThreshold, highestThreshold);
    // Puts -40 dB at the middle of the control, where a linear range would have -53 dB.
    threshold.setSkewForCentre (centreThreshold);
    // Written last, once units, range and skew are final, so that the value is interpreted on the
    // new scale.
    threshold.setUnitValue (usable ? stored : centreThreshold);
}
