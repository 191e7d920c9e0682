// The processor's state (what hosts and preset files store) and its per-user settings file.

#include "plugin/frame/InternalPlugin.h"

#include "appdata/ProblemReport.h"
#include "appdata/SafeFileWrite.h"
#include "base/shell/ProgramConstants.h"
#include "params/model/StateProperty.h"
#include "plugin/frame/PlugLoadSave.h"
#include "plugin/frame/StateBlock.h"

namespace
{
    // A restore waits this long for a job under way before it replaces the state.
    constexpr int restoreStopTimeoutMs = 5000;

    constexpr int numQuickLaunchSlots = 10;

    // A settings file that cannot be read is copied beside itself with this ending, as a
    // damaged settings or user record file is.
    const juce::String damagedSettingsSuffix (".bad");

    const juce::Identifier stateType ("state"), metaType ("meta"), assetType ("asset"), presetType ("Preset");
    const juce::Identifier nameProperty ("name"), packProperty ("pack"), dirtyProperty ("dirty"),
                           idProperty ("id"), productVersionProperty ("product_version"),
                           pluginNameProperty ("pluginName"), armToRecProperty ("armToRec");

    const juce::String defaultPackName ("User");

    juce::Identifier favouriteProperty (int slot)
    {
        return "favorite" + juce::String (slot);
    }

    /** The settings file of a processor name: a plain name inside the "Midi Maps" folder. */
    juce::File settingsFileFor (const juce::String& pluginName)
    {
        if (pluginName.isEmpty() || pluginName == "." || pluginName.contains ("..")
             || pluginName.containsAnyOf ("/\\:") || juce::File::isAbsolutePath (pluginName))
            return {};

        const auto file = midiMapsFolder.getChildFile (pluginName);
        return file.isAChildOf (midiMapsFolder) ? file : juce::File();
    }
}

//==============================================================================
juce::Identifier InternalPlugin::getIdentifier() const
{
    const auto text = MidiLearner::filterIdentifier (getName());
    return text.isEmpty() ? juce::Identifier ("Plugin") : juce::Identifier (text);
}

void InternalPlugin::getStateInformation (juce::MemoryBlock& destination)
{
    if (const auto xml = createStateXml())
        copyXmlToBinary (*xml, destination);
}

std::unique_ptr<juce::XmlElement> InternalPlugin::createStateXml()
{
    // A pending state is returned as it was handed over; the job that applies it goes on.
    if (isLoadingPreset.load() || loadSaveThread->hasPendingState())
        return stateTree.isValid() ? stateTree.createXml() : nullptr;

    return buildStateXml (presetInfo);
}

std::unique_ptr<juce::XmlElement> InternalPlugin::buildStateXml (const juce::ValueTree& info)
{
    juce::ValueTree tree (getIdentifier());
    tree.copyPropertiesAndChildrenFrom (info, nullptr);

    enabledParam.writeValueState (tree);

    for (auto* parameter : parameters)
        parameter->writeValueState (tree);

    saveExtraState (tree);
    return tree.createXml();
}

juce::MemoryBlock InternalPlugin::createStateBlock (const juce::ValueTree& info)
{
    juce::MemoryBlock block;

    if (const auto xml = buildStateXml (info))
        copyXmlToBinary (*xml, block);

    return block;
}

void InternalPlugin::setStateInformation (const void* data, int sizeInBytes)
{
    restoreStateBlock (data, sizeInBytes, StateOrigin::host);
}

void InternalPlugin::restoreStateBlock (const void* data, int sizeInBytes, StateOrigin origin)
{
    defaultPresetRequested = true;
    lastStateTime = juce::Time::getMillisecondCounter();

    if (const auto xml = StateBlock::parse (data, sizeInBytes))
        restoreStateXml (*xml, origin);
    else
        isLoadingPreset = false;
}

void InternalPlugin::restoreStateXml (const juce::XmlElement& xml, StateOrigin origin)
{
    const auto tree = juce::ValueTree::fromXml (xml);

    if (! tree.isValid())
        return;

    if (loadSaveThread->isThreadRunning() && juce::Thread::getCurrentThread() != loadSaveThread.get())
        loadSaveThread->stopThread (restoreStopTimeoutMs);

    applyPresetInfo (tree);

    if (const auto asset = tree.getChildWithName (assetType); asset.hasProperty (idProperty))
        applyAssetInfo (asset);

    // A host reads the parameters back as soon as this returns; the job applies them again,
    // with the rest of the state.
    loadSaveThread->takeState (tree, origin == StateOrigin::host);

    // The host hears of its own restore on the thread it restores from, where it cannot be
    // taking the instance down at the same time.
    if (origin == StateOrigin::host)
        updateHostDisplay();

    if (isRootProcessor)
    {
        const auto version = (float) StateProperty::readNumber (tree, productVersionProperty, 0.0);

        if (version != MySharedData::getVersionNumber())
            requestPresetInfo();
    }

    loadStateRequest.sendChangeMessage();
}

void InternalPlugin::applyParameterState (const juce::ValueTree& state)
{
    const juce::ScopedLock sl (parameterStateLock);

    // Only a processor inside another takes its "Enabled" from a state; the root keeps its own.
    if (! isRootProcessor)
        enabledParam.readValueState (state);

    for (auto* parameter : parameters)
        parameter->readValueState (state);
}

void InternalPlugin::restoreFromContainer (const juce::ValueTree& container)
{
    const auto child = container.getChildWithName (getIdentifier());

    resetPresetInfoAndState();
    applyPresetInfo (child);
    applyAssetInfo (child.getChildWithName (assetType));

    if (! child.isValid())
        return;

    if (const auto xml = child.createXml())
    {
        isLoadingPreset = true;
        restoreStateXml (*xml, StateOrigin::processor);
        isLoadingPreset = false;
    }
}

//==============================================================================
void InternalPlugin::loadSettings()
{
    if (juce::Thread::currentThreadShouldExit())
        return;

    settingsTree = MidiLearner::readMidiMapFile (getName());

    if (! settingsTree.isValid())
    {
        keepDamagedSettingsFile();
        settingsTree = juce::ValueTree ("settings");
    }

    settingsTree.setProperty (pluginNameProperty, getName(), nullptr);

    liveParam.readSettings (settingsTree);

    // Settings load on the load-save thread; the live switch's colours and modes belong to the
    // message thread, where the parameter's own change callback sets them too.
    juce::MessageManager::callAsync ([weak = juce::WeakReference<InternalPlugin> (this),
                                      live = liveParam.getUnitValue() != 0.0f]
    {
        if (weak != nullptr)
            weak->setLiveMode (live);
    });

    armToRec = StateProperty::readBool (settingsTree, armToRecProperty, armToRec);

    for (int slot = 0; slot < numQuickLaunchSlots; ++slot)
        quickLaunchNames.set (slot, settingsTree.getProperty (favouriteProperty (slot), getProgramName (slot)).toString());

    readParameterSettings (settingsTree);
}

void InternalPlugin::keepDamagedSettingsFile() const
{
    // A file that is there but cannot be read would be overwritten by the next save: a copy
    // keeps what it held, and the user hears that the defaults replaced it.
    const auto file = settingsFileFor (getName());

    if (! file.existsAsFile())
        return;

    const auto keptAs = file.getSiblingFile (file.getFileName() + damagedSettingsSuffix);
    const auto kept = file.copyFileTo (keptAs);
    ProblemReport::report ("The MIDI map and settings of " + getName() + " (" + file.getFullPathName() + ") are damaged; "
                           + (kept ? "kept as " + keptAs.getFileName() : juce::String ("they could not be kept"))
                           + "; " + getName() + " starts with its default MIDI map and settings");
}

bool InternalPlugin::saveSettings()
{
    for (int slot = 0; slot < numQuickLaunchSlots; ++slot)
        settingsTree.setProperty (favouriteProperty (slot), quickLaunchNames[slot], nullptr);

    liveParam.writeSettings (settingsTree);
    settingsTree.setProperty (armToRecProperty, armToRec, nullptr);

    if (! settingsTree.hasProperty (pluginNameProperty))
        return false;

    writeParameterSettings (settingsTree);

    const auto file = settingsFileFor (settingsTree[pluginNameProperty].toString());

    if (file == juce::File())
        return false;

    // A folder in the file's place holds no settings; it has to go for the file to be written.
    if (file.isDirectory())
        file.deleteRecursively();

    juce::MemoryOutputStream stream;
    settingsTree.writeToStream (stream);
    return replaceFileContent (file, stream.getData(), stream.getDataSize());
}

//==============================================================================
void InternalPlugin::setDirty (bool isDirty)
{
    if (! isDirty)
        presetTracker.takeLoadedValues();

    if (presetInfo.isValid())
        presetInfo.setProperty (dirtyProperty, isDirty, nullptr);
}

void InternalPlugin::reportParameterValuesToHost()
{
    enabledParam.sendValueToHost();

    for (auto* parameter : parameters)
        parameter->sendValueToHost();
}

void InternalPlugin::resetPresetInfoAndState()
{
    presetInfo = juce::ValueTree (metaType);
    loadSaveThread->replaceState (juce::ValueTree (stateType));
}

juce::ValueTree InternalPlugin::getAssetNode()
{
    return presetInfo.getOrCreateChildWithName (assetType, nullptr);
}

juce::ValueTree InternalPlugin::getPresetNode (const juce::String& name)
{
    const juce::ScopedLock sl (*presetListLock);

    if (auto node = presetList.getChildWithProperty (nameProperty, name); node.isValid())
        return node;

    juce::ValueTree node (presetType);
    node.setProperty (nameProperty, name, nullptr);
    presetList.appendChild (node, nullptr);
    return node;
}

juce::ValueTree InternalPlugin::getPresetAssetNode (const juce::String& name)
{
    return getPresetNode (name).getOrCreateChildWithName (assetType, nullptr);
}

juce::String InternalPlugin::getPackName() const
{
    return presetInfo.getProperty (packProperty, defaultPackName).toString();
}
