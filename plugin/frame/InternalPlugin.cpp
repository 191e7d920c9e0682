#include "plugin/frame/InternalPlugin.h"

#include "base/shell/InstalledHook.h"
#include "base/shell/ProgramConstants.h"
#include "base/style/StyleSheet.h"
#include "plugin/frame/HostSupport.h"
#include "plugin/frame/PlugLoadSave.h"
#include "plugin/presets/PresetSearcher.h"
#include "plugin/presets/Preset_Scanner.h"
#include "platform/BoundedMessageLock.h"

#include <ProductIdentity.h>

namespace
{
    // Host-visible parameter names are cut to this length, whatever the host asks for.
    constexpr int hostNameLength = 10;

    // How long a processor ending off the message thread waits for the message thread's lock:
    // a message thread busy for longer (or a loop that has stopped) is not waited for.
    constexpr int messageLockWaitMs = 40;

    const juce::Colour liveColour (0xffadd8e6);

    // Half-transparent until live mode colours it: the switch reads as "not yet styled".
    constexpr juce::uint8 enabledInitialAlpha = 0x80;

    const juce::Identifier dirtyProperty ("dirty");
    const juce::Identifier presetNameProperties[] = { "name", "preset_name", "presetName" };

    void takeIcon (MidiParam& parameter, int iconId, juce::Colour colour)
    {
        if (auto* icon = StyleSheet::getInstalled().getIcon (iconId))
            parameter.getValueObject()->icon.path = icon->getPath();

        parameter.getValueObject()->setColour (colour);
    }

    InstalledHook<void (InternalPlugin&)>& viewClosingHook()
    {
        static InstalledHook<void (InternalPlugin&)> hook;
        return hook;
    }
}

void InternalPlugin::setViewClosingHook (std::function<void (InternalPlugin&)> closeViews)
{
    viewClosingHook().install (std::move (closeViews));
}

InternalPlugin::InternalPlugin (const BusesProperties& buses)
    : juce::AudioPluginInstance (buses),
      enabledParam ("intPlugEnabled", buttonRange),
      gainParam ("Gain", juce::NormalisableRange<float> (0.0f, 1.0f)),
      mixParam ("Mix", juce::NormalisableRange<float> (0.0f, 1.0f)),
      liveParam ("live", buttonRange)
{
    setUpStandardParameters();

    enabledParam.sendChangeMessage();
    loadSaveThread = std::make_unique<PlugLoadSave> (*this);
    presetSearcher.reset (new PresetSearcher (*this));

    liveParam.addChangeListener (this);
    serviceClient.addChangeListener (this);
    loadStateRequest.addChangeListener (this);
    savePresetRequest.addChangeListener (this);

    // Nothing has changed a new processor's defaults yet; a state saved now and applied to
    // another processor comes back unchanged, as the applied state is marked clean too.
    setDirty (false);
    presetInfo.addListener (this);
    stateTree.addListener (this);
    shared->getAudioDeviceManager().addChangeListener (this);
    userDataTree = shared->userRecord;
}

InternalPlugin::~InternalPlugin()
{
    // Rescanners call into this processor from their thread: they go before anything else.
    stopContentRescans();

    // Answers still in flight must not reach a processor that is going.
    serviceClient.removeChangeListener (this);

    if (auto* searcher = presetSearcher.get())
        searcher->stopThread (PresetSearcher::ownerStopTimeoutMs);

    // The settings are written once the thread can no longer be reading them.
    loadSaveThread->close (PlugLoadSave::ownerStopTimeoutMs);

    // No thread reads the weak references any more. Views that still hold this processor see
    // it gone before their windows close, so that no view's end reaches into it.
    closeViews();

    if (isRootProcessor)
        saveSettings();

    isLoadingPreset = false;
    isSavingPreset = false;
    masterReference.clear();

    liveParam.removeChangeListener (this);
    presetInfo.removeListener (this);
    stateTree.removeListener (this);

    auto& deviceManager = shared->getAudioDeviceManager();
    deviceManager.removeChangeListener (this);

    // The device manager would otherwise go on calling a deleted processor.
    for (const auto& identifier : listenedMidiInputs)
        deviceManager.removeMidiInputDeviceCallback (identifier, this);
}

void InternalPlugin::end (std::unique_ptr<juce::AudioProcessor> processor)
{
    if (processor == nullptr)
        return;

    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        processor.reset();
        return;
    }

    // Ended under the message thread's lock, no view runs while any part of it is torn down,
    // the subclass's part among them, and its windows close at once.
    {
        const BoundedMessageLock messageLock (messageLockWaitMs);

        if (messageLock.isLocked())
        {
            processor.reset();
            return;
        }
    }

    // A busy message thread ends it when it comes to it; a loop that has stopped takes no
    // message, and it ends here, its windows let go of without touching them.
    auto* const released = processor.release();

    if (! juce::MessageManager::callAsync ([released] { delete released; }))
        delete released;
}

void InternalPlugin::closeViews()
{
    // Windows live on the message thread: off it they close under its lock, when that comes in
    // a moment. Without it the hook lets go of them without touching them (a busy message
    // thread, a loop that has stopped) and they close later, on the message thread.
    const BoundedMessageLock messageLock (messageLockWaitMs);
    masterReference.clear();

    if (const auto closeViewsHook = viewClosingHook().get(); closeViewsHook != nullptr)
        closeViewsHook (*this);
}

void InternalPlugin::setUpStandardParameters()
{
    installStyleSheet();

    enabledParam.setName ("Enabled");
    enabledParam.setUnitValue (1.0f);
    takeIcon (enabledParam, IconSet::bypass, StyleSheet::getInstalled().findColour (StyleSheet::schemeYellowId)
                                                                       .withAlpha (enabledInitialAlpha));

    gainParam.setName ("Gain");
    gainParam.setRange (-20.0f, 20.0f);
    gainParam.setUnits ("dB");
    gainParam.setUnitValue (0.0f);

    mixParam.setName ("Mix");
    mixParam.setRange (0.0f, 100.0f);
    mixParam.setUnits ("%");
    mixParam.setUnitValue (100.0f);

    liveParam.setName ("Live");
    liveParam.setUnitValue (0.0f);

    // "Live" is a per-user setting: its value travels with the MIDI maps, not with the state.
    liveParam.setStoreValueWithSettings (true);
    takeIcon (liveParam, IconSet::lightning, liveColour);

    for (auto* parameter : { &enabledParam, &gainParam, &mixParam, &liveParam })
        parameter->setTransportSource (&shared.get());
}

//==============================================================================
void InternalPlugin::setPlayHead (juce::AudioPlayHead* newPlayHead)
{
    if (newPlayHead != nullptr && newPlayHead != getPlayHead())
        juce::AudioPluginInstance::setPlayHead (newPlayHead);
}

bool InternalPlugin::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto input = layouts.getMainInputChannelSet();
    const auto output = layouts.getMainOutputChannelSet();

    return input == output
        && (output == juce::AudioChannelSet::mono() || output == juce::AudioChannelSet::stereo());
}

juce::String InternalPlugin::getParameterName (int index, int)
{
    if (auto* parameter = ObjectWithParamArray::getParameter (index))
        return slotPrefixFor (*parameter) + parameter->getName (hostNameLength);

    return {};
}

void InternalPlugin::fillInPluginDescription (juce::PluginDescription& description) const
{
    description.name = getName();
    description.descriptiveName = getName();
    description.fileOrIdentifier = getName();
    description.pluginFormatName = "custom";
    description.category = "Native";
    description.manufacturerName = ProductIdentity::companyName;
    description.version = ProductIdentity::versionString;
    description.uniqueId = uniqueId;
    description.lastFileModTime = juce::Time (0);
    description.numInputChannels = getTotalNumInputChannels();
    description.numOutputChannels = getTotalNumOutputChannels();
    description.isInstrument = getTotalNumInputChannels() == 0 || runsStandalone();
}

bool InternalPlugin::runsStandalone()
{
    return juce::JUCEApplicationBase::isStandaloneApp()
        || juce::PluginHostType::getPluginLoadedAs() == juce::AudioProcessor::wrapperType_Standalone;
}

juce::Component* InternalPlugin::createDebugComponent()
{
    shared->developerMode = true;
    return nullptr;
}

//==============================================================================
juce::String InternalPlugin::getCurrentPresetName() const
{
    for (const auto& property : presetNameProperties)
        if (const auto name = presetInfo[property].toString(); name.isNotEmpty())
            return name;

    return {};
}

void InternalPlugin::refreshPresetNameFlag()
{
    hasPresetName = getCurrentPresetName().isNotEmpty();
}

//==============================================================================
void InternalPlugin::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &shared->getAudioDeviceManager())
        attachMidiInputCallbacks();

    if (source == &loadStateRequest)
        loadSaveThread->startPendingJobs();
    else if (source == &savePresetRequest)
        startSaveJob();
    else if (source == &liveParam)
        setLiveMode (liveParam.getUnitValue() != 0.0f);
    else if (source == &serviceClient)
        handleServiceAnswers();
}

void InternalPlugin::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    if (tree == presetInfo)
        refreshPresetNameFlag();

    for (auto* parameter : parameters)
    {
        if (parameter->getIdentifier() != property)
            continue;

        if (parameter->isMetaParameter())
            return;

        presetInfo.setProperty (dirtyProperty, true, nullptr);
    }
}

void InternalPlugin::valueTreeRedirected (juce::ValueTree& tree)
{
    if (tree == presetInfo)
        refreshPresetNameFlag();

    sendChangeMessage();
}
