#include "plugin/frame/InternalPlugin.h"

#include "dsp/blocks/WetDryCrossfade.h"
#include "plugin/frame/MidiActivity.h"
#include "plugin/frame/PlugLoadSave.h"

namespace
{
    // A channel whose magnitude exceeds this (+26 dB) is runaway feedback or a broken effect.
    constexpr float runawayMagnitude = 20.0f;

    // Very short blocks say more about the host's scheduling than about the processor's load.
    constexpr int shortestMeasuredBlock = 64;

    // Room reserved for a block's MIDI copy: a few hundred channel messages or some system
    // exclusive data; a busier block grows it once.
    constexpr size_t reservedMidiBytes = 8192;

    // Program changes this far from the last one step through the presets; larger jumps only
    // move the reference.
    constexpr int maxProgramStep = 10;

    // The longest a preparation or a non-realtime block waits for the settings and a restored
    // state; a host that gets no answer in this time takes the processor for hung.
    constexpr int loadJobWaitMs = 2000;

    bool isProgramChange (const juce::uint8* data, int numBytes) noexcept
    {
        return numBytes >= 2 && (data[0] & 0xf0) == 0xc0;
    }

    /** Appends source's events that lie in 0 .. numSamples - 1 to an empty destination. Both
        buffers keep their events sorted, so a source that lies wholly inside is copied in one
        piece instead of event by event (which costs a search per event).
    */
    void copyEventsWithin (const juce::MidiBuffer& source, juce::MidiBuffer& destination, int numSamples) noexcept
    {
        jassert (destination.isEmpty());

        if (source.isEmpty())
            return;

        if (source.getFirstEventTime() >= 0 && source.getLastEventTime() < numSamples)
            destination.data.addArray (source.data.begin(), source.data.size());
        else
            destination.addEvents (source, 0, numSamples, 0);
    }

    /** Zeroes every channel that holds a NaN or a sample beyond the runaway magnitude. */
    void silenceRunawayChannels (juce::AudioBuffer<float>& buffer) noexcept
    {
        if (buffer.hasBeenCleared())
            return;

        const auto numSamples = buffer.getNumSamples();

        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        {
            const auto* samples = buffer.getReadPointer (channel);
            auto outside = 0;

            // No early exit: the whole-block count vectorises, and a sane block is read whole anyway.
            for (int i = 0; i < numSamples; ++i)
                outside += std::abs (samples[i]) <= runawayMagnitude ? 0 : 1;

            if (outside > 0)
                buffer.clear (channel, 0, numSamples);
        }
    }
}

//==============================================================================
void InternalPlugin::prepareToPlay (double sampleRate, int maximumBlockSize)
{
    prepareUnderCallbackLock (sampleRate, maximumBlockSize);

    // The first block must already play with the user's settings and the host's restored state,
    // whatever the timing of the load-save thread.
    awaitLoadJobs();
}

void InternalPlugin::prepareUnderCallbackLock (double sampleRate, int maximumBlockSize)
{
    const juce::ScopedLock sl (getCallbackLock());

    setRateAndBufferSizeDetails (sampleRate, maximumBlockSize);
    midiInput.reset (sampleRate);

    // Sized here so that the block frame only grows them for a block longer than announced.
    dryBuffer.setSize (juce::jmax (1, getTotalNumInputChannels(), getTotalNumOutputChannels()), maximumBlockSize, false, false, true);
    meterNode.reserveWorkBuffer (maximumBlockSize);
    midiCopy.ensureSize (reservedMidiBytes);
    midiFeedback.ensureSize (reservedMidiBytes);

    // Tempo-synced automations and modulation ramps read the device rate and the shared play
    // head through their parameter; every parameter of the array gets them before blocks run.
    for (auto* parameter : parameters)
        if (parameter->getTransportSource() == nullptr)
            parameter->setTransportSource (&shared.get());

    if (isRootProcessor)
    {
        // Bitwig wants parameter reports from the message thread.
        if (juce::PluginHostType().isBitwigStudio())
            MidiParam::setNotifyHostImmediately (false);

        shared->deviceSetup.sampleRate = sampleRate;
        shared->deviceSetup.bufferSize = maximumBlockSize;
        shared->preparePreviewPlayer (sampleRate, maximumBlockSize);
    }

    prepareInternal (sampleRate, maximumBlockSize);
}

void InternalPlugin::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const juce::ScopedNoDenormals noDenormals;

    if (getSampleRate() == 0.0)
        return;

    const auto startTicks = juce::Time::getHighResolutionTicks();
    const auto numSamples = buffer.getNumSamples();

    if (numSamples == 0)
        return;

    // An offline render gives the same output every time: its blocks never run ahead of a load.
    if (isNonRealtime() && (isBusyLoading() || loadSaveThread->hasPendingJobs()))
        awaitLoadJobs();

    meterNode.measureInput (buffer);

    if (getPlayHead() == nullptr)
    {
        buffer.clear();
        return;
    }

    if (isRootProcessor)
    {
        midiInput.readBlock (midi, numSamples);
        requestDefaultPresetOnce();
        updateTransport (numSamples);
    }

    midiCopy.clear();
    midiCopy.data.addArray (midi.data.begin(), midi.data.size());
    processMidiAndAutomation (numSamples, midiCopy);
    midi.clear();

    if (isBusyLoading() || isBusySaving())
    {
        meterNode.workBuffer.clear();
        buffer.clear();
        midiCopy.clear();
        return;
    }

    if (isTrackingPresets())
        presetTracker.watch (parameters);

    // Only the root mixes its dry signal back in, so only the root keeps a copy of it.
    if (isRootProcessor)
    {
        silenceRunawayChannels (buffer);
        dryBuffer.makeCopyOf (buffer, true);
    }

    processInternal (buffer, midiCopy);

    if (isRootProcessor)
    {
        silenceRunawayChannels (buffer);
        applyWetDry (buffer);

        // A browser preview plays over the program's whole output, after its own mix.
        shared->addPreviewPlayerOutput (buffer);
    }

    finishBlock (buffer, midi);
    recordLoad (startTicks, numSamples);
}

void InternalPlugin::awaitLoadJobs()
{
    if (! loadSaveThread->waitForPendingJobs (loadJobWaitMs))
        juce::Logger::writeToLog (getName() + ": settings or state still loading after " + juce::String (loadJobWaitMs)
                                  + " ms; processing goes on without them");
}

void InternalPlugin::finishBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) noexcept
{
    const auto numSamples = buffer.getNumSamples();

    copyEventsWithin (midiCopy, midi, numSamples);
    midiOutActivity = MidiActivity::update (midiOutActivity.load(), midi);
    meterNode.measureOutput (buffer);
}

void InternalPlugin::recordLoad (juce::int64 startTicks, int numSamples) noexcept
{
    const auto sampleRate = getSampleRate();

    if (numSamples <= shortestMeasuredBlock || sampleRate <= 0.0)
        return;

    const auto elapsed = juce::Time::highResolutionTicksToSeconds (juce::Time::getHighResolutionTicks() - startTicks);
    cpuLoad.exchange ((float) (elapsed / (numSamples / sampleRate)));
}

//==============================================================================
void InternalPlugin::requestDefaultPresetOnce() noexcept
{
    if (! isTrackingPresets() || hasPresetName.load() || isBusyLoading() || isBusySaving() || defaultPresetRequested.load())
        return;

    defaultPresetRequested = true;
    presetRequests.post (PresetRequestHandOver::Request::loadDefault);
}

void InternalPlugin::updateTransport (int numSamples) noexcept
{
    if (runsStandalone() || ! syncToHost.load())
        shared->playHead.advance (numSamples, getSampleRate());
    else
        shared->playHead.takeOver (getPlayHead());
}

//==============================================================================
void InternalPlugin::processMidiAndAutomation (int numSamples, const juce::MidiBuffer& midi) noexcept
{
    if (midi.isEmpty())
    {
        midiInActivity = MidiActivity::afterSilence (midiInActivity.load());
    }
    else
    {
        auto value = 0.0f;

        for (const auto metadata : midi)
        {
            value = MidiActivity::valueAfter (metadata.data, metadata.numBytes, value);

            if (isRootProcessor)
            {
                if (isProgramChange (metadata.data, metadata.numBytes))
                    handleProgramChange (metadata.data[1]);

                shared->recentMidiMessages.store (metadata.data, metadata.numBytes, metadata.samplePosition);
            }
        }

        midiInActivity = MidiActivity::afterEvents (midiInActivity.load(), value);
        applyMidiMappings (midi);
    }

    updateParameterModulation (numSamples);
}

void InternalPlugin::handleProgramChange (int programNumber) noexcept
{
    if (lastProgramNumber != -1)
    {
        const auto distance = programNumber - lastProgramNumber;

        if (distance >= 1 && distance <= maxProgramStep)
            presetRequests.post (PresetRequestHandOver::Request::loadNext);
        else if (distance <= -1 && distance >= -maxProgramStep)
            presetRequests.post (PresetRequestHandOver::Request::loadPrevious);
    }

    lastProgramNumber = programNumber;
}

void InternalPlugin::applyMidiMappings (const juce::MidiBuffer& midi) noexcept
{
    midiFeedback.clear();

    // Each parameter's MIDI map takes the block, with no device name, against its host value.
    for (auto* parameter : parameters)
        parameter->processMidi (midi, midiFeedback, {}, parameter->getValue());
}

void InternalPlugin::updateParameterModulation (int numSamples) noexcept
{
    for (auto* parameter : parameters)
    {
        // The automation moves the value first; a held modulation then writes its own over it.
        if (auto* automator = parameter->getAutomator(); automator != nullptr && automator->isActive())
            automator->process (numSamples, getPlayHead());

        parameter->updateModulation (numSamples);
    }
}

//==============================================================================
void InternalPlugin::applyWetDry (juce::AudioBuffer<float>& buffer) noexcept
{
    const auto busy = isBusyLoading() || isBusySaving();

    if (busy || dryBuffer.getNumChannels() == 0)
        return;

    const auto enabled = enabledParam.getUnitValue() != 0.0f;
    const auto target = enabled ? mixParam.getProportion() : 0.0f;
    WetDryCrossfade::apply (buffer, dryBuffer, wetLevel, target);

    meterNode.updateGains();
    meterNode.applyGains (buffer);
}
