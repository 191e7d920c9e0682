#pragma once

#include "params/model/MidiLearner.h"
#include "params/model/ParameterAutomator.h"
#include "params/model/ParameterValueObject.h"
#include "params/model/TransportSource.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** The one parameter type of the program: a MIDI-learnable, host-visible handle on a shared
    `ParameterValueObject`.

    Hosts, MIDI and controls deal in proportions 0..1; the parameter maps them through the value
    object's active full and current ranges, its quantisation and the whole-number rule onto a
    value in the parameter's own unit. Several handles may share one value object; a change made
    through any of them reaches all of them.

    `setNormalisedValue`, `setValue`, `getValue` and `handleMidiValue` run on the audio thread:
    they neither allocate nor lock while host notification is direct and nobody listens for
    change messages.
*/
class MidiParam  : public MidiLearner,
                   public juce::RangedAudioParameter,
                   public ParameterValueObject::Listener,
                   public juce::Value::Listener,
                   private juce::Timer
{
public:
    /** The version hint every parameter reports to hosts. */
    static constexpr int parameterVersionHint = 809;

    /** A parameter with its own value object whose Unquantised ranges are range. */
    MidiParam (const juce::String& parameterName, const juce::NormalisableRange<float>& range);

    /** A handle on source's value object, with source's display name; the identifier comes
        from parameterName, or from source when that is empty.
    */
    MidiParam (const juce::String& parameterName, MidiParam& source);

    /** A second handle on source's value object with source's identifier and name. */
    explicit MidiParam (MidiParam& source);

    ~MidiParam() override;

    //==============================================================================
    /** Maps a proportion onto the value object (the central setter; see the source for the
        order of mapping, quantisation and where the result is stored).
    */
    void setNormalisedValue (float proportion, bool notify, double time) noexcept;

    /** Sets a value in the parameter's unit; values outside the range land on its nearer end. */
    void setUnitValue (float unitValue);

    /** The value object's value as a proportion of the active full range (no inversion). */
    float getProportion() const noexcept;

    float getUnitValue() const noexcept;

    ParameterValueObject* getValueObject() const noexcept      { return valueObject.get(); }

    /** Moves this handle onto another value object (null allowed). */
    void setValueObject (ParameterValueObject* newValueObject);

    /** Shares source's value object (taking its display name when asked), or, without source,
        gets a fresh value object named "none".
    */
    void copySettingsFrom (MidiParam* source, bool takeName);

    //==============================================================================
    /** Sets the current range; the full range follows when it is still 0..1 or when the new
        range lies outside it. The value is clamped into the new range.
    */
    void setRange (float start, float end);

    /** Sets the current range inside the full range, which stays as it is (ends beyond it are
        brought to it); the value is clamped into the new range. Nothing for an empty range or
        a full range that is a single point.
    */
    void setCurrentRangeWithinFull (float start, float end);
    void setFullRange (float start, float end);
    void setModeRange (ValueModeKind kind, const juce::NormalisableRange<float>& range, bool keySelectable = false);

    /** Refuses "meas" while the Beat mode is not available. */
    void setUnits (const juce::String& newUnits);
    juce::String getUnits() const;

    /** Skews the active full range so that centre sits at proportion 0.5. */
    void setSkewForCentre (float centre);

    void setDefaultValue (float x, bool isProportion = false);
    void setBeatQuantisation (int kind);
    void setPitchQuantisation (int scaleMask);
    void setRootKey (int key);

    /** Replaces the display name; an identifier still "none" is taken from it. */
    void setName (const juce::String& newName);

    /** The identifier becomes text without its non-identifier characters; an unnamed
        parameter also takes text as its display name.
    */
    void setIdentifier (const juce::String& text);

    juce::String getDisplayFormat() const                      { return displayFormat; }
    void setDisplayFormat (const juce::String& format)         { displayFormat = format; }

    /** 0 continuous, 1 toggle (non-zero MIDI values flip the value), 2 held while any mapping holds. */
    int getMidiMode() const noexcept                           { return midiMode.load (std::memory_order_relaxed); }
    void setMidiMode (int mode) noexcept                       { midiMode = mode; }

    bool usesOffStateColour() const noexcept                   { return offStateColour; }
    void setOffStateColour (bool shouldUse) noexcept           { offStateColour = shouldUse; }

    void setMetaParameter (bool isMeta) noexcept               { meta = isMeta; }

    bool storesValueWithSettings() const noexcept              { return storeValueWithSettings; }
    void setStoreValueWithSettings (bool shouldStore) noexcept { storeValueWithSettings = shouldStore; }

    /** Where the parameter reads the device sample rate; null counts as no running device. */
    void setTransportSource (const TransportSource* source) noexcept { transport = source; }
    const TransportSource* getTransportSource() const noexcept { return transport; }

    juce::uint32 getLastChangeTime() const noexcept            { return lastChangeTime.load (std::memory_order_relaxed); }

    //==============================================================================
    ParameterAutomator* getAutomator() const noexcept          { return automator.load(); }
    ParameterAutomator& getOrCreateAutomator();

    /** The automator exists, is bound and is enabled. */
    bool isAutomationPlaying() const noexcept;

    /** The automator's output path: proportion spread linearly over the current range,
        quantised and written into the value object (which notifies the host and every view).
        Inversion, modulation and the automator's base value play no part.
    */
    void setValueFromAutomation (float proportion) noexcept;

    /** A linear proportion bent by the full range's skew (p^(1/skew)), within 0..1; what the
        skewed mapping gives a proportion the current range spreads linearly.
    */
    float applySkew (float proportion) const noexcept;

    //==============================================================================
    /** Displaces the value by amount × depth above a held proportion. Any thread: off the
        message thread the listeners and the host hear of the new value from the message thread.
    */
    void setModulation (double amount);

    /** Returns the value to the held proportion; smooth lets the offset fade first. */
    void endModulation (bool smooth);

    void clearModulation();

    /** Advances a running modulation by one block and writes the result (audio thread); a
        block that meets the message thread changing the modulation leaves it for the next.
        While the value object records, each block records its value at the block's time, the
        samples the modulation has run for.
    */
    void updateModulation (int numSamples) noexcept;

    bool isHeld() const noexcept                               { return heldProportion.load() != noHeldProportion; }
    float getHeldProportion() const noexcept                   { return heldProportion.load(); }
    float getModulationDepth() const noexcept                  { return modulationDepth; }
    void setModulationDepth (float depth) noexcept             { modulationDepth = depth; }

    //==============================================================================
    /** Reports the current proportion to the host listeners, at once or from the message thread. */
    void notifyHost();

    /** Reports the current proportion to the host listeners on the calling thread, whatever the
        notification mode; nothing while no processor has registered the parameter.
    */
    void sendValueToHost();

    void beginGesture();
    void endGesture();

    /** Enables or disables the parameter's controls. */
    void setControlsEnabled (bool shouldBeEnabled);

    /** Process-wide: hosts that need it get value and gesture reports from the message thread. */
    static void setNotifyHostImmediately (bool shouldNotifyAtOnce) noexcept;
    static bool isNotifyingHostImmediately() noexcept;

    /** While one lives, `notifyHost` reports nothing from the thread that made it. A worker
        that re-applies values the host has already heard of uses it: a host may be taking its
        listeners down on its own thread meanwhile, and hears the values again from there.
    */
    class ScopedHostReportsHeld
    {
    public:
        ScopedHostReportsHeld() noexcept;
        ~ScopedHostReportsHeld() noexcept;

    private:
        const bool previous;
        JUCE_DECLARE_NON_COPYABLE (ScopedHostReportsHeld)
    };

    //==============================================================================
    /** Stored state: the value state holds ranges, units, quantisation, value and automation;
        the settings hold "inverted" and, with `storeValueWithSettings`, the value state nested.
    */
    void writeValueState (juce::ValueTree parent);
    void readValueState (juce::ValueTree parent);
    void writeSettings (juce::ValueTree parent);
    void readSettings (juce::ValueTree parent);

    /** The element the last `readValueState` read from. */
    juce::ValueTree getStateTree() const                       { return stateTree; }

    //==============================================================================
    float getValue() const override;
    void setValue (float newValue) override;
    float getDefaultValue() const override;
    juce::String getName (int maximumStringLength) const override;
    juce::String getLabel() const override;
    bool isDiscrete() const override                           { return false; }
    bool isBoolean() const override;
    juce::String getText (float normalisedValue, int maximumStringLength) const override;
    float getValueForText (const juce::String& text) const override;
    bool isOrientationInverted() const override                { return isInverted(); }
    bool isAutomatable() const override                        { return true; }
    bool isMetaParameter() const override                      { return meta; }
    juce::String getCurrentValueAsText() const override;
    const juce::NormalisableRange<float>& getNormalisableRange() const override;

    void handleMidiValue (float value, double time) override;
    int getMidiValue() const override;

    void valueObjectChanged (ParameterValueObject& changed) override;
    void valueChanged (juce::Value& changedValue) override;

private:
    static constexpr float noHeldProportion = -1.0f;

    struct FrameworkIdentity
    {
        juce::ParameterID id;
        juce::String name;
    };

    explicit MidiParam (const FrameworkIdentity& identity);

    void timerCallback() override;
    void postGestureRelay();
    void writeHeldValue (float proportion, double time) noexcept;

    /** Makes start..end the current range, clamps the value into it and tells the listeners. */
    void applyCurrentRange (float start, float end);
    double getSampleRate() const noexcept;
    void readRangesQuantisationAndUnits (const juce::ValueTree& element);

    ParameterValueObject::Ptr valueObject;
    const TransportSource* transport = nullptr;

    std::atomic<float> heldProportion { noHeldProportion };
    float modulationDepth = 0.5f;
    juce::SmoothedValue<float> modulationOffset { 0.0f };
    bool modulationEnding = false;
    juce::SpinLock modulationLock;

    // The samples the modulation has run for: the time of each block's recorded point.
    std::atomic<double> modulationClock { 0.0 };

    std::atomic<juce::uint32> lastChangeTime { 0 };

    std::unique_ptr<ParameterAutomator> ownedAutomator;
    std::atomic<ParameterAutomator*> automator { nullptr };

    bool storeValueWithSettings = false;
    juce::ValueTree stateTree;
    std::atomic<int> midiMode { 0 };
    bool offStateColour = false;
    bool meta = false;
    juce::String displayFormat;

    JUCE_DECLARE_WEAK_REFERENCEABLE (MidiParam)
    JUCE_DECLARE_NON_COPYABLE (MidiParam)
};
