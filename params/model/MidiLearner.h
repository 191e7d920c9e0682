#pragma once

#include "params/model/AtomicText.h"

#include <juce_data_structures/juce_data_structures.h>
#include <juce_events/juce_events.h>

#include <atomic>

/** The MIDI half of every parameter: its identifier and display name, the inversion flag and the
    learn mode, and the hooks through which matched MIDI reaches the parameter.

    Change messages are only sent while someone listens, so that a parameter changed on the audio
    thread posts nothing when no view watches it.
*/
class MidiLearner  : public juce::ChangeBroadcaster
{
public:
    MidiLearner();
    ~MidiLearner() override;

    /** Called for each matched MIDI message with its value (0..1) and sample position. */
    virtual void handleMidiValue (float value, double time);

    /** The parameter's value as a MIDI value byte. */
    virtual int getMidiValue() const;

    //==============================================================================
    const juce::Identifier& getIdentifier() const noexcept     { return identifier; }

    /** The identifier as stored-state text: "invalid" when it is empty. */
    juce::String getIdentifierText() const;

    juce::String getDisplayName() const                         { return displayName.get(); }

    bool isInverted() const noexcept                            { return inverted.load (std::memory_order_relaxed); }
    void setInverted (bool shouldBeInverted) noexcept           { inverted = shouldBeInverted; }

    bool isLearning() const noexcept                            { return learning.load(); }

    //==============================================================================
    /** These hide the broadcaster's own so that the learner knows whether anyone listens. */
    void addChangeListener (juce::ChangeListener* listener);
    void removeChangeListener (juce::ChangeListener* listener);
    void removeAllChangeListeners();

    bool hasChangeListeners() const noexcept                    { return changeListenerCount.load() > 0; }

    /** Sends a change message when anyone listens. */
    void sendChangeMessageIfListened();

    /** The text with every character but ASCII letters, digits and "_" removed. */
    static juce::String filterIdentifier (const juce::String& text);

protected:
    juce::Identifier identifier { "none" };
    AtomicText displayName { "none" };
    std::atomic<bool> inverted { false };
    std::atomic<bool> learning { false };

private:
    juce::Array<juce::ChangeListener*> changeListeners;
    std::atomic<int> changeListenerCount { 0 };

    JUCE_DECLARE_NON_COPYABLE (MidiLearner)
};
