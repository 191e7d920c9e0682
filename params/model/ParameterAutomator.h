#pragma once

#include "dsp/oscillators/LFO_Generator.h"
#include "params/model/ParameterValueObject.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_data_structures/juce_data_structures.h>
#include <juce_events/juce_events.h>

#include <atomic>

class MidiParam;

/** Moves one parameter periodically, in time with the song: an embedded low-frequency wave
    swings the parameter's proportion around a base value.

    Its four settings are value objects that the automation editor binds its sliders to:
    range (depth in %), rate (period length in measures, note lengths straight, dotted or
    triplet), skew (phase warp in %) and phase (°). While the automator is bound to its
    parameter and enabled, every ordinary write to the parameter moves the base value instead
    of the value, and the host sees the base value.

    The parameter's owner calls `process` once per audio block while the automator is active.
    The base value, the enabled flag and the last tempo are atomics; the wave's increments and
    settings are relaxed atomics of the generator, written from whichever thread moved a setting.
    The generator is (re)prepared for the sample rate only while the automator is not active, so
    that `process` never meets a preparation.
*/
class ParameterAutomator  : public ParameterValueObject::Listener,
                            public juce::ChangeBroadcaster
{
public:
    /** Bound to target, disabled, with the target's current proportion as base value. */
    explicit ParameterAutomator (MidiParam* target);
    ~ParameterAutomator() override;

    bool isBound() const noexcept                       { return target != nullptr; }

    /** The parameter the automator moves; null when it is not bound. */
    MidiParam* getTarget() const noexcept               { return target; }
    bool isEnabled() const noexcept                     { return enabled.load(); }
    bool isActive() const noexcept                      { return isBound() && isEnabled(); }

    /** Switches automation on or off and sends a change message when that changes anything;
        switching on computes the rate anew.
    */
    void setEnabled (bool shouldBeEnabled);

    float getBaseValue() const noexcept                 { return baseValue.load(); }
    void setBaseValue (float newBase) noexcept;

    /** Wall-clock milliseconds of the last enabling or processed block; 0 before either. */
    juce::int64 getLastRunTime() const noexcept         { return lastRunTime.load(); }

    ParameterValueObject& getRange() const noexcept     { return *range; }
    ParameterValueObject& getRate() const noexcept      { return *rate; }
    ParameterValueObject& getSkew() const noexcept      { return *skew; }
    ParameterValueObject& getPhase() const noexcept     { return *phase; }
    LFO_Generator& getGenerator() noexcept              { return generator; }

    /** The rate's free range in Hz and its Beat range in measures, from a 1/64 note to four
        bars with half a measure at the middle; controls that stand in for a rate take them over.
    */
    static juce::NormalisableRange<float> freeRateRange() noexcept;
    static juce::NormalisableRange<float> periodRange() noexcept;

    /** The rate's Beat quantisation: note lengths straight, dotted or triplet. */
    static constexpr int noteLengthQuantisation = 5;

    //==============================================================================
    /** Sets the generator's increments from the rate, the sample rate and the shared tempo and
        time signature. Does nothing while the sample rate is unknown. Any thread.
    */
    void updateRate() noexcept;

    /** Cycles per second of a period of `measures` bars: a tempo of 0 counts as 120 and a bar of
        0 beats as 4; periods below 1/256 measure give 1/256 cycles per second.
    */
    static double cyclesPerSecond (double measures, double tempo, double beatsPerBar) noexcept;

    /** One audio block of automation: advances the wave by numSamples and writes the result
        into the target. The tempo comes from playHead (120 without one). Audio thread; does
        not allocate.
    */
    void process (int numSamples, juce::AudioPlayHead* playHead) noexcept;

    //==============================================================================
    /** Stores the automator into tree (the parameter's "Automator" element). */
    void writeState (juce::ValueTree tree) const;

    /** Restores it from such a tree; missing or unreadable keys take their defaults. */
    void readState (const juce::ValueTree& tree);

    void valueObjectChanged (ParameterValueObject& changed) override;

private:
    double getTransportSampleRate() const noexcept;
    void prepareGeneratorWhileInactive();
    void setPhaseTarget (float degrees) noexcept;

    MidiParam* target;
    LFO_Generator generator;
    std::atomic<float> baseValue { 0.0f };
    std::atomic<bool> enabled { false };
    std::atomic<juce::int64> lastRunTime { 0 };
    std::atomic<double> tempo { 120.0 };

    // The sample rate the increments were last computed for; 0 until they are.
    std::atomic<double> rateSampleRate { 0.0 };

    ParameterValueObject::Ptr range, rate, skew, phase;

    JUCE_DECLARE_WEAK_REFERENCEABLE (ParameterAutomator)
    JUCE_DECLARE_NON_COPYABLE (ParameterAutomator)
};
