// The stored state of a hosted plug-in node.

#include "host/hosting/PluginEffect.h"

namespace
{
    const juce::Identifier pluginNameProperty ("pluginName"), stateProperty ("state");
    const juce::Identifier effectNodeType ("plugEffectNode"), midiMapType ("midiMap");

    // Bytes of a stored state are written as hex pairs, separated by single spaces.
    constexpr int hexGroupSize = 1;

    /** Decodes hex pairs separated by any white space. The framework's own decoder reads every
        letter as a digit, so "zz" would become a byte; a text with anything but hex digits and
        white space, or with an odd digit count, is refused here instead.
    */
    bool decodeHexState (const juce::String& text, juce::MemoryBlock& result)
    {
        const auto digits = text.removeCharacters (" \t\r\n");

        if (! digits.containsOnly ("0123456789abcdefABCDEF") || digits.length() % 2 != 0)
            return false;

        result.loadFromHexString (digits);
        return true;
    }

    /** Copies the parameter's learned MIDI map into its settings element of tree. */
    void copyMidiMapInto (MidiParam& parameter, juce::ValueTree tree)
    {
        const auto identifier = parameter.getIdentifierText();
        const auto stored = parameter.getMapTree().getChildWithName (identifier).getChildWithName (midiMapType);

        if (! stored.isValid() || parameter.getMapTree() == tree)
            return;

        auto element = tree.getOrCreateChildWithName (identifier, nullptr);
        element.removeChild (element.getChildWithName (midiMapType), nullptr);
        element.appendChild (stored.createCopy(), nullptr);
    }
}

void PluginEffect::writeState (juce::ValueTree tree)
{
    enabledParam.writeValueState (tree);
    mixParam.writeValueState (tree);
    liveParam.writeValueState (tree);

    if (plugin == nullptr)
    {
        tree.setProperty (pluginNameProperty, juce::String(), nullptr);
        tree.removeProperty (stateProperty, nullptr);
        return;
    }

    if (pluginId.isEmpty())
        return;

    juce::MemoryBlock state;
    plugin->getStateInformation (state);

    tree.setProperty (pluginNameProperty, pluginId, nullptr);
    tree.setProperty (stateProperty, juce::String::toHexString (state.getData(), (int) state.getSize(), hexGroupSize), nullptr);
}

void PluginEffect::readState (juce::ValueTree tree)
{
    if (plugin == nullptr)
        return;

    {
        const juce::ScopedLock lock (nodeLock);
        enabledParam.readValueState (tree);
        mixParam.readValueState (tree);
        liveParam.readValueState (tree);
    }

    setLiveMode (liveParam.getUnitValue() != 0.0f);

    const auto text = tree[stateProperty].toString();

    if (text.isEmpty())
        return;

    juce::MemoryBlock state;

    if (! decodeHexState (text, state))
    {
        juce::Logger::writeToLog ("Ignored a stored plug-in state that is no hexadecimal text");
        return;
    }

    if (state.isEmpty())
        return;

    const juce::ScopedLock lock (nodeLock);
    plugin->setStateInformation (state.getData(), (int) state.getSize());

    // The plug-in's parameters moved with its state; the mirror follows them.
    if (! isNative())
        for (int i = 0; i < juce::jmin (parameters.size(), plugin->getParameters().size()); ++i)
            parameters.getUnchecked (i)->setNormalisedValue (plugin->getParameters()[i]->getValue(), false, 0.0);
}

//==============================================================================
void PluginEffect::writeEffectNodeState (juce::ValueTree slotTree)
{
    auto element = slotTree.getOrCreateChildWithName (effectNodeType, nullptr);
    writeParameterSettings (element);

    for (auto* mirror : parameters)
        copyMidiMapInto (*mirror, element);
}

void PluginEffect::readEffectNodeState (juce::ValueTree slotTree)
{
    auto element = slotTree.getOrCreateChildWithName (effectNodeType, nullptr);
    enabledParam.readSettings (element);
    readParameterSettings (element);
}
