#include "standalone/StandaloneAudioHost.h"

#include "appdata/ProblemReport.h"
#include "params/model/NoticeSink.h"
#include "platform/JackMessages.h"
#include "plugin/frame/InternalPlugin.h"
#include "ui/windows/MetronomeWidget.h"

namespace
{
    constexpr int numInputChannels = 2;
    constexpr int numOutputChannels = 2;
}

const juce::String StandaloneAudioHost::tempoKey { "tempo" };

const juce::String StandaloneAudioHost::noAudioDeviceNotice { "No audio device is open: the program runs without audio" };

StandaloneAudioHost::StandaloneAudioHost (ProcessorFactory createProcessor)
    : processorFactory (std::move (createProcessor))
{
}

StandaloneAudioHost::~StandaloneAudioHost()
{
    stop();
}

void StandaloneAudioHost::start()
{
    if (started)
        return;

    started = true;
    juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_Standalone;
    sharedData->deviceSetup.sampleRate = closedDeviceSampleRate;
    sharedData->deviceSetup.bufferSize = minimumBlockSize;

    // A JACK server that is not running is no fault of the program's: the probe's messages go
    // to the log, not onto the terminal.
    JackMessages::sendToLog();
    sharedData->initAudioDevice (numInputChannels, numOutputChannels);

    auto& deviceManager = sharedData->getAudioDeviceManager();
    deviceManager.addChangeListener (this);

    if (deviceManager.getCurrentAudioDevice() == nullptr)
    {
        juce::Logger::writeToLog (noAudioDeviceNotice);
        NoticeSink::show (noAudioDeviceNotice);
    }
    else if (! unreachableSides().isEmpty())
    {
        // The saved output or input the system no longer reaches, while the other side plays.
        ProblemReport::report (closedDeviceText());
    }

    // What is closed at the start has been said; only a later change is reported.
    closedDeviceReported = closedDeviceKey();

    createProcessor();

    // The state of the last run is in effect before the first block, as a host restores it.
    keptState = std::make_unique<ProcessorStateFile> (*processor, stateFile);
    keptState->restore();

    sharedData->deviceSetup = deviceManager.getAudioDeviceSetup();
    restoreTempo();
    processor->setPlayHead (&sharedData->playHead);

    player.setProcessor (processor.get());
    connectMidiInputs();
    deviceManager.addAudioCallback (&player);
}

void StandaloneAudioHost::createProcessor()
{
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Standalone);
    processor = processorFactory();
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);

    // The root processor starts its load-save thread and reads the user's settings.
    if (auto* plugin = dynamic_cast<InternalPlugin*> (processor.get()))
        plugin->setRootProcessor();
}

void StandaloneAudioHost::stop()
{
    if (! started)
        return;

    started = false;
    auto& deviceManager = sharedData->getAudioDeviceManager();
    deviceManager.removeChangeListener (this);

    // An open settings window can keep the shared data, and so the device manager, alive after
    // this: the player must be neither its audio nor its MIDI callback any more.
    deviceManager.removeAudioCallback (&player);

    for (const auto& identifier : connectedMidiInputs)
        deviceManager.removeMidiInputDeviceCallback (identifier, &player);

    connectedMidiInputs.clear();

    if (auto* current = player.getCurrentProcessor())
        current->suspendProcessing (true);

    player.setProcessor (nullptr);

    if (closeEditorWindow != nullptr)
        closeEditorWindow();

    keptState->saveIfChanged();
    keptState.reset();
    sharedData->settings->setValue (tempoKey, sharedData->playHead.getBpmOrDefault());
    processor.reset();
    deviceManager.closeAudioDevice();
}

void StandaloneAudioHost::restoreTempo()
{
    // Only the program keeps its own tempo; a stored one that is no number, or out of the
    // metronome's range, leaves the play head's.
    const auto stored = sharedData->settings->getValue (tempoKey).getDoubleValue();

    if (stored >= MetronomeWidget::lowestTempo && stored <= MetronomeWidget::highestTempo)
        sharedData->playHead.setTempo (stored);
}

//==============================================================================
void StandaloneAudioHost::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source != &sharedData->getAudioDeviceManager() || processor == nullptr)
        return;

    sharedData->deviceSetup = sharedData->getAudioDeviceManager().getAudioDeviceSetup();
    reportAClosedDevice();
    prepareForCurrentDevice();
    connectMidiInputs();
}

bool StandaloneAudioHost::isPlaying (juce::AudioIODevice* device)
{
    return device != nullptr && device->isOpen()
        && ! (device->getActiveOutputChannels().isZero() && device->getActiveInputChannels().isZero());
}

juce::StringArray StandaloneAudioHost::unreachableSides() const
{
    // A side the set-up names whose device offers it no channel at all; a side the user left
    // without ticked channels still offers them.
    auto& deviceManager = sharedData->getAudioDeviceManager();
    auto* device = deviceManager.getCurrentAudioDevice();
    const auto setup = deviceManager.getAudioDeviceSetup();
    juce::StringArray sides;

    if (device == nullptr)
        return sides;

    if (setup.outputDeviceName.isNotEmpty() && device->getOutputChannelNames().isEmpty())
        sides.add ("The output \"" + setup.outputDeviceName + "\" offers no channels: the program plays no sound.");

    if (setup.inputDeviceName.isNotEmpty() && device->getInputChannelNames().isEmpty())
        sides.add ("The input \"" + setup.inputDeviceName + "\" offers no channels: the program hears no timecode.");

    return sides;
}

juce::String StandaloneAudioHost::closedDeviceKey() const
{
    auto& deviceManager = sharedData->getAudioDeviceManager();
    auto* device = deviceManager.getCurrentAudioDevice();
    const auto deviceKey = deviceManager.getCurrentAudioDeviceType() + "/" + (device != nullptr ? device->getName() : juce::String());

    if (! isPlaying (device))
        return deviceKey;

    const auto sides = unreachableSides();
    return sides.isEmpty() ? juce::String() : deviceKey + "/" + sides.joinIntoString ("/");
}

void StandaloneAudioHost::reportAClosedDevice()
{
    // The framework takes a device that offers no channels (one the system lists but cannot
    // reach) without an error, on one side or both, and nothing plays there: the user hears of
    // it here, once a choice.
    const auto key = closedDeviceKey();

    if (const auto previous = std::exchange (closedDeviceReported, key); key.isEmpty() || key == previous)
        return;

    ProblemReport::report (closedDeviceText());
}

juce::String StandaloneAudioHost::closedDeviceText() const
{
    if (! isPlaying (sharedData->getAudioDeviceManager().getCurrentAudioDevice()))
        return noAudioDeviceNotice + ": " + whyNoDeviceIsOpen();

    return unreachableSides().joinIntoString (" ");
}

juce::String StandaloneAudioHost::whyNoDeviceIsOpen() const
{
    auto& deviceManager = sharedData->getAudioDeviceManager();
    auto* device = deviceManager.getCurrentAudioDevice();

    if (device == nullptr)
        return "\"" + deviceManager.getCurrentAudioDeviceType() + "\" opened no device";

    const auto name = "\"" + device->getName() + "\"";

    if (device->getOutputChannelNames().isEmpty() && device->getInputChannelNames().isEmpty())
        return name + " offers no channels (the system lists it but cannot reach it)";

    if (const auto error = device->getLastError(); error.isNotEmpty())
        return name + " did not open (" + error + ")";

    return device->isOpen() ? name + " opened no channel" : name + " did not open";
}

void StandaloneAudioHost::prepareForCurrentDevice()
{
    // An open device's own rate, even below 44.1 kHz: preparing at another rate would put every
    // speed, pitch and filter of the processor off by the ratio. Without an open device the
    // processor is prepared at the rate the program starts at.
    const auto& setup = sharedData->deviceSetup;
    const bool isOpen = sharedData->getAudioDeviceManager().getCurrentAudioDevice() != nullptr;
    const auto rate = isOpen && setup.sampleRate > 0.0 ? setup.sampleRate : closedDeviceSampleRate;
    processor->prepareToPlay (rate, juce::jmax (minimumBlockSize, setup.bufferSize));
}

void StandaloneAudioHost::connectMidiInputs()
{
    auto& deviceManager = sharedData->getAudioDeviceManager();

    for (const auto& device : juce::MidiInput::getAvailableDevices())
    {
        if (connectedMidiInputs.contains (device.identifier))
            continue;

        deviceManager.addMidiInputDeviceCallback (device.identifier, &player);
        connectedMidiInputs.add (device.identifier);
    }
}
