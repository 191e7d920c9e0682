#include "deck/TurntableEffectsHost.h"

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
}

void TurntableEffectsHost::takeMidi (const juce::MidiBuffer&, juce::MidiBuffer&) noexcept
{
}

void TurntableEffectsHost::process (juce::AudioBuffer<float>&, juce::MidiBuffer&) noexcept
{
}

void TurntableEffectsHost::saveSettings (juce::ValueTree deckSettings) const
{
    deckSettings.getOrCreateChildWithName (rackId, nullptr);
}

void TurntableEffectsHost::loadSettings (juce::ValueTree)
{
}

void TurntableEffectsHost::saveState (juce::ValueTree deckState) const
{
    deckState.getOrCreateChildWithName (rackId, nullptr);
}

void TurntableEffectsHost::loadState (juce::ValueTree)
{
}

void TurntableEffectsHost::changeListenerCallback (juce::ChangeBroadcaster*)
{
    sendChangeMessage();
}
