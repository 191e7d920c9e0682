#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_events/juce_events.h>

#include <atomic>

class MidiParam;

/** Moves one parameter around a base value while enabled.

    While the automator is bound to its parameter and enabled, every ordinary write to the
    parameter moves the base value instead of the value, and the host sees the base value. The
    base value and the enabled flag are atomics: the host writes on the audio thread, the
    automation list on the message thread.
*/
class ParameterAutomator  : public juce::ChangeBroadcaster
{
public:
    /** Bound to target, disabled, with the target's current proportion as base value. */
    explicit ParameterAutomator (MidiParam* target);
    ~ParameterAutomator() override;

    bool isBound() const noexcept                       { return target != nullptr; }
    bool isEnabled() const noexcept                     { return enabled.load(); }
    bool isActive() const noexcept                      { return isBound() && isEnabled(); }

    /** Switches automation on or off and sends a change message when that changes anything. */
    void setEnabled (bool shouldBeEnabled);

    float getBaseValue() const noexcept                 { return baseValue.load(); }
    void setBaseValue (float newBase) noexcept;

    /** Stores the automator into tree (the parameter's "Automator" element). */
    void writeState (juce::ValueTree tree) const;

    /** Restores it from such a tree; missing keys give a disabled automator at base 0.5. */
    void readState (const juce::ValueTree& tree);

private:
    MidiParam* target;
    std::atomic<float> baseValue { 0.0f };
    std::atomic<bool> enabled { false };

    JUCE_DECLARE_WEAK_REFERENCEABLE (ParameterAutomator)
    JUCE_DECLARE_NON_COPYABLE (ParameterAutomator)
};
