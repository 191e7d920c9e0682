#include "params/model/MidiLearner.h"

MidiLearner::MidiLearner() = default;

MidiLearner::~MidiLearner() = default;

void MidiLearner::handleMidiValue (float, double) {}

int MidiLearner::getMidiValue() const
{
    return 0;
}

juce::String MidiLearner::getIdentifierText() const
{
    return identifier.isNull() ? juce::String ("invalid") : identifier.toString();
}

void MidiLearner::addChangeListener (juce::ChangeListener* listener)
{
    JUCE_ASSERT_MESSAGE_THREAD

    if (listener == nullptr || ! changeListeners.addIfNotAlreadyThere (listener))
        return;

    ChangeBroadcaster::addChangeListener (listener);
    changeListenerCount = changeListeners.size();
}

void MidiLearner::removeChangeListener (juce::ChangeListener* listener)
{
    JUCE_ASSERT_MESSAGE_THREAD

    changeListeners.removeFirstMatchingValue (listener);
    ChangeBroadcaster::removeChangeListener (listener);
    changeListenerCount = changeListeners.size();
}

void MidiLearner::removeAllChangeListeners()
{
    JUCE_ASSERT_MESSAGE_THREAD

    changeListeners.clear();
    ChangeBroadcaster::removeAllChangeListeners();
    changeListenerCount = 0;
}

void MidiLearner::sendChangeMessageIfListened()
{
    if (hasChangeListeners())
        sendChangeMessage();
}

juce::String MidiLearner::filterIdentifier (const juce::String& text)
{
    return text.retainCharacters ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_");
}
