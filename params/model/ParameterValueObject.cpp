/*
 * Stores one parameter value in an atomic and tells listeners about changes, at once on the
 * message thread and through an async update from other threads. Changing the quantisation also
 * switches the active mode, whose ranges, units and default then apply, and pulls the value into
 * that mode's current range. Recorded points go straight into a time-sorted list on the message
 * thread; from elsewhere they pass through a fixed queue that the message thread empties before it
 * announces. A thread-local flag travels with an async change, so that listeners can tell whether
 * the host should hear of it.
 */
#include "params/model/ParameterValueObject.h"

#include "params/model/ValueQuantisation.h"
#include "platform/MessageThreadQuery.h"

#include <utility>

namespace
{
    // Set while the thread's changes are kept from the host (`holdHostReportsOnThisThread`).
    thread_local bool hostReportsHeld = false;

    // Values this close to 0 are stored as 0, so that ramps and sums end on an exact zero.
    constexpr float zeroThreshold = 1.0e-8f;

    // Enough for the points of a short recording gesture without growing on the audio thread.
    constexpr int reservedRecordedPoints = 16;

    // A counter more than this far behind the process-wide stamp has wrapped around.
    constexpr juce::uint32 clockWrapTolerance = 1000;

    // The mask pitchQuantisation starts with. Quantising, the defaults and the mode switch all
    // read it as no scale in force.
    constexpr juce::int32 noScale = 1;
}

std::atomic<juce::uint32> ParameterValueObject::lastParameterChangeTime { 0 };

ParameterValueObject::ParameterValueObject()
{
    recordedPoints.ensureStorageAllocated (reservedRecordedPoints);
}

ParameterValueObject::~ParameterValueObject()
{
    // A waiting announcement has to go first, or its callback could reach an object whose members
    // are already being torn down.
    cancelPendingUpdate();
    listeners.clear();
    masterReference.clear();
}

//==============================================================================
bool ParameterValueObject::store (float v) noexcept
{
    if (v == getValue())
        return false;

    // For example, 5e-9 becomes 0, while 2e-8 is kept.
    if (v >= -zeroThreshold && v <= zeroThreshold)
        v = 0.0f;

    value.store (v, std::memory_order_relaxed);
    // Stamps this object alone; the process-wide time moves with recorded points, in
    // stampChangeTimes.
    lastChangeTime.store (juce::Time::getMillisecondCounter(), std::memory_order_relaxed);
    return true;
}

void ParameterValueObject::setValue (float v) noexcept
{
    if (store (v))
        notifyListeners();
}

void ParameterValueObject::setValueAndNotifyLater (float v) noexcept
{
    if (store (v))
        notifyListenersAsync();
}

void ParameterValueObject::notifyListeners() noexcept
{
    if (! isMessageThread())
    {
        // Keeps the lock and the listeners' own code off the calling thread, which may be the
        // audio thread.
        notifyListenersAsync();
        return;
    }

    // The lock is re-entrant, so a listener may add or remove listeners from inside its callback.
    // One added during the walk goes to the end of the list, which the walk has passed, and is
    // first called next time.
    const juce::ScopedLock sl (listenersLock);

    // Walked from the end. After each call it finds the listener just called again, so that a
    // listener removing itself or others during the walk makes no one be skipped or called twice.
    for (auto i = listeners.size() - 1; i >= 0;)
    {
        auto* listener = listeners.getUnchecked (i);
        listener->valueObjectChanged (*this);

        // With A, B and C registered, C is called at index 2. If it removes A, the list is B, C
        // and C is found at 1, so B at 0 follows. If C removes itself instead, it is not found,
        // and the smaller of 2 and the new size 2, less one, leads to B at 1.
        const auto size = listeners.size();
        const auto now = (i < size && listeners.getUnchecked (i) == listener) ? i : listeners.indexOf (listener);
        i = (now >= 0 ? now : juce::jmin (i, size)) - 1;
    }
}

void ParameterValueObject::notifyListenersAsync() noexcept
{
    // The latest change decides: a value the host already knows (a restored state) supersedes
    // an earlier change still waiting to be announced, which the host must not hear after it.
    pendingChangeForHost.store (! areHostReportsHeldOnThisThread());
    // Comes after the flag is stored, so that the callback this triggers finds the flag of this
    // change.
    triggerAsyncUpdate();
}

void ParameterValueObject::handleAsyncUpdate()
{
    // Done before the listeners are called, so that those reading the recorded points find the
    // queued ones included.
    takeQueuedPoints();

    // Changes made only while their thread held the host's reports stay held when announced.
    const auto previous = holdHostReportsOnThisThread (! pendingChangeForHost.exchange (false) || areHostReportsHeldOnThisThread());
    notifyListeners();
    // Without this the message thread would stay held, and its own later changes would be kept
    // from the host too.
    holdHostReportsOnThisThread (previous);
}

bool ParameterValueObject::areHostReportsHeldOnThisThread() noexcept
{
    return hostReportsHeld;
}

bool ParameterValueObject::holdHostReportsOnThisThread (bool shouldHold) noexcept
{
    // Handing back the old setting lets holds nest: an inner one restores what the outer one had
    // set.
    return std::exchange (hostReportsHeld, shouldHold);
}

void ParameterValueObject::addListener (Listener* listener)
{
    const juce::ScopedLock sl (listenersLock);

    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void ParameterValueObject::removeListener (Listener* listener)
{
    const juce::ScopedLock sl (listenersLock);
    listeners.removeFirstMatchingValue (listener);
}

//==============================================================================
void ParameterValueObject::setUnits (const juce::String& newUnits)
{
    if (units.get() == newUnits)
        return;

    units.set (newUnits);

    // Only a unit chosen in the Unquantised mode is that mode's own; "meas" and "semis" belong
    // to the other modes and must not come back after a switch to Unquantised.
    if (getActiveModeKind() == ValueModeKind::Unquantised)
        unquantisedMode.unitLabel.set (newUnits);
}

ValueModeKind ParameterValueObject::getActiveModeKind() const noexcept
{
    switch (activeMode.load (std::memory_order_relaxed))
    {
        case (juce::int32) ValueModeKind::Beat:   return ValueModeKind::Beat;
        case (juce::int32) ValueModeKind::Pitch:  return ValueModeKind::Pitch;
        default:                                  return ValueModeKind::Unquantised;
    }
}

ValueMode& ParameterValueObject::getMode (ValueModeKind kind) noexcept
{
    switch (kind)
    {
        case ValueModeKind::Beat:   return beatMode;
        case ValueModeKind::Pitch:  return pitchMode;
        case ValueModeKind::Unquantised:
        default:                    return unquantisedMode;
    }
}

void ParameterValueObject::clampIntoCurrentRange() noexcept
{
    const auto& range = getCurrentRange();
    // An end below the start counts as the start, so a range from 5 to 2 turns both 3 and 7 into
    // 5.
    const auto hi = juce::jmax (range.start, range.end);
    const auto v = getValue();

    // Going through setValue means listeners hear of a mode switch here only if the value had to
    // move.
    setValue (v < range.start ? range.start : (v > hi ? hi : v));
}

void ParameterValueObject::setPitchQuantisation (juce::int32 scaleMask)
{
    pitchQuantisation = scaleMask;

    if (scaleMask == noScale)
    {
        activeMode = (juce::int32) ValueModeKind::Unquantised;
        units.set (unquantisedMode.unitLabel.get());
    }
    else
    {
        pitchMode.available = true;
        activeMode = (juce::int32) ValueModeKind::Pitch;
        pitchMode.unitLabel.set ("semis");
        units.set ("semis");
        // The beat grid is asked first when quantising and choosing defaults, so one left in place
        // would hide the new scale.
        beatQuantisation = 0;
    }

    clampIntoCurrentRange();
}

void ParameterValueObject::setBeatQuantisation (juce::int32 kind)
{
    // "All ints" is not a grid but the whole-number rule.
    if (kind == 6 || kind == 9)
    {
        // Grid, mode, units and value stay as they are, so 6 and 9 never reach quantiseValue from
        // here. A later kind does not clear the flag; setWholeNumbers does.
        wholeNumbers = true;
        return;
    }

    beatQuantisation = kind;

    if (kind != 0)
    {
        activeMode = (juce::int32) ValueModeKind::Beat;
        beatMode.available = true;
        // A scale left here would come back into force once the beat grid is set to 0, although
        // the mode would then be Unquantised.
        pitchQuantisation = noScale;
        beatMode.unitLabel.set ("meas");
        units.set ("meas");
    }
    else
    {
        activeMode = (juce::int32) ValueModeKind::Unquantised;
        units.set (unquantisedMode.unitLabel.get());
    }

    clampIntoCurrentRange();
}

double ParameterValueObject::quantise (double v) const noexcept
{
    if (const auto kind = getBeatQuantisation(); kind != 0)
        return quantiseValue (v, kind);

    if (const auto mask = getPitchQuantisation(); mask != noScale)
        return snapToScale (pitchMode.rootKey, mask, v);

    return v;
}

//==============================================================================
void ParameterValueObject::setModeRange (ValueModeKind kind, const juce::NormalisableRange<float>& range, bool keySelectable)
{
    switch (kind)
    {
        case ValueModeKind::Pitch:
            pitchMode.available = true;
            pitchMode.unitLabel.set ("semis");
            pitchMode.fullRange = range;
            pitchMode.currentRange = range;
            // Resets a key set earlier, so setRootKey has to follow this call. Neither the active
            // mode nor the value changes here.
            pitchMode.rootKey = 0;
            pitchMode.keySelectable = keySelectable;
            break;

        case ValueModeKind::Beat:
            beatMode.available = true;
            beatMode.unitLabel.set ("meas");
            beatMode.fullRange = range;
            beatMode.currentRange = range;
            break;

        case ValueModeKind::Unquantised:
            unquantisedMode.fullRange = range;
            unquantisedMode.currentRange = range;
            break;

        default:
            break;
    }
}

void ParameterValueObject::setFullRange (float start, float end) noexcept
{
    // Moves the ends alone; the skew and interval of both ranges survive, and the value is not
    // clamped.
    auto& mode = getActiveMode();
    mode.fullRange.start = start;
    mode.fullRange.end = end;
    mode.currentRange.start = start;
    mode.currentRange.end = end;
}

void ParameterValueObject::setCurrentRange (float start, float end) noexcept
{
    auto& range = getCurrentRange();
    range.start = start;
    range.end = end;
}

void ParameterValueObject::resetCurrentRange()
{
    auto& mode = getActiveMode();
    mode.currentRange = mode.fullRange;
}

void ParameterValueObject::setSkew (double skew) noexcept
{
    // The current range keeps its own skew until resetCurrentRange copies the full range over it.
    getFullRange().skew = (float) skew;
}

void ParameterValueObject::setDefaultValue (float x, bool isProportion) noexcept
{
    if (! isProportion)
    {
        const auto& full = getFullRange();
        const auto span = full.end - full.start;
        // In a full range from 20 to 220, 70 gives 50 / 200 = 0.25. An empty range gives 0 instead
        // of dividing by zero. The result is not limited, so 320 would give 1.5.
        x = span != 0.0f ? (x - full.start) / span : 0.0f;
    }

    if (getBeatQuantisation() != 0)
        beatMode.defaultProportion = x;
    else if (getPitchQuantisation() == noScale)
        unquantisedMode.defaultProportion = x;
    else
        pitchMode.defaultProportion = x;
}

float ParameterValueObject::getDefaultValue() const noexcept
{
    if (getBeatQuantisation() != 0)
        return beatMode.defaultProportion;

    if (getPitchQuantisation() == noScale)
        return unquantisedMode.defaultProportion;

    return pitchMode.defaultProportion;
}

void ParameterValueObject::takeIcon (ParameterIcon& target, std::unique_ptr<juce::DrawablePath> drawable)
{
    // A null drawable leaves the icon set before in place.
    if (drawable == nullptr)
        return;

    target.path = drawable->getPath();
    target.fill = drawable->getFill();
    target.strokeFill = drawable->getStrokeFill();
}

void ParameterValueObject::setIcon (std::unique_ptr<juce::DrawablePath> drawable)
{
    takeIcon (icon, std::move (drawable));
}

void ParameterValueObject::setSecondIcon (std::unique_ptr<juce::DrawablePath> drawable)
{
    takeIcon (secondIcon, std::move (drawable));
}

//==============================================================================
void ParameterValueObject::addAutomationPoint (float pointValue, double time) noexcept
{
    if (isMessageThread())
    {
        // Points queued earlier are entered first, so that they take part in the duplicate check
        // and in finding the latest point.
        takeQueuedPoints();

        // The latest point in time decides, not the newest call: with 0.8 recorded at 3.0, adding
        // 0.5 at 2.0 leaves the value at 0.8. A refused duplicate leaves the value alone, but the
        // change times are still stamped below.
        if (insertPoint (pointValue, time))
            setValue (getLatestRecordedValue());
    }
    else
    {
        queuePoint (pointValue, time);
    }

    stampChangeTimes();
}

bool ParameterValueObject::insertPoint (float pointValue, double time)
{
    const juce::ScopedLock sl (pointsLock);

    for (const auto& point : recordedPoints)
        if (point.time == time)
            return false;

    recordedPoints.add ({ pointValue, time });
    std::stable_sort (recordedPoints.begin(), recordedPoints.end(),
                      [] (const RecordedPoint& a, const RecordedPoint& b) { return a.time < b.time; });
    return true;
}

float ParameterValueObject::getLatestRecordedValue() const
{
    const juce::ScopedLock sl (pointsLock);
    return recordedPoints.getLast().value;
}

void ParameterValueObject::queuePoint (float pointValue, double time) noexcept
{
    {
        const juce::SpinLock::ScopedTryLockType writer (queueWriter);

        if (writer.isLocked())
        {
            // The scope publishes the slot when it ends, after the point has been written, so the
            // reader cannot see a half-filled one. A full queue yields a block size of 0.
            const auto scope = pointQueue.write (1);

            if (scope.blockSize1 > 0)
                queuedPoints[(size_t) scope.startIndex1] = { pointValue, time };
        }
    }

    // Points come in time order from one recording thread: the newest is the latest.
    setValue (pointValue);
    // Needed even though setValue may already have asked: a point equal to the current value
    // changes nothing there, and would otherwise sit in the queue unannounced.
    notifyListenersAsync();
}

void ParameterValueObject::takeQueuedPoints()
{
    // The recording thread has stored each point's value already and has since gone on.
    for (auto ready = pointQueue.getNumReady(); ready > 0; --ready)
    {
        RecordedPoint point;

        {
            // The inner block ends the read, and so frees the slot for the writer, before
            // insertPoint takes its lock.
            const auto scope = pointQueue.read (1);
            point = queuedPoints[(size_t) scope.startIndex1];
        }

        insertPoint (point.value, point.time);
    }
}

void ParameterValueObject::stampChangeTimes() noexcept
{
    const auto now = juce::Time::getMillisecondCounter();
    const auto last = lastParameterChangeTime.load (std::memory_order_relaxed);

    // With a stamp of 5000, a thread arriving with 4990 was merely overtaken, and 5000 stays. With
    // a stamp of 4294967290, a reading of 10 is far more than 1000 behind, so the counter has
    // wrapped and 10 is stored.
    if (! (now < last && last - now <= clockWrapTolerance))
        lastParameterChangeTime.store (now, std::memory_order_relaxed);

    lastChangeTime.store (now, std::memory_order_relaxed);
}

juce::Array<RecordedPoint> ParameterValueObject::getRecordedPoints() const
{
    const juce::ScopedLock sl (pointsLock);
    return recordedPoints;
}

juce::uint32 ParameterValueObject::getLastParameterChangeTime() noexcept
{
    return lastParameterChangeTime.load (std::memory_order_relaxed);
}
