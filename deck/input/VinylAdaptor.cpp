#include "deck/input/VinylAdaptor.h"

#include "params/model/StateProperty.h"
#include "plugin/frame/InternalPlugin.h"

#include <optional>

namespace
{
    const juce::Identifier settingsElement ("VinylAdaptor");
    const juce::Identifier enabledKey ("enabled");
    const juce::Identifier typeKey ("Vtype");
    const juce::Identifier channelKey ("channel");
    const juce::Identifier noiseFilterKey ("useNoiseF");
    const juce::Identifier controlFilterKey ("useControlFilter");

    // Every parameter starts on the unit range and is then given its own.
    const juce::NormalisableRange<float> unitRange (0.0f, 1.0f);

    // The input gain, in dB, as built and as it stands once settings are loaded: a stored set-up
    // never attenuates the record, and leaves room for very quiet cartridges.
    constexpr float minimumInputGain = -60.0f, maximumInputGain = 20.0f, initialInputGain = 6.0f;
    constexpr float minimumLoadedInputGain = 0.0f, maximumLoadedInputGain = 40.0f;

    // A falling meter moves this share of the way to the new level per block; a rising one
    // jumps, so that peaks show at once.
    constexpr double meterFallShare = 0.1;

    // Room for the maps' feedback of one block without allocating.
    constexpr int reservedFeedbackBytes = 256;

    struct Setup
    {
        float start, end;
        float skewCentre;   // 0: no skew
        const char* units;
        float defaultProportion;
    };

    void applySetup (MidiParam& parameter, const Setup& setup)
    {
        // The current range first: it clamps the value into the new range.
        parameter.setRange (setup.start, setup.end);
        parameter.setFullRange (setup.start, setup.end);

        if (setup.skewCentre != 0.0f)
            parameter.setSkewForCentre (setup.skewCentre);

        parameter.setUnits (setup.units);
        parameter.setDefaultValue (setup.defaultProportion, true);
        parameter.setStoreValueWithSettings (true);
    }

    bool isFrom (juce::ChangeBroadcaster* source, MidiParam& parameter) noexcept
    {
        return source == static_cast<juce::ChangeBroadcaster*> (&parameter);
    }
}

//==============================================================================
VinylAdaptor::VinylAdaptor (Turntable* owningDeck)
    : deck (owningDeck),
      bend ("Bend", unitRange),
      cutoff ("Cutoff", unitRange),
      sharpness ("Sharpness", unitRange),
      rmsSize ("RMS Size", unitRange),
      avgSize ("Avg Size", unitRange),
      threshold ("Threshold", unitRange),
      freq ("Freq", unitRange),
      bandwidth ("BW", unitRange)
{
    setUpParameters();
    speedCopy.reserve ((size_t) reservedBlockSize);
}

VinylAdaptor::~VinylAdaptor()
{
    for (auto* parameter : getDecoderSettingParameters())
        parameter->removeChangeListener (this);
}

void VinylAdaptor::setUpParameters()
{
    applySetup (cutoff, { -80.0f, -20.0f, 0.0f, "dB", 0.5f });
    cutoff.setNormalisedValue (0.5f, false, 0.0);

    applySetup (sharpness, { 0.0f, 100.0f, 0.0f, "%", 0.7f });
    applySetup (threshold, { 0.0f, 0.025f, 0.0f, "", 0.001f });

    applySetup (bend, { 50.0f, 200.0f, 100.0f, "%", 0.33333334f });
    bend.setUnitValue (100.0f);

    applySetup (freq, { 10.0f, 200.0f, 15.0f, "Hz", 0.5f });
    freq.setUnitValue (50.0f);

    applySetup (bandwidth, { 0.0f, 100.0f, 0.0f, "%", 0.5f });
    bandwidth.setUnitValue (50.0f);

    applySetup (rmsSize, { 1.0f, 30.0f, 10.0f, "ms", 0.3f });
    applySetup (avgSize, { 0.1f, 200.0f, 20.0f, "ms", 0.6f });

    auto& gain = getInputGainParam();
    gain.setRange (minimumInputGain, maximumInputGain);
    gain.setFullRange (minimumInputGain, maximumInputGain);
    gain.setUnitValue (initialInputGain);
    gain.setStoreValueWithSettings (true);

    for (auto* parameter : { &bend, &cutoff, &sharpness, &rmsSize, &avgSize, &threshold, &freq, &bandwidth })
        parameter->setTransportSource (&inputStage.sharedData.get());

    for (auto* parameter : getDecoderSettingParameters())
        parameter->addChangeListener (this);
}

std::array<MidiParam*, 6> VinylAdaptor::getDecoderSettingParameters() noexcept
{
    // "Cutoff" is read at every block and "Bend" drives nothing here; these reach the decoder
    // through their change messages.
    return { &threshold, &freq, &bandwidth, &sharpness, &rmsSize, &avgSize };
}

std::array<MidiParam*, 7> VinylAdaptor::getStoredParameters() noexcept
{
    return { &cutoff, &sharpness, &bend, &avgSize, &rmsSize, &threshold, &getInputGainParam() };
}

//==============================================================================
void VinylAdaptor::prepare (double sampleRate, int maximumBlockSize)
{
    const juce::ScopedLock sl (lock);
    const auto capacity = juce::jmax (maximumBlockSize, reservedBlockSize);

    decoder.prepare (sampleRate, capacity);
    preparedRate = (int) sampleRate;

    speedCopy.reserve ((size_t) capacity);
    pairCopy.setSize (2, capacity, false, true, true);
    midiFeedback.ensureSize (reservedFeedbackBytes);
    inputStage.reserveWorkBuffer (maximumBlockSize);
}

void VinylAdaptor::processInput (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, bool offline)
{
    // The audio thread never waits for a setting being handed to the decoder (a few copies on
    // the message thread): for that block it keeps the speeds it decoded last. An offline
    // render waits instead, so that its output never depends on the timing.
    waitsForSettings = offline;
    const juce::ScopedTryLock attempt (lock);
    std::optional<juce::ScopedLock> waited;

    if (! attempt.isLocked())
    {
        if (! offline)
            return;

        waited.emplace (lock);
    }

    decodedLastBlock = false;

    if (preparedRate == 0)
        return;

    processMidi (midi);

    if (! enabled.load() || decoder.getTimecodeType() == 0)
        return;

    const auto channel = selectInputPair (buffer);

    if (channel < 0)
        return;

    decodePair (buffer, channel);
    updateMeters();
    decodedLastBlock = true;
}

void VinylAdaptor::processMidi (juce::MidiBuffer& midi)
{
    midiFeedback.clear();
    inputStage.processMidi (midi, midiFeedback);

    for (auto* parameter : { &cutoff, &sharpness, &bend })
        parameter->processMidi (midi, midiFeedback, {}, -1.0f);

    if (! midiFeedback.isEmpty())
        midi.addEvents (midiFeedback, 0, -1, 0);
}

int VinylAdaptor::selectInputPair (const juce::AudioBuffer<float>& buffer) noexcept
{
    auto channel = inputChannel.load();

    if (channel < 0)
        return -1;

    const auto numChannels = buffer.getNumChannels();

    // A pair beyond the block (a device with fewer inputs than before) falls back to the first.
    // Only when the channel is still the one read, so a choice made meanwhile is kept.
    if (channel >= numChannels && numChannels > 1 && inputChannel.compare_exchange_strong (channel, 0))
        channel = 0;

    // The pair's second channel must exist too: never read past the block's channels.
    return channel + 1 < numChannels ? channel : -1;
}

void VinylAdaptor::decodePair (const juce::AudioBuffer<float>& buffer, int channel)
{
    const auto numSamples = buffer.getNumSamples();

    decoder.setCutoffLevel (cutoff.getUnitValue());
    decoder.setInputGain (0.0f);
    decoder.setNoiseFilterOn (noiseFilterOn.load());
    decoder.setControlFilterOn (controlFilterOn.load());

    // Storage for this length was made in prepare; only a block longer than announced grows it.
    pairCopy.setSize (2, numSamples, false, false, true);

    if (buffer.hasBeenCleared())
        pairCopy.clear();
    else
        for (int side = 0; side < 2; ++side)
            pairCopy.copyFrom (side, 0, buffer, channel + side, 0, numSamples);

    inputStage.updateGains();
    inputStage.applyGains (pairCopy);
    inputStage.measureInput (pairCopy);

    decoder.process (pairCopy.getWritePointer (0), pairCopy.getWritePointer (1), numSamples);
}

void VinylAdaptor::updateMeters() noexcept
{
    const auto follow = [] (std::atomic<float>& meter, float level)
    {
        const auto m = (double) meter.load();
        const auto v = (double) level;
        meter = (float) (v > m ? v : m * (1.0 - meterFallShare) + v * meterFallShare);
    };

    follow (leftMeter, decoder.getLeftLevel());
    follow (rightMeter, decoder.getRightLevel());
}

//==============================================================================
void VinylAdaptor::setTimecodeType (int type)
{
    const juce::ScopedLock sl (lock);
    decoder.setTimecodeType (type);
}

void VinylAdaptor::setInputChannel (int channel)
{
    // A plug-in's input bus carries the record on its first pair.
    inputChannel = InternalPlugin::runsStandalone() ? channel : 0;
}

const std::vector<float>& VinylAdaptor::getSpeedBuffer()
{
    // As in processInput: while a setting is being handed over, the last copy stands (offline,
    // the copy waits for it).
    const juce::ScopedTryLock attempt (lock);
    std::optional<juce::ScopedLock> waited;

    if (! attempt.isLocked())
    {
        if (! waitsForSettings)
            return speedCopy;

        waited.emplace (lock);
    }

    if (! decodedLastBlock)
    {
        speedCopy.clear();
        return speedCopy;
    }

    const auto& output = decoder.getSpeedOutput();
    speedCopy.assign (output.begin(), output.end());
    return speedCopy;
}

void VinylAdaptor::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // The decoder may be decoding a block on the audio thread: settings change between blocks.
    const juce::ScopedLock sl (lock);

    for (auto* setting : getDecoderSettingParameters())
        if (isFrom (source, *setting))
            applyDecoderSetting (*setting);
}

void VinylAdaptor::applyDecoderSettings()
{
    const juce::ScopedLock sl (lock);

    for (auto* setting : getDecoderSettingParameters())
        applyDecoderSetting (*setting);
}

void VinylAdaptor::applyDecoderSetting (const MidiParam& setting)
{
    if (&setting == &freq || &setting == &bandwidth)
    {
        // Before the first prepare the control filter stays at its 10 Hz start.
        if (preparedRate != 0)
            decoder.setControlFilter (freq.getUnitValue(), bandwidth.getProportion());
    }
    else if (&setting == &sharpness)
    {
        decoder.setSharpness (sharpness.getProportion());
    }
    else if (&setting == &rmsSize)
    {
        decoder.setLevelWindowMs (rmsSize.getUnitValue());
    }
    else if (&setting == &avgSize)
    {
        decoder.setAverageLengthMs (avgSize.getUnitValue());
    }
    else if (&setting == &threshold)
    {
        decoder.setThreshold (threshold.getUnitValue());
    }
}

//==============================================================================
void VinylAdaptor::saveSettings (juce::ValueTree deckSettings)
{
    auto tree = deckSettings.getOrCreateChildWithName (settingsElement, nullptr);

    tree.setProperty (enabledKey, enabled.load(), nullptr);
    tree.setProperty (typeKey, decoder.getTimecodeType(), nullptr);

    // A plug-in always reads its first pair, so its settings carry no channel.
    if (InternalPlugin::runsStandalone())
        tree.setProperty (channelKey, inputChannel.load(), nullptr);
    else
        tree.removeProperty (channelKey, nullptr);

    for (auto* parameter : getStoredParameters())
        parameter->writeSettings (tree);

    tree.setProperty (noiseFilterKey, noiseFilterOn.load(), nullptr);
    tree.setProperty (controlFilterKey, controlFilterOn.load(), nullptr);
}

void VinylAdaptor::loadSettings (juce::ValueTree deckSettings)
{
    auto tree = deckSettings.getOrCreateChildWithName (settingsElement, nullptr);

    enabled = StateProperty::readBool (tree, enabledKey, true);
    setTimecodeType (StateProperty::readInt (tree, typeKey, 0));
    setInputChannel (StateProperty::readInt (tree, channelKey, -1));

    for (auto* parameter : getStoredParameters())
        parameter->readSettings (tree);

    auto& gain = getInputGainParam();
    gain.setRange (minimumLoadedInputGain, maximumLoadedInputGain);
    gain.setFullRange (minimumLoadedInputGain, maximumLoadedInputGain);
    gain.setDefaultValue (0.0f, true);

    noiseFilterOn = StateProperty::readBool (tree, noiseFilterKey, true);
    controlFilterOn = StateProperty::readBool (tree, controlFilterKey, true);

    // In effect for the next block, whenever the settings' change messages are handled.
    applyDecoderSettings();
}
