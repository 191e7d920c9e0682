/*
 * Turns a slot's choice of plug-in into a hosted one and keeps the slot parameters linked to it.
 * Menus and stored chain entries end in setWanted or clearSelection, which change the wanted
 * description and post through selectionChanged; changeListenerCallback then runs sync, which
 * compares the description with the node's and loads, relinks or unloads. Stored state travels
 * separately: it waits in the node until sync calls refresh. Changes that touch what the audio
 * thread reads are made under the node's lock.
 */
#include "host/hosting/PluginReferencer.h"

#include "appdata/InternalEffectCatalogue.h"
#include "effects/base/InternalEffectFactory.h"
#include "host/chain/EffectsHost.h"

namespace
{
    constexpr int numSlotParameters = 10;

    const juce::Identifier slotStateType ("plugRefNode"), effectNodeType ("plugEffectNode"),
                           linkagesType ("linkages"), pluginNameProperty ("pluginName");

    const juce::String nativeCategory ("Native");

    bool isNativeDescription (const juce::PluginDescription& description)
    {
        return description.category == nativeCategory;
    }
}

PluginReferencer::PluginReferencer (EffectsHost* chain, int slotIndex)
    : node (new PluginEffect (chain))
{
    if (chain != nullptr)
        hostName = chain->hostName.toString();

    // Linking to a plug-in with more parameters appends slot parameters; room for every number a
    // slot has keeps the array in place while the audio thread walks it.
    parameters.ensureStorageAllocated (EffectsHost::parametersPerSlot);

    for (int i = 0; i < numSlotParameters; ++i)
    {
        // Slot 2 with i = 3 gives the identity "FX2.3" and the name "Param 2.3".
        const auto suffix = juce::String (slotIndex) + "." + juce::String (i);
        auto* parameter = addParameter (std::make_unique<MidiParam> ("FX" + suffix, juce::NormalisableRange<float> (0.0f, 1.0f)));
        parameter->setName ("Param " + suffix);
    }

    selectionChanged.addChangeListener (this);
    node->addChangeListener (this);
}

PluginReferencer::~PluginReferencer()
{
    const juce::MessageManagerLock lock;

    // The node is reference counted and may outlive this slot, so the slot must leave its listener
    // list before letting go of it.
    selectionChanged.removeChangeListener (this);
    node->removeChangeListener (this);
    node = nullptr;
    masterReference.clear();
}

//==============================================================================
void PluginReferencer::setWanted (const juce::PluginDescription& description, bool reset)
{
    if (description.name.isEmpty())
        return;

    // A choice by the user starts afresh; readChainEntry passes false because it has just handed
    // the node the state to restore.
    if (reset)
    {
        node->clearStoredState();
        node->enabledParam.setUnitValue (1.0f);
    }

    wanted = description;
    unloadPending = false;

    // Only the internal effects' entries are renewed; the user's scanned plug-ins stay listed.
    if (wanted.uniqueId == 0 && isNativeDescription (wanted))
    {
        auto& list = shared->knownPluginList;

        // getTypes returns a copy, so removing entries from the list does not disturb this loop.
        for (const auto& type : list.getTypes())
            if (isNativeDescription (type))
                list.removeType (type);

        addInternalEffectTypes (list);
    }

    // Delivery is asynchronous and pending messages merge, so after several quick choices sync
    // sees only the last.
    selectionChanged.sendChangeMessage();
}

void PluginReferencer::selectByMenuResult (int menuResult)
{
    const auto types = getEffectTypes (shared->knownPluginList);
    // Item 843383798 gives index 2. A dismissed menu returns 0, which makes the index negative and
    // fails the range check below.
    const auto index = menuResult - firstPluginMenuItemId;

    if (juce::isPositiveAndBelow (index, types.size()))
        setWanted (types.getReference (index), true);
}

void PluginReferencer::selectProgramFromMenu (int result, juce::AudioProcessor* processor)
{
    if (result <= 0 || processor == nullptr)
        return;

    const auto index = result - 1;

    // Internal plug-ins are tested first because their base class reports one program and ignores
    // setCurrentProgram; their presets are loaded by index instead. Result 3 means index 2 on both
    // paths.
    if (auto* plugin = dynamic_cast<InternalPlugin*> (processor))
        plugin->loadPresetAt (index);
    else if (index < processor->getNumPrograms())
        processor->setCurrentProgram (index);
}

void PluginReferencer::clearSelection()
{
    if (node->getPlugin() == nullptr)
        return;

    node->enabledParam.setUnitValue (0.0f);
    // An empty description has the id 0, which sync takes as the wish for no plug-in.
    wanted = {};
    unloadPending = true;
    node->clearStoredState();
    selectionChanged.sendChangeMessage();
}

void PluginReferencer::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &selectionChanged)
        sync();
    else if (source == node.get())
        updateParameterActivity();

    sendChangeMessage();
}

void PluginReferencer::updateParameterActivity()
{
    const auto active = node->enabledParam.getProportion() != 0.0f && node->getPlugin() != nullptr;

    for (auto* parameter : parameters)
        parameter->setControlsEnabled (active);
}

//==============================================================================
void PluginReferencer::sync()
{
    // Equal ids skip the exchange but still reach refresh below, so a newly stored state is
    // applied even when the plug-in stays the same.
    if (wanted.uniqueId != node->getPluginDescription().uniqueId)
    {
        if (wanted.uniqueId == 0)
        {
            unloadAndReset();
            return;
        }

        hostWantedPlugin();

        if (node->getPlugin() == nullptr)
            return;
    }

    // The node hosts what is wanted now, so nothing is left to unload.
    unloadPending = false;
    // Must precede the linking: it rebuilds the node's own parameters, to which the slot
    // parameters are then tied.
    node->refresh();

    {
        // The audio thread reads the slot parameters' value objects under this lock.
        const juce::ScopedLock lock (node->nodeLock);
        mirrorParameters (node.get());
    }

    sendChangeMessage();
}

void PluginReferencer::hostWantedPlugin()
{
    if (! isNativeDescription (wanted))
    {
        const auto identifier = wanted.createIdentifierString();

        // The same identifier means the plug-in was already requested, so it is not loaded a
        // second time.
        if (identifier != node->getPluginId())
        {
            node->setPluginId (identifier);
            node->loadPlugin();
            node->rebuildParameterMirror();
            node->enabledParam.setUnitValue (1.0f);
        }

        return;
    }

    // An id that yields no effect leaves the node as it is.
    if (auto effect = createInternalEffect (wanted.uniqueId))
        node->hostInternalPlugin (std::move (effect));
}

void PluginReferencer::unloadAndReset()
{
    // Cleared before the early return, so the pending mark also ends when there is nothing to
    // unload.
    unloadPending = false;

    if (node->getPlugin() == nullptr)
        return;

    // Held across the unload and the reset, so an audio block in between fails its try-lock and
    // passes through dry instead of meeting half-reset parameters.
    const juce::ScopedLock lock (node->nodeLock);
    node->unloadPlugin();

    for (int i = 0; i < parameters.size(); ++i)
    {
        // A fresh value object: the slot parameter no longer shares the unloaded plug-in's.
        auto* parameter = parameters.getUnchecked (i);
        parameter->setValueObject (new ParameterValueObject());
        parameter->setName ("p." + juce::String (i));
        parameter->setFullRange (0.0f, 1.0f);
        parameter->setRange (0.0f, 1.0f);
        parameter->setUnits ({});
        parameter->sendChangeMessage();
    }

    sendChangeMessage();
}

//==============================================================================
void PluginReferencer::writeSlotState (juce::ValueTree parent)
{
    auto entry = parent.getOrCreateChildWithName (slotStateType, nullptr);
    writeParameterSettings (entry);
    node->writeParameterSettings (entry.getOrCreateChildWithName (effectNodeType, nullptr));
}

void PluginReferencer::readSlotState (juce::ValueTree parent)
{
    // Reading also adds the child when it is missing, so the caller's tree can gain empty
    // elements.
    auto entry = parent.getOrCreateChildWithName (slotStateType, nullptr);
    readParameterSettings (entry);
    node->readParameterSettings (entry.getOrCreateChildWithName (effectNodeType, nullptr));
}

void PluginReferencer::writeChainEntry (juce::ValueTree entry)
{
    if (node->getPlugin() != nullptr)
        node->writeState (entry);

    entry.getOrCreateChildWithName (linkagesType, nullptr).removeAllProperties (nullptr);
}

void PluginReferencer::readChainEntry (juce::ValueTree entry)
{
    // Stored before the plug-in is chosen, because the later sync restores from it through
    // refresh.
    node->setStoredState (entry);

    const auto name = entry[pluginNameProperty].toString();

    if (name.isEmpty())
    {
        clearSelection();
    }
    else
    {
        // The list's types are copied under its lock.
        for (const auto& type : shared->knownPluginList.getTypes())
        {
            if (type.matchesIdentifierString (name))
            {
                setWanted (type, false);
                break;
            }
        }
    }

    // The choice above has only been posted, so the node may still be empty here; enabled stays 0
    // until something sets it again, as hostWantedPlugin does after loading an external plug-in.
    if (node->getPlugin() == nullptr)
        node->enabledParam.setUnitValue (0.0f);
}
