/*
 * Keeps one deck's data in two ValueTree children: settings under "turntable" plus the deck's
 * index, extra state under "Turntable" plus that index. Names are case-sensitive, so the two stay
 * apart even within one parent. The deck's parts write side by side into the child they are
 * handed.
 */
#include "deck/Turntable.h"

#include "deck/input/TurntableMidiAdaptor.h"

juce::String Turntable::childName (const juce::String& stem) const
{
    // Index 2 gives "turntable2", so a deck whose index changes looks up a different child.
    return stem + juce::String (indexInManager());
}

void Turntable::saveSettings (juce::ValueTree managerSettings)
{
    auto child = managerSettings.getOrCreateChildWithName (childName ("turntable"), nullptr);
    writeParameterSettings (child);
    midiAdaptor->saveSettings (child);
    saveVinylSettings (child);
    effectsHost->saveSettings (child);
}

void Turntable::loadSettings (juce::ValueTree managerSettings)
{
    // A missing child is created empty, so the loaders below run either way, unlike in
    // restoreExtraState.
    auto child = managerSettings.getOrCreateChildWithName (childName ("turntable"), nullptr);
    readParameterSettings (child);
    loadVinylSettings (child);
    midiAdaptor->loadSettings (child);
    effectsHost->loadSettings (child);
    node.loadMidiMaps (child);
    restyleTransportButtons();
}

void Turntable::saveExtraState (juce::ValueTree state)
{
    auto child = state.getOrCreateChildWithName (childName ("Turntable"), nullptr);
    node.writeState (child);
    effectsHost->saveState (child);
    param (syncLockIndex)->writeValueState (child);
    enabledParam.writeValueState (child);
}

void Turntable::restoreExtraState (juce::ValueTree state)
{
    // Whatever the state holds, a loaded deck starts enabled, in sync and untouched.
    if (const auto child = state.getChildWithName (childName ("Turntable")); child.isValid())
    {
        // Without a saved child, these three keep their current values.
        node.readState (child);
        effectsHost->loadState (child);
        param (syncLockIndex)->readValueState (child);
    }

    enabledParam.setUnitValue (1.0f);
    setValueOf (syncIndex, 1.0f);
    setValueOf (sliceTriggerIndex, 0.0f);
    setValueOf (playSpeedIndex, 0.0f);
    setValueOf (touchIndex, 0.0f);
}
