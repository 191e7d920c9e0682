#pragma once

#include "plugin/frame/ObjectWithParamArray.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_events/juce_events.h>

class Turntable;

/** A deck's effects host: named after its deck, prepared, run and saved with it.

    It holds the deck's rack of effects. Until the rack machinery joins it, the rack is empty:
    processing leaves the audio as it is and passes no MIDI, and the stored forms are empty
    children, so that a saved deck already carries the place its rack will be stored in.
*/
class TurntableEffectsHost  : public juce::ChangeBroadcaster,
                              public juce::ChangeListener,
                              public ObjectWithParamArray
{
public:
    explicit TurntableEffectsHost (Turntable& owningDeck);
    ~TurntableEffectsHost() override;

    void setName (const juce::String& newName)         { name = newName; }
    juce::String getName() const                       { return name; }

    Turntable& getDeck() const noexcept                { return deck; }

    void prepare (double sampleRate, int blockSize);

    /** Moves the rack's share of the block's MIDI from in to out. Audio thread. */
    void takeMidi (const juce::MidiBuffer& in, juce::MidiBuffer& out) noexcept;

    /** Runs the block through the rack in rack order. Audio thread. */
    void process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) noexcept;

    /** The rack's child of the deck's settings and of its plug-in state. */
    void saveSettings (juce::ValueTree deckSettings) const;
    void loadSettings (juce::ValueTree deckSettings);
    void saveState (juce::ValueTree deckState) const;
    void loadState (juce::ValueTree deckState);

    /** Passes every change on to its own listeners. */
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    double getSampleRate() const noexcept              { return preparedRate; }
    int getBlockSize() const noexcept                  { return preparedBlockSize; }

    /** The stored rack's element name. */
    static const juce::Identifier rackId;

private:
    Turntable& deck;
    juce::String name;
    double preparedRate = 0.0;
    int preparedBlockSize = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TurntableEffectsHost)
};
