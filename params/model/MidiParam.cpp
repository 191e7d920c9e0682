/*
 * Joins a JUCE parameter to a ParameterValueObject, which holds the value in units with its ranges
 * and may be shared by several parameters. A set arrives as a proportion, is limited and
 * quantised, and lands in one of three places: the automator's base while automation plays, the
 * held proportion while a modulation runs, or else the value object. getValue reads the same three
 * places in the same order. Changes of the value object come back through valueObjectChanged,
 * which informs the host and the change listeners. Host reports and gestures go out at once or
 * through the message thread, depending on one global switch.
 */
#include "params/model/MidiParam.h"
#include "platform/MessageThreadQuery.h"

#include <optional>

namespace
{
    // One switch for all parameters in the process, atomic because it is read on whichever thread
    // reports a change.
    std::atomic<bool> notifyHostAtOnce { true };

    // A modulation already applied glides to its new depth over this time.
    constexpr double modulationRampSeconds = 0.05;

    // Amounts below this are noise from the modulating source and count as none.
    constexpr float smallestModulation = 0.0001f;

    // With deferred notification the host's gesture ends once the value has rested this long.
    constexpr juce::uint32 gestureRestMilliseconds = 100;
    constexpr int gestureTimerIntervalMilliseconds = 10;

    // Display names taken over from another parameter are cut to what a small control shows.
    constexpr int linkedNameLength = 10;

    // A whole number sent through a skewed range and back in floats lands this close to itself,
    // on either side; cutting 3.9999998 to 3 would lose the value that was set.
    constexpr float wholeNumberTolerance = 1.0e-3f;

    /** Whole-number values are cut toward zero, except where only float error parts them from
        a whole number.
    */
    float toWholeNumber (float value) noexcept
    {
        // 3.9995 is within the tolerance and gives 4, while 3.7 gives 3 and -3.7 gives -3.
        const auto nearest = std::round (value);
        return std::abs (value - nearest) < wholeNumberTolerance ? nearest : std::trunc (value);
    }

    // An empty name still needs a usable ID, so all parameters built without one get the same text
    // here.
    juce::ParameterID frameworkIdFor (const juce::String& text)
    {
        return { text.isNotEmpty() ? text : juce::String ("invalid"), MidiParam::parameterVersionHint };
    }

    // getNormalisableRange returns a reference, so the range it falls back on without a value
    // object must outlive the call.
    const juce::NormalisableRange<float>& unitRange()
    {
        static const juce::NormalisableRange<float> range;
        return range;
    }

    // Marks an identifier nobody has chosen yet; setName replaces the identifier only while it
    // equals this.
    const juce::Identifier& unnamedIdentifier()
    {
        static const juce::Identifier none ("none");
        return none;
    }

    // Range conversions can divide by zero, as with a range of no width, and the resulting NaN
    // must not be stored as a value.
    float finiteOrZero (float x) noexcept
    {
        return std::isfinite (x) ? x : 0.0f;
    }
}

//==============================================================================
MidiParam::MidiParam (const FrameworkIdentity& identity)
    : RangedAudioParameter (identity.id, identity.name)
{
}

MidiParam::MidiParam (const juce::String& parameterName, const juce::NormalisableRange<float>& range)
    : MidiParam (FrameworkIdentity { frameworkIdFor (parameterName), parameterName })
{
    // The range is set before the object is attached, so this parameter is not yet listening while
    // its own setup changes it.
    auto* fresh = new ParameterValueObject();
    fresh->setModeRange (ValueModeKind::Unquantised, range, false);
    setValueObject (fresh);
    setIdentifier (parameterName);
}

MidiParam::MidiParam (const juce::String& parameterName, MidiParam& source)
    : MidiParam (FrameworkIdentity { frameworkIdFor (parameterName.isNotEmpty() ? parameterName : source.getIdentifierText()),
                                     parameterName.isNotEmpty() ? parameterName : source.getName (std::numeric_limits<int>::max()) })
{
    // The identifier comes first: copySettingsFrom calls setName, which would otherwise fill an
    // unset identifier from the source's shortened name. The value object is then shared with the
    // source, so a later change through either parameter shows in both.
    setIdentifier (parameterName.isNotEmpty() ? parameterName : source.getIdentifierText());
    storeValueWithSettings = source.storeValueWithSettings;
    copySettingsFrom (&source, true);
}

MidiParam::MidiParam (MidiParam& source)
    : MidiParam ({}, source)
{
}

MidiParam::~MidiParam()
{
    // Everything that could call back into this object is cut off while its members still exist:
    // the timer, the value object's listeners, and, by clearing masterReference, the lambdas
    // posted with callAsync, which then find null.
    withdrawHandOver();
    stopTimer();
    setValueObject (nullptr);
    masterReference.clear();
    automator = nullptr;
}

//==============================================================================
void MidiParam::setNormalisedValue (float proportion, bool notify, double time) noexcept
{
    // Stamped even if the value is refused below. timerCallback measures from here how long the
    // value has rested.
    lastChangeTime.store (juce::Time::getMillisecondCounter(), std::memory_order_relaxed);

    if (valueObject == nullptr || ! std::isfinite (proportion))
        return;

    // From here on the proportion is uninverted, the form in which all three destinations keep it;
    // getValue mirrors it back for the host.
    if (isInverted())
        proportion = 1.0f - proportion;

    auto& object = *valueObject;
    const auto& full = object.getFullRange();
    const auto& current = object.getCurrentRange();

    // The full range gives the proportion its meaning, the current range then limits the result,
    // and the last snap catches a quantised value that left the full range. With a linear full
    // range of 0 to 100, a current range of 20 to 50 and no quantising, 0.8 becomes 80, then 50,
    // and q is 0.5.
    auto v = full.snapToLegalValue (full.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, proportion)));
    v = current.snapToLegalValue (v);
    v = full.snapToLegalValue ((float) object.quantise (v));

    if (object.isWholeNumbers())
        v = toWholeNumber (v);

    const auto q = finiteOrZero (full.convertTo0to1 (full.snapToLegalValue (v)));
    const auto playing = isAutomationPlaying();

    // While automation plays, setValueFromAutomation writes the value object, so a set from
    // elsewhere moves only the base that getValue reports.
    if (playing)
    {
        getAutomator()->setBaseValue (q);
    }
    else if (isHeld())
    {
        // Only the base moves; updateModulation adds the offset to it and writes the sum in the
        // next block it handles.
        heldProportion.store (q);
    }
    else
    {
        auto u = finiteOrZero (full.snapToLegalValue (full.convertFrom0to1 (q)));

        // The way through q and back can leave a whole number slightly off again, so it is
        // corrected a second time.
        if (object.isWholeNumbers())
            u = toWholeNumber (u);

        object.setValue (u);

        if (object.recording.load())
            object.addAutomationPoint (u, time);
    }

    if (notify)
    {
        // While a modulation holds the value, the value object was not touched above and announces
        // nothing, so this call is what tells the host of the new base.
        if (! playing)
            notifyHost();

        sendChangeMessageIfListened();
    }
}

void MidiParam::setUnitValue (float unitValue)
{
    if (valueObject == nullptr || ! std::isfinite (unitValue) || unitValue == valueObject->getValue())
        return;

    // setNormalisedValue will mirror the proportion again, and the two inversions cancel. On an
    // inverted linear range of 0 to 10, the value 3 is 0.3, is passed as 0.7 and ends as 0.3.
    const auto& full = valueObject->getFullRange();
    const auto proportion = full.convertTo0to1 (full.snapToLegalValue (unitValue));

    // A value in units is the value itself: the mapping's inversion must not mirror it.
    setNormalisedValue (isInverted() ? 1.0f - proportion : proportion, true, 0.0);
}

// Measured against the full range, not the current one, and without inversion. During a modulation
// it follows the moving value, unlike getValue, which then reports the base.
float MidiParam::getProportion() const noexcept
{
    if (valueObject == nullptr)
        return 0.0f;

    const auto& full = valueObject->getFullRange();
    return finiteOrZero (full.convertTo0to1 (full.snapToLegalValue (valueObject->getValue())));
}

float MidiParam::getUnitValue() const noexcept
{
    return valueObject != nullptr ? valueObject->getValue() : 0.0f;
}

void MidiParam::setValueObject (ParameterValueObject* newValueObject)
{
    if (newValueObject == valueObject.get())
        return;

    // The listeners must come off before the assignment, as that may release the last reference to
    // the old object. Null is accepted, which is how the destructor detaches.
    if (valueObject != nullptr)
    {
        valueObject->gestureValue.removeListener (this);
        valueObject->enabledValue.removeListener (this);
        valueObject->removeListener (this);
    }

    valueObject = newValueObject;

    if (valueObject != nullptr)
    {
        valueObject->gestureValue.addListener (this);
        valueObject->enabledValue.addListener (this);
        valueObject->addListener (this);
    }

    sendChangeMessageIfListened();
}

// Shares the source's value object instead of copying its value. Without a source the parameter
// gets a fresh object and the name "none", whatever takeName says.
void MidiParam::copySettingsFrom (MidiParam* source, bool takeName)
{
    if (source != nullptr)
    {
        displayFormat = source->displayFormat;

        if (takeName)
            setName (source->getName (linkedNameLength));

        setValueObject (source->getValueObject());
    }
    else
    {
        setValueObject (new ParameterValueObject());
        setName ("none");
    }

    sendChangeMessageIfListened();
}

//==============================================================================
void MidiParam::setRange (float start, float end)
{
    if (valueObject == nullptr || ! std::isfinite (start) || ! std::isfinite (end))
        return;

    auto& object = *valueObject;
    const auto& current = object.getCurrentRange();

    if (start == current.start && end == current.end)
        return;

    const auto& full = object.getFullRange();

    // A full range of 0 to 1 counts as not chosen yet and is replaced, even by a narrower one. Any
    // other is replaced only if the new range reaches outside it: with 0 to 100, a range of 20 to
    // 50 leaves it alone, while -10 to 50 makes the full range -10 to 50.
    if ((full.start == 0.0f && full.end == 1.0f) || start < full.start || end > full.end)
        object.setFullRange (start, end);

    applyCurrentRange (start, end);
}

void MidiParam::setCurrentRangeWithinFull (float start, float end)
{
    if (valueObject == nullptr || ! std::isfinite (start) || ! std::isfinite (end))
        return;

    const auto& full = valueObject->getFullRange();

    // jlimit needs its lower bound not above its upper one, so an empty or reversed full range
    // stops here.
    if (full.end <= full.start)
        return;

    start = juce::jlimit (full.start, full.end, start);
    end = juce::jlimit (full.start, full.end, end);
    const auto& current = valueObject->getCurrentRange();

    // A range wholly outside collapses when clamped and is ignored: within 0 to 100, 120 to 150
    // becomes 100 to 100, whereas 50 to 150 is applied as 50 to 100.
    if (end > start && (start != current.start || end != current.end))
        applyCurrentRange (start, end);
}

// Callers must have checked that a value object exists. The value is then pulled to the nearest
// end of the new range: 80 becomes 50 when the range changes to 20 to 50.
void MidiParam::applyCurrentRange (float start, float end)
{
    auto& object = *valueObject;
    object.setCurrentRange (start, end);

    const auto v = object.getValue();
    object.setValue (v < start ? start : (v > end ? end : v));

    sendChangeMessageIfListened();
}

void MidiParam::setFullRange (float start, float end)
{
    if (valueObject != nullptr && std::isfinite (start) && std::isfinite (end))
        valueObject->setFullRange (start, end);
}

void MidiParam::setModeRange (ValueModeKind kind, const juce::NormalisableRange<float>& range, bool keySelectable)
{
    if (valueObject != nullptr)
        valueObject->setModeRange (kind, range, keySelectable);
}

void MidiParam::setUnits (const juce::String& newUnits)
{
    if (valueObject == nullptr || newUnits == valueObject->getUnits())
        return;

    // Measures make sense only with a beat mode, so the request is ignored and the old units stay.
    if (newUnits == "meas" && ! valueObject->beatMode.available)
        return;

    valueObject->setUnits (newUnits);
}

juce::String MidiParam::getUnits() const
{
    return valueObject != nullptr ? valueObject->getUnits() : juce::String();
}

void MidiParam::setSkewForCentre (float centre)
{
    if (valueObject == nullptr)
        return;

    auto& full = valueObject->getFullRange();
    // A range of no width gives infinity or NaN here. The negated test below refuses both, since a
    // comparison with NaN is false.
    const auto position = (centre - full.start) / (full.end - full.start);

    // Only a centre strictly inside the range gives a usable skew.
    if (! (position > 0.0f && position < 1.0f))
        return;

    // Solves position ^ skew = 0.5, so that the centre sits halfway along a control. On 0 to 100
    // with centre 25 the position is 0.25 and the skew 0.5. The range is edited in place, so each
    // parameter sharing the value object gets the new skew.
    full.symmetricSkew = false;
    full.skew = std::log (0.5f) / std::log (position);
}

void MidiParam::setDefaultValue (float x, bool isProportion)
{
    if (valueObject != nullptr && std::isfinite (x))
        valueObject->setDefaultValue (x, isProportion);
}

void MidiParam::setBeatQuantisation (int kind)
{
    if (valueObject != nullptr)
        valueObject->setBeatQuantisation (kind);
}

void MidiParam::setPitchQuantisation (int scaleMask)
{
    if (valueObject != nullptr)
        valueObject->setPitchQuantisation (scaleMask);
}

void MidiParam::setRootKey (int key)
{
    if (valueObject != nullptr)
        valueObject->setRootKey (key);
}

void MidiParam::setName (const juce::String& newName)
{
    displayName.set (newName);

    const auto filtered = filterIdentifier (newName);

    // Only the first usable name becomes the identifier; later renames change the display name
    // alone, so whatever refers to the identifier keeps working.
    if (filtered.isNotEmpty() && identifier == unnamedIdentifier())
        identifier = filtered;
}

void MidiParam::setIdentifier (const juce::String& text)
{
    const auto filtered = filterIdentifier (text);

    if (filtered.isEmpty())
        return;

    // Assigned before setName is called, so that the check there finds an identifier already
    // chosen and keeps it.
    identifier = filtered;

    const auto currentName = displayName.get();

    if (currentName.isEmpty() || currentName == "none")
        setName (text);
}

//==============================================================================
ParameterAutomator& MidiParam::getOrCreateAutomator()
{
    // Built on first use. The pointer that isAutomationPlaying looks at is set only after
    // construction has finished.
    if (ownedAutomator == nullptr)
    {
        ownedAutomator = std::make_unique<ParameterAutomator> (this);
        automator = ownedAutomator.get();
    }

    return *ownedAutomator;
}

bool MidiParam::isAutomationPlaying() const noexcept
{
    const auto* current = getAutomator();
    return current != nullptr && current->isActive();
}

// Here the proportion runs linearly over the current range, not over the skewed full range as in
// setNormalisedValue. With a full range of 0 to 100 and a current one of 20 to 50, 0.5 gives 35
// here but 50 there.
void MidiParam::setValueFromAutomation (float proportion) noexcept
{
    if (valueObject == nullptr || ! std::isfinite (proportion))
        return;

    auto& object = *valueObject;
    const auto& current = object.getCurrentRange();
    // The current range may run downwards, but jlimit needs ordered bounds. The limit is applied
    // after quantising, which can step past an end.
    const auto lo = juce::jmin (current.start, current.end);
    const auto hi = juce::jmax (current.start, current.end);

    const auto u = current.start + (current.end - current.start) * juce::jlimit (0.0f, 1.0f, proportion);

    // Compared in units by the value object: an unchanged block notifies nobody.
    object.setValue (juce::jlimit (lo, hi, finiteOrZero ((float) object.quantise (u))));
}

// Bends a linear proportion the way the range's own conversion from a proportion does: with a skew
// of 0.5, 0.5 becomes 0.25.
float MidiParam::applySkew (float proportion) const noexcept
{
    const auto skew = getNormalisableRange().skew;

    if (skew == 1.0f)
        return proportion;

    if (proportion == 0.0f)
        return 0.0f;

    return juce::jlimit (0.0f, 1.0f, std::pow (proportion, 1.0f / skew));
}

//==============================================================================
double MidiParam::getSampleRate() const noexcept
{
    // Without a transport the rate is 0, which makes the ramp in setModulation zero samples long,
    // so the new depth applies at once.
    return transport != nullptr ? transport->getCurrentSampleRate() : 0.0;
}

// Base plus offset may leave 0 to 1 and is clamped here: 0.9 with an offset of 0.3 writes 1. Only
// the value object is written, so the base survives for the next block. The current range and the
// quantising play no part.
void MidiParam::writeHeldValue (float proportion, double time) noexcept
{
    if (valueObject == nullptr)
        return;

    const auto& full = valueObject->getFullRange();
    const auto u = finiteOrZero (full.snapToLegalValue (full.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, proportion))));

    // A modulation moves the value in every block: off the message thread the listeners (the
    // host's among them, whose list the framework locks) hear of it from the message thread,
    // and views read the value they poll. A recording gets the point at the block's time.
    valueObject->setValue (u);

    if (valueObject->recording.load())
        valueObject->addAutomationPoint (u, time);
}

void MidiParam::setModulation (double amount)
{
    auto a = (float) amount;

    // Written as a negated comparison so that NaN counts as no modulation, just like negative and
    // tiny amounts.
    if (! (a >= smallestModulation))
        a = 0.0f;

    float proportion;

    {
        // Guards the ramp and the ending flag against updateModulation. Starting anew also cancels
        // an ending still gliding out, and its held base is kept.
        const juce::SpinLock::ScopedLockType guard (modulationLock);
        modulationEnding = false;

        if (isHeld())
        {
            // At 48000 Hz the glide takes 2400 samples.
            modulationOffset.reset ((int) std::floor (modulationRampSeconds * getSampleRate()));
            modulationOffset.setTargetValue (a * modulationDepth);
        }
        else
        {
            // The resting proportion is kept uninverted, as setNormalisedValue stores it.
            heldProportion.store (isAutomationPlaying() ? getAutomator()->getBaseValue() : getProportion());
            // The first amount applies in full without a glide; only later changes are ramped.
            modulationOffset.setCurrentAndTargetValue (a * modulationDepth);
        }

        proportion = heldProportion.load() + modulationOffset.getCurrentValue();
    }

    // Done after the lock is released, because changing the value object can run listeners, and
    // updateModulation skips its block while the lock is taken.
    writeHeldValue (proportion, modulationClock.load());

    // Off the message thread the value object's own later notification tells the views.
    if (isMessageThread())
        sendChangeMessageIfListened();
}

void MidiParam::endModulation (bool smooth)
{
    if (! isHeld())
        return;

    // The value object gets the base back before the hold is dropped, so getProportion already
    // gives the right value when getValue starts to use it.
    writeHeldValue (heldProportion.load(), modulationClock.load());

    {
        const juce::SpinLock::ScopedLockType guard (modulationLock);
        modulationEnding = true;

        // A smooth end keeps the hold and only aims the offset at 0; updateModulation drops the
        // hold when the ramp arrives. Otherwise the hold ends here.
        if (smooth)
        {
            modulationOffset.setTargetValue (0.0f);
        }
        else
        {
            heldProportion.store (noHeldProportion);
            modulationOffset.setCurrentAndTargetValue (0.0f);
        }
    }

    sendChangeMessageIfListened();
}

void MidiParam::clearModulation()
{
    endModulation (false);
    // With a depth of 0, further setModulation calls produce no offset until a depth is set again.
    modulationDepth = 0.0f;
    sendChangeMessageIfListened();
}

void MidiParam::updateModulation (int numSamples) noexcept
{
    float proportion;
    double blockTime;

    {
        // The message thread holds the ramp only for a moment; this block skips rather than waits.
        const juce::SpinLock::ScopedTryLockType guard (modulationLock);

        if (! guard.isLocked() || ! isHeld())
            return;

        // The clock counts samples, and a block's point is stamped with its start: from 0, blocks
        // of 512 give 0, 512 and 1024. A skipped block does not advance it.
        blockTime = modulationClock.load (std::memory_order_relaxed);
        modulationClock.store (blockTime + numSamples, std::memory_order_relaxed);
        modulationOffset.skip (numSamples);
        proportion = heldProportion.load() + modulationOffset.getCurrentValue();

        // The proportion was taken before the hold is dropped, so the write below still lands on
        // the base once the offset has reached 0.
        if (modulationEnding && ! modulationOffset.isSmoothing())
        {
            heldProportion.store (noHeldProportion);
            modulationEnding = false;
        }
    }

    writeHeldValue (proportion, blockTime);
}

//==============================================================================
void MidiParam::setNotifyHostImmediately (bool shouldNotifyAtOnce) noexcept
{
    notifyHostAtOnce = shouldNotifyAtOnce;
}

bool MidiParam::isNotifyingHostImmediately() noexcept
{
    return notifyHostAtOnce.load();
}

// Remembers the thread's earlier state instead of assuming it was off, so an inner scope that ends
// leaves an outer one in force. It must end on the thread it began on.
MidiParam::ScopedHostReportsHeld::ScopedHostReportsHeld() noexcept
    : previous (ParameterValueObject::holdHostReportsOnThisThread (true))
{
}

MidiParam::ScopedHostReportsHeld::~ScopedHostReportsHeld() noexcept
{
    ParameterValueObject::holdHostReportsOnThisThread (previous);
}

void MidiParam::notifyHost()
{
    // An index of -1 means the parameter has not been added to a processor, so there is no host to
    // tell.
    if (getParameterIndex() == -1 || ParameterValueObject::areHostReportsHeldOnThisThread())
        return;

    if (isNotifyingHostImmediately())
    {
        sendValueToHost();
        return;
    }

    // The parameter may be deleted before the message arrives, hence the weak reference. The value
    // is read on arrival, so several posted reports all carry the latest one.
    juce::MessageManager::callAsync ([weakThis = juce::WeakReference<MidiParam> (this)]
    {
        if (auto* param = weakThis.get())
            param->sendValueToHost();
    });
}

void MidiParam::sendValueToHost()
{
    // getValue leaves out the modulation offset, so the host is told the base and not the moving
    // sum.
    if (getParameterIndex() != -1)
        sendValueChangedMessageToListeners (getValue());
}

void MidiParam::beginGesture()
{
    if (valueObject == nullptr)
        return;

    // Off the message thread a gesture opens and closes within one call (MIDI); the shared
    // flag belongs to the message thread, so only the host hears of it.
    if (! isMessageThread())
    {
        if (isNotifyingHostImmediately() && getParameterIndex() != -1)
            beginChangeGesture();

        return;
    }

    // The flag lives in the shared value object, so a gesture already begun, even through another
    // parameter, is not opened twice.
    if (! (bool) valueObject->gestureValue.getValue())
    {
        if (isNotifyingHostImmediately() && getParameterIndex() != -1)
            beginChangeGesture();

        // With deferred notification this assignment is what informs the host: it reaches
        // valueChanged, which posts the relay.
        valueObject->gestureValue = true;
    }
}

void MidiParam::endGesture()
{
    if (valueObject == nullptr)
        return;

    if (! isMessageThread())
    {
        if (getParameterIndex() == -1)
            return;

        if (isNotifyingHostImmediately())
            endChangeGesture();
        else
            postGestureRelay();

        return;
    }

    if ((bool) valueObject->gestureValue.getValue())
    {
        if (isNotifyingHostImmediately() && getParameterIndex() != -1)
            endChangeGesture();

        valueObject->gestureValue = false;
    }
}

void MidiParam::postGestureRelay()
{
    juce::MessageManager::callAsync ([weakThis = juce::WeakReference<MidiParam> (this)]
    {
        auto* param = weakThis.get();

        if (param == nullptr || param->valueObject == nullptr)
            return;

        // The flag is read when the message runs, not when it was posted. A set flag opens the
        // host's gesture; a cleared one starts the timer that closes it once the value has rested.
        if ((bool) param->valueObject->gestureValue.getValue())
            param->beginChangeGesture();
        else
            param->startTimer (gestureTimerIntervalMilliseconds);
    });
}

void MidiParam::timerCallback()
{
    // Each new change restarts the wait: a value last set at 1000 ms lets the gesture close from
    // 1100 ms on, but another change at 1090 moves that to 1190.
    if (juce::Time::getMillisecondCounter() - getLastChangeTime() >= gestureRestMilliseconds)
    {
        stopTimer();
        endChangeGesture();
    }
}

void MidiParam::setControlsEnabled (bool shouldBeEnabled)
{
    // The flag belongs to the value object, so parameters sharing it are enabled or disabled
    // together.
    if (valueObject != nullptr)
        valueObject->enabledValue = shouldBeEnabled;

    sendChangeMessageIfListened();
}

//==============================================================================
float MidiParam::getValue() const
{
    float p;

    if (isAutomationPlaying())
        p = getAutomator()->getBaseValue();
    else if (isHeld())
        p = heldProportion.load();
    else
        p = getProportion();

    // Undoes the mirroring of setNormalisedValue, so the host reads back what it set: 0.25 on an
    // inverted parameter is kept as 0.75 and returned as 0.25.
    return isInverted() ? 1.0f - p : p;
}

void MidiParam::setValue (float newValue)
{
    // Compared with what the host was told, so a host repeating that value changes nothing and
    // does not prolong a gesture's rest.
    if (! std::isfinite (newValue) || newValue == getValue())
        return;

    // Off the message thread the value object's change is announced later, from there: by then
    // the host may have moved on (restored a state), so its own change is not echoed back to it
    // as an edit. On the message thread it hears it back at once, as ever.
    std::optional<ScopedHostReportsHeld> held;

    if (! isMessageThread())
        held.emplace();

    setNormalisedValue (newValue, false, 0.0);
}

float MidiParam::getDefaultValue() const
{
    return valueObject != nullptr ? valueObject->getDefaultValue() : 0.0f;
}

juce::String MidiParam::getName (int maximumStringLength) const
{
    const auto currentName = getDisplayName();
    // An unnamed parameter shows "none", and a negative length counts as 0.
    return (currentName.isEmpty() ? juce::String ("none") : currentName).substring (0, juce::jmax (0, maximumStringLength));
}

juce::String MidiParam::getLabel() const
{
    return getUnits();
}

// A switch is recognised by its range and kind together: a continuous 0 to 1 range does not
// qualify.
bool MidiParam::isBoolean() const
{
    const auto& full = getNormalisableRange();
    return full.start == 0.0f && full.end == 1.0f && valueObject != nullptr && valueObject->isWholeNumbers();
}

juce::String MidiParam::getText (float normalisedValue, int maximumStringLength) const
{
    const auto& full = getNormalisableRange();
    const auto v = full.snapToLegalValue (full.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, finiteOrZero (normalisedValue))));
    return juce::String (v).substring (0, juce::jmax (0, maximumStringLength));
}

float MidiParam::getValueForText (const juce::String& text) const
{
    const auto trimmed = text.trim();

    // Text without a digit would be read as 0, so "off" or an empty string keeps the current value
    // instead.
    if (! trimmed.containsAnyOf ("0123456789"))
        return getValue();

    const auto number = trimmed.getFloatValue();

    if (! std::isfinite (number))
        return getValue();

    const auto& full = getNormalisableRange();
    return juce::jlimit (0.0f, 1.0f, finiteOrZero (full.convertTo0to1 (full.snapToLegalValue (number))));
}

juce::String MidiParam::getCurrentValueAsText() const
{
    return juce::String (getUnitValue(), 2);
}

const juce::NormalisableRange<float>& MidiParam::getNormalisableRange() const
{
    return valueObject != nullptr ? valueObject->getFullRange() : unitRange();
}

//==============================================================================
void MidiParam::handleMidiValue (float value, double time)
{
    // Held mode: a release does nothing while another mapped control still holds the value.
    if (getMidiMode() == 2 && value == 0.0f && isAnyEntryHeld())
        return;

    // In this mode each press flips the value and the release, which arrives as 0, is ignored. The
    // test uses the value in units, and the result is passed on as a proportion: pressing twice on
    // a 0 to 1 range gives 1, then 0.
    if (getMidiMode() == 1)
    {
        if (value == 0.0f)
            return;

        value = getUnitValue() < 0.5f ? 1.0f : 0.0f;
    }

    // The gesture brackets the single set, so the host takes a MIDI change as a complete edit.
    beginGesture();
    setNormalisedValue (value, true, time);
    endGesture();
}

int MidiParam::getMidiValue() const
{
    // The cast cuts toward zero, so 0.5 gives 63. As it uses getProportion, the result includes a
    // running modulation.
    return juce::jlimit (0, 127, (int) (getProportion() * 127.0f));
}

void MidiParam::valueObjectChanged (ParameterValueObject& changed)
{
    // Reports from an object this parameter no longer uses are dropped.
    if (&changed != valueObject.get())
        return;

    notifyHost();
    sendChangeMessageIfListened();
}

void MidiParam::valueChanged (juce::Value& changedValue)
{
    if (valueObject == nullptr)
        return;

    // Both flags share this callback and are told apart by their source.
    if (changedValue.refersToSameSourceAs (valueObject->gestureValue))
    {
        // With immediate notification beginGesture and endGesture have already told the host
        // themselves, so a relay here would report the gesture twice.
        if (getParameterIndex() != -1 && ! isNotifyingHostImmediately())
            postGestureRelay();
    }
    else if (changedValue.refersToSameSourceAs (valueObject->enabledValue))
    {
        sendChangeMessageIfListened();
    }
}
