/*
 * Ties an effects chain to its deck: it stores and loads the chain under one child of the deck's
 * trees, and runs it only when it has slots. Settings and plug-in state take the same path,
 * through `loadChain` on the way in. Panels and strips come from two makers shared by all hosts,
 * so `setViewMakers` has to run before any view is asked for; until then the creating methods give
 * null or an empty array. Parameter numbers are split at `firstSlotParameterNumber`: lower ones
 * are resolved here against the deck, the rest by `EffectsHost`.
 */
#include "deck/TurntableEffectsHost.h"

#include "base/shell/InstalledHook.h"
#include "deck/Turntable.h"
#include "deck/TurntableOwner.h"

namespace
{
    // A static inside the function is built on first use, so installing views does not depend on
    // the order in which the program's globals are initialised.
    InstalledHook<juce::Component* (Turntable&, TurntableEffectsHost::PanelIndex)>& panelMaker()
    {
        static InstalledHook<juce::Component* (Turntable&, TurntableEffectsHost::PanelIndex)> hook;
        return hook;
    }

    InstalledHook<juce::Array<juce::Component*> (TurntableEffectsHost&)>& stripMaker()
    {
        static InstalledHook<juce::Array<juce::Component*> (TurntableEffectsHost&)> hook;
        return hook;
    }
}

void TurntableEffectsHost::setViewMakers (ViewMakers makers)
{
    panelMaker().install (std::move (makers.panel));
    stripMaker().install (std::move (makers.strip));
}

// Stored chains are looked up by this name; changing it would leave chains saved earlier unread.
const juce::Identifier TurntableEffectsHost::rackId { "effectsRack" };

TurntableEffectsHost::TurntableEffectsHost (Turntable& owningDeck)
    : deck (owningDeck)
{
}

TurntableEffectsHost::~TurntableEffectsHost()
{
    removeAllChangeListeners();
}

void TurntableEffectsHost::prepare (double sampleRate, int blockSize)
{
    preparedRate = sampleRate;
    preparedBlockSize = blockSize;
    EffectsHost::prepare (sampleRate, blockSize);
}

void TurntableEffectsHost::process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    if (getNumSlots() > 0)
        EffectsHost::process (buffer, midi);
}

void TurntableEffectsHost::takeMidi (const juce::MidiBuffer& in, juce::MidiBuffer& out)
{
    processMidi (in, out);
}

void TurntableEffectsHost::saveSettings (juce::ValueTree deckSettings)
{
    // A ValueTree passed by value still refers to the caller's data, so the child added here
    // appears in the caller's tree. The null undo manager keeps the change out of any undo
    // history.
    saveChainTo (deckSettings.getOrCreateChildWithName (rackId, nullptr));
}

void TurntableEffectsHost::loadChain (const juce::ValueTree& deckTree)
{
    // A deck that hosts nothing keeps no slots: loading an empty chain would make one, and a
    // slot is built and deleted under the message-manager lock, which a deck restored on the
    // load-save thread, or deleted after the framework's shut-down, must not wait for.
    const auto rack = deckTree.getChildWithName (rackId);

    // Either count is enough. With none stored but two slots present, loading still runs, so the
    // earlier effects are not simply kept; with none on both sides it is skipped.
    if (countStoredSlots (rack) > 0 || getNumSlots() > 0)
        loadChainFrom (rack);
}

void TurntableEffectsHost::loadSettings (juce::ValueTree deckSettings)
{
    loadChain (deckSettings);
}

void TurntableEffectsHost::saveState (juce::ValueTree deckState)
{
    saveChainTo (deckState.getOrCreateChildWithName (rackId, nullptr));
}

void TurntableEffectsHost::loadState (juce::ValueTree deckState)
{
    loadChain (deckState);
}

//==============================================================================
juce::StringArray TurntableEffectsHost::getExtraPanelNames()
{
    // The order must match `PanelIndex`, because `createExtraPanel` casts a position in this list
    // straight to that enum.
    return { "Deck Control", "Loop Roll", "Effects Rack", "Cues", "Scratching", "Slicer" };
}

juce::Component* TurntableEffectsHost::createExtraPanel (int index)
{
    const auto maker = panelMaker().get();

    // With six names, indices 0 to 5 reach the maker; -1 or 6 gives null.
    if (maker == nullptr || ! juce::isPositiveAndBelow (index, getExtraPanelNames().size()))
        return nullptr;

    return maker (deck, static_cast<PanelIndex> (index));
}

void TurntableEffectsHost::updateExtras()
{
    deck.focus();
}

juce::Array<juce::Component*> TurntableEffectsHost::createExtraNodeViews()
{
    const auto maker = stripMaker().get();
    return maker != nullptr ? maker (*this) : juce::Array<juce::Component*>();
}

//==============================================================================
MidiParam* TurntableEffectsHost::deckParameter (int index) const
{
    // The qualified call asks the deck's own parameter array for its size, not the plug-in base
    // class, which has a method of the same name.
    return index < deck.ObjectWithParamArray::getNumParameters() ? deck.param (index) : nullptr;
}

MidiParam* TurntableEffectsHost::getParameter (int number) const
{
    if (number >= firstSlotParameterNumber)
        return EffectsHost::getParameter (number);

    switch (number)
    {
        case playSpeedNumber:   return deckParameter (Turntable::playSpeedIndex);
        case tempoShiftNumber:  return deckParameter (Turntable::tempoShiftIndex);
        case pitchShiftNumber:  return deckParameter (Turntable::pitchShiftIndex);
        case panNumber:         return deck.meterNode.panParam.get();
        // A non-null result does not prove that a number is assigned: 1500 yields the volume
        // parameter here, while `getParameterName` calls it "none".
        default:                return deck.meterNode.volumeParam.get();
    }
}

juce::String TurntableEffectsHost::getParameterName (int number) const
{
    if (number >= firstSlotParameterNumber)
        return EffectsHost::getParameterName (number);

    switch (number)
    {
        case playSpeedNumber:   return "Freq";
        case tempoShiftNumber:  return "Bpm";
        case pitchShiftNumber:  return "Pitch";
        case stutterNumber:     return "Stutter";
        case muteStutterNumber: return "Mute Stutter";
        // Output numbers take this second step: 1101 matches no case above and becomes "Volume" in
        // `nodeParameterName`.
        default:                return nodeParameterName (number);
    }
}

juce::String TurntableEffectsHost::nodeParameterName (int number)
{
    switch (number)
    {
        case volumeNumber:  return "Volume";
        case panNumber:     return "Pan";
        default:            return "none";
    }
}
