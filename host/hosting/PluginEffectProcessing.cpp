// The audio thread's block of a hosted plug-in node.

#include "host/hosting/PluginEffect.h"

// The plug-in works on a copy in workBuffer while audio keeps the dry signal, so mixIntoBlock can
// cross-fade the two at the end. MIDI and the live rule run first so that what they change in the
// parameters counts for this same block.
void PluginEffect::process (juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi)
{
    // The message thread holds the lock only while it exchanges, prepares or restores the
    // plug-in; the block then passes through as it came rather than waiting.
    const juce::ScopedTryLock lock (nodeLock);

    if (! lock.isLocked())
        return;

    handleMidi (midi);
    applyLiveRule();

    const auto numSamples = audio.getNumSamples();
    const auto numChannels = audio.getNumChannels();

    // The channel count only grows here: a stereo block after a four-channel one keeps four. The
    // last argument lets a smaller size reuse the memory already allocated.
    if (workBuffer.getNumSamples() != numSamples || workBuffer.getNumChannels() < numChannels)
        workBuffer.setSize (juce::jmax (numChannels, workBuffer.getNumChannels()), numSamples, true, true, true);

    // Channels beyond the block's are silenced, or the plug-in would be fed its own previous
    // output there.
    for (int channel = 0; channel < workBuffer.getNumChannels(); ++channel)
    {
        if (channel < numChannels)
            workBuffer.copyFrom (channel, 0, audio, channel, 0, numSamples);
        else
            workBuffer.clear (channel, 0, numSamples);
    }

    workLength = numSamples;
    updateGains();

    if (plugin == nullptr)
        return;

    // One buffer carries input and output, so the larger count decides: 2 inputs and 6 outputs
    // need 6 channels.
    const auto pluginChannels = juce::jmax (plugin->getTotalNumInputChannels(), plugin->getTotalNumOutputChannels());

    if (workBuffer.getNumChannels() < pluginChannels)
        workBuffer.setSize (pluginChannels, numSamples, true, true, true);

    plugin->processBlock (workBuffer, midiCopy);
    midi.addEvents (midiCopy, 0, numSamples, 0);

    mixIntoBlock (audio, numSamples);
    measureOutput (workBuffer);
}

void PluginEffect::handleMidi (juce::MidiBuffer& midi)
{
    midiCopy.clear();
    midiCopy.data.addArray (midi.data.begin(), midi.data.size());
    midi.clear();

    const juce::String noDevice;
    mixParam.processMidi (midiCopy, midi, noDevice, -1.0f);
    enabledParam.processMidi (midiCopy, midi, noDevice, -1.0f);

    for (auto* mirror : parameters)
        mirror->processMidi (midiCopy, midi, noDevice, -1.0f);
}

// With live on, enabled follows the gestures: 1 while some mirror is touched, 0 once none is. A
// gesture on enabled itself suspends the rule, which would otherwise work against the user's hand.
void PluginEffect::applyLiveRule() noexcept
{
    const auto isTouched = [] (const MidiParam& parameter)
    {
        const auto* control = parameter.getValueObject();
        return control != nullptr && (bool) control->gestureValue.getValue();
    };

    if (liveParam.getUnitValue() == 0.0f || isTouched (enabledParam))
        return;

    auto touched = false;

    for (auto* mirror : parameters)
        touched = touched || (mirror->getValueObject() != enabledParam.getValueObject() && isTouched (*mirror));

    // Compared as on or off, so enabled is set on a change rather than in each block.
    if ((enabledParam.getUnitValue() != 0.0f) != touched)
        enabledParam.setNormalisedValue (touched ? 1.0f : 0.0f, true, 0.0);
}

float PluginEffect::getWetTarget() const noexcept
{
    if (enabledParam.getValueObject() == nullptr || enabledParam.getUnitValue() == 0.0f)
        return 0.0f;

    if (internalPlugin != nullptr && internalPlugin->isBusyLoading())
        return 0.0f;

    return mixParam.getProportion();
}

void PluginEffect::mixIntoBlock (juce::AudioBuffer<float>& audio, int numSamples) noexcept
{
    const auto start = wetLevel.getCurrentValue();
    wetLevel.setTargetValue (getWetTarget());
    // Moves the smoother a whole block ahead, so the next block starts at the gain where this one
    // ended. With start 0 and end 0.5 the dry gain falls from 1 to 0.5 while the wet one rises
    // from 0 to 0.5; their sum stays 1.
    wetLevel.skip (numSamples);
    const auto end = wetLevel.getCurrentValue();

    // Only the main stereo pair is mixed; further channels keep the dry signal.
    const auto mixedChannels = juce::jmin (2, audio.getNumChannels());

    for (int channel = 0; channel < mixedChannels; ++channel)
    {
        if (! audio.hasBeenCleared())
            audio.applyGainRamp (channel, 0, numSamples, 1.0f - start, 1.0f - end);

        audio.addFromWithRamp (channel, 0, workBuffer.getReadPointer (channel), numSamples, start, end);
    }
}
