#pragma once

#include "params/model/ParameterValueObject.h"

#include <juce_events/juce_events.h>

#include <functional>

class SamplePlayer;

/** Turns changes of a sample player's command parameters into the player's operations,
    whatever made the change (MIDI, automation, the panel): stretch and tempo switches, the record
    and stack switches, stop, reset, the length in measures and the clearing of play points.

    It calls the player on the thread that changed the parameter; the player itself hands what
    must run on the message thread (a reset) over to it. Holding "Stop" for more than two seconds
    resets the player (its timer, on the message thread).
*/
class SamplePlayerMidiAdaptor  : private juce::Timer,
                                 private ParameterValueObject::Listener
{
public:
    /** Holding "Stop" longer than this resets the player. */
    static constexpr juce::uint32 resetHoldMs = 2000;

    explicit SamplePlayerMidiAdaptor (SamplePlayer& playerToServe);
    ~SamplePlayerMidiAdaptor() override;

    /** The dispatch for the parameter at index, whose new value is v (0..1). */
    void parameterValueChanged (int index, float v);

    /** Resets the player once the watched moment lies more than two seconds back. */
    void timerCallback() override;

    bool isWatching() const noexcept                    { return isTimerRunning(); }

    /** The millisecond clock the hold is timed with; tests give their own. */
    std::function<juce::uint32()> clock { [] { return juce::Time::getMillisecondCounter(); } };

private:
    void valueObjectChanged (ParameterValueObject& changed) override;
    void followHostTempo();
    void handleRecordSwitch (float v);
    void handleStop (float v);
    float valueOf (int index) const noexcept;

    SamplePlayer& player;
    juce::Array<ParameterValueObject::Ptr> listened;
    juce::uint32 lastEventTime = 0;

    JUCE_DECLARE_NON_COPYABLE (SamplePlayerMidiAdaptor)
};
