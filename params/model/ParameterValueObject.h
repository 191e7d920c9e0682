#pragma once

#include "params/model/AtomicText.h"
#include "platform/RealtimeAsyncUpdater.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>

/** Which of a value object's three modes holds the ranges in force. */
enum class ValueModeKind : juce::int32
{
    Unquantised = 0,
    Beat = 1,
    Pitch = 2
};

/** One value mode: its ranges, unit label and default. */
struct ValueMode
{
    bool available = false;
    juce::NormalisableRange<float> fullRange;
    juce::NormalisableRange<float> currentRange;
    juce::int32 rootKey = 0;
    bool keySelectable = false;
    AtomicText unitLabel;
    float defaultProportion = 0.0f;
};

/** An icon drawn by a parameter's controls. */
struct ParameterIcon
{
    juce::Path path;
    juce::FillType fill { juce::Colour (0x00000000) };
    juce::FillType strokeFill { juce::Colours::white };
};

/** A value recorded while the value object records, with its time. */
struct RecordedPoint
{
    float value;
    double time;
};

//==============================================================================
/** The shared, reference-counted value behind every parameter.

    It holds the value in the parameter's own unit, the three value modes (Unquantised in that
    unit, Beat in measures, Pitch in semitones) with full and current ranges, the quantisation the
    user chose, the default, a colour and icons for the controls, two flags the controls watch and
    the points recorded while `recording` is set. Several `MidiParam` handles may share one object;
    they map proportions onto it, while the object itself only stores, clamps and notifies.

    The value, the quantisation fields and the active mode are atomics: effects read them on the
    audio thread while the message thread or the host writes them. Listeners are only ever called
    on the message thread, which alone adds and removes them: a change made on any other thread
    (host automation, a modulation, a restore) is stored at once and announced from the message
    thread, so no other thread walks the list while it changes.
*/
class ParameterValueObject  : public juce::ReferenceCountedObject,
                              private RealtimeAsyncUpdater
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<ParameterValueObject>;

    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void valueObjectChanged (ParameterValueObject& changed) = 0;
    };

    ParameterValueObject();
    ~ParameterValueObject() override;

    //==============================================================================
    float getValue() const noexcept                     { return value.load (std::memory_order_relaxed); }

    /** Stores v (values within ±1e-8 as 0); the same value does nothing. On the message thread
        the listeners hear of it at once, on any other from the message thread, and there it
        neither locks nor allocates.
    */
    void setValue (float v) noexcept;

    /** Stores v as `setValue` does; the listeners hear of it from the message thread. For the
        audio thread: neither locks nor allocates.
    */
    void setValueAndNotifyLater (float v) noexcept;

    /** Calls the listeners; asked off the message thread, the call comes from there. */
    void notifyListeners() noexcept;

    /** Asks for a notification on the message thread. A change asked for while the host's
        reports are held on the asking thread is announced with them held there too.
    */
    void notifyListenersAsync() noexcept;

    /** Whether changes made on this thread are kept from the host: a worker re-applying values
        the host already knows holds them (`MidiParam::ScopedHostReportsHeld`).
    */
    static bool areHostReportsHeldOnThisThread() noexcept;

    /** Holds or releases the host's reports of this thread; returns the previous setting. */
    static bool holdHostReportsOnThisThread (bool shouldHold) noexcept;

    /** Null and already registered listeners are ignored. Message thread, or the thread that
        builds or ends the object's processor: a VST3 host's own thread may do that while the
        message thread announces the object's changes.
    */
    void addListener (Listener* listener);

    /** Safe during a notification: no remaining listener is skipped or called twice. */
    void removeListener (Listener* listener);

    //==============================================================================
    juce::String getUnits() const                       { return units.get(); }

    /** Sets `units`; in the Unquantised mode also that mode's label, which a switch back to
        Unquantised restores.
    */
    void setUnits (const juce::String& newUnits);

    void setPitchQuantisation (juce::int32 scaleMask);
    void setBeatQuantisation (juce::int32 kind);

    juce::int32 getBeatQuantisation() const noexcept    { return beatQuantisation.load (std::memory_order_relaxed); }
    juce::int32 getPitchQuantisation() const noexcept   { return pitchQuantisation.load (std::memory_order_relaxed); }
    bool isWholeNumbers() const noexcept                { return wholeNumbers.load (std::memory_order_relaxed); }
    void setWholeNumbers (bool shouldBeWhole) noexcept  { wholeNumbers = shouldBeWhole; }

    /** Applies the quantisation in force: the beat grid, else the scale, else none. */
    double quantise (double v) const noexcept;

    //==============================================================================
    /** Copies range into both ranges of a mode and makes the mode available. */
    void setModeRange (ValueModeKind kind, const juce::NormalisableRange<float>& range, bool keySelectable);

    void setFullRange (float start, float end) noexcept;
    void setCurrentRange (float start, float end) noexcept;
    void resetCurrentRange();
    void setSkew (double skew) noexcept;

    juce::NormalisableRange<float>& getFullRange() noexcept              { return getActiveMode().fullRange; }
    juce::NormalisableRange<float>& getCurrentRange() noexcept           { return getActiveMode().currentRange; }
    const juce::NormalisableRange<float>& getFullRange() const noexcept  { return getActiveMode().fullRange; }

    ValueModeKind getActiveModeKind() const noexcept;
    ValueMode& getActiveMode() noexcept                 { return getMode (getActiveModeKind()); }
    const ValueMode& getActiveMode() const noexcept     { return const_cast<ParameterValueObject&> (*this).getActiveMode(); }
    ValueMode& getMode (ValueModeKind kind) noexcept;

    bool isBeatMode() const noexcept                    { return getActiveModeKind() == ValueModeKind::Beat; }
    bool isPitchMode() const noexcept                   { return getActiveModeKind() == ValueModeKind::Pitch; }

    /** x in the active full range's unit (a linear proportion, skew not applied) or as a
        proportion; stored as the default of the quantisation state in force.
    */
    void setDefaultValue (float x, bool isProportion) noexcept;
    float getDefaultValue() const noexcept;

    void setRootKey (juce::int32 key) noexcept          { pitchMode.rootKey = key; }

    juce::Colour getColour() const noexcept             { return colour; }
    void setColour (juce::Colour newColour) noexcept    { colour = newColour; }

    /** Takes the drawable's path and fills over, then deletes it. */
    void setIcon (std::unique_ptr<juce::DrawablePath> drawable);
    void setSecondIcon (std::unique_ptr<juce::DrawablePath> drawable);

    //==============================================================================
    /** Records (value, time) unless a point at exactly that time exists, and moves the value to
        the latest recorded point. Off the message thread (a modulation or the host recording on
        the audio thread) the value is stored at once and the point queued without locking or
        allocating; the message thread then adds it to the recording. A point that finds the
        queue full is dropped.
    */
    void addAutomationPoint (float pointValue, double time) noexcept;

    juce::Array<RecordedPoint> getRecordedPoints() const;

    juce::uint32 getLastChangeTime() const noexcept     { return lastChangeTime.load (std::memory_order_relaxed); }

    /** The latest change time of any parameter, on the millisecond counter's clock. */
    static juce::uint32 getLastParameterChangeTime() noexcept;

    //==============================================================================
    ParameterIcon icon, secondIcon;
    juce::Colour colour { juce::Colours::white };

    ValueMode pitchMode, unquantisedMode, beatMode;

    /** The on switch (true when made) and the second switch (false when made). Effects read them
        on the audio thread to decide whether a stage of theirs runs at all.
    */
    void setSwitch (bool shouldBeOn) noexcept           { switchedOn.store (shouldBeOn, std::memory_order_relaxed); }
    bool isSwitchedOn() const noexcept                  { return switchedOn.load (std::memory_order_relaxed); }
    void setSecondSwitch (bool shouldBeOn) noexcept     { secondSwitch.store (shouldBeOn, std::memory_order_relaxed); }
    bool isSecondSwitchOn() const noexcept              { return secondSwitch.load (std::memory_order_relaxed); }

    std::atomic<bool> recording { false };
    juce::Value gestureValue { juce::var (false) };
    juce::Value enabledValue { juce::var (true) };

private:
    void handleAsyncUpdate() override;

    /** Stores v (values within ±1e-8 as 0); false when it was the value already. */
    bool store (float v) noexcept;
    void clampIntoCurrentRange() noexcept;
    static void takeIcon (ParameterIcon& target, std::unique_ptr<juce::DrawablePath> drawable);

    AtomicText units;
    std::atomic<juce::int32> beatQuantisation { 0 };
    std::atomic<juce::int32> pitchQuantisation { 1 };
    std::atomic<bool> wholeNumbers { false };
    std::atomic<bool> switchedOn { true }, secondSwitch { false };
    std::atomic<juce::int32> activeMode { (juce::int32) ValueModeKind::Unquantised };

    // Edited on the message thread and on a processor's building or ending thread; the message
    // thread's walk holds the lock too, so an edit from elsewhere waits for the walk to end. The
    // audio thread never walks the list.
    juce::Array<Listener*> listeners;
    juce::CriticalSection listenersLock;

    std::atomic<float> value { 0.0f };

    // Set when the latest change waiting for its announcement was made with the host's reports free.
    std::atomic<bool> pendingChangeForHost { false };
    std::atomic<juce::uint32> lastChangeTime { 0 };

    void queuePoint (float pointValue, double time) noexcept;
    void takeQueuedPoints();
    /** False when a point at that time is recorded already. */
    bool insertPoint (float pointValue, double time);
    float getLatestRecordedValue() const;
    void stampChangeTimes() noexcept;

    juce::Array<RecordedPoint> recordedPoints;
    juce::CriticalSection pointsLock;

    // Points recorded off the message thread, on their way to `recordedPoints`; the spin lock
    // is only ever tried, so that two recording threads drop a point rather than wait.
    static constexpr int queuedPointCapacity = 1024;
    std::array<RecordedPoint, (size_t) queuedPointCapacity> queuedPoints {};
    juce::AbstractFifo pointQueue { queuedPointCapacity };
    juce::SpinLock queueWriter;

    static std::atomic<juce::uint32> lastParameterChangeTime;

    JUCE_DECLARE_WEAK_REFERENCEABLE (ParameterValueObject)
    JUCE_DECLARE_NON_COPYABLE (ParameterValueObject)
};
