// The stored state of a MidiParam: its value state and its settings in value trees.

#include "params/model/MidiParam.h"

#include "params/model/StateProperty.h"

namespace
{
    const juce::Identifier automatorElement ("Automator");
    const juce::Identifier unitsKey ("units");
    const juce::Identifier beatQuantisationKey ("QIndex");
    const juce::Identifier pitchQuantisationKey ("pitch_QIndex");
    const juce::Identifier valueKey ("value");
    const juce::Identifier invertedKey ("inverted");

    struct StoredRange
    {
        ValueModeKind kind;
        juce::Identifier minKey, maxKey;
    };

    const StoredRange storedRanges[] {
        { ValueModeKind::Unquantised, "UnQ_Prop_CurrentRange_min",   "UnQ_Prop_CurrentRange_max" },
        { ValueModeKind::Beat,        "Beat_Prop_CurrentRange_min",  "Beat_Prop_CurrentRange_max" },
        { ValueModeKind::Pitch,       "Pitch_Prop_CurrentRange_min", "Pitch_Prop_CurrentRange_max" }
    };

    // Quantise kinds beyond this and scale masks beyond twelve semitones are not ours.
    constexpr int largestQuantiseKind = 11;
    constexpr int allSemitonesMask = 4095;

    /** A stored bound: absent gives the full range's bound, present but not a finite number
        keeps the current one.
    */
    float readBound (const juce::ValueTree& element, const juce::Identifier& key, float fullBound, float currentBound)
    {
        if (! element.hasProperty (key))
            return fullBound;

        return (float) StateProperty::readNumber (element, key, currentBound);
    }

    // Gives false on a thread that is not a `juce::Thread`, such as the message thread, so only a
    // load on a worker can be cut short.
    bool loadingThreadShouldStop()
    {
        return juce::Thread::currentThreadShouldExit();
    }
}

// Writes one child named after the identifier, reusing it if present, so repeated saves update the
// same element. Without a value object the ranges, units and quantisation are left out.
void MidiParam::writeValueState (juce::ValueTree parent)
{
    endModulation (true);

    auto element = parent.getOrCreateChildWithName (getIdentifierText(), nullptr);

    if (valueObject != nullptr)
    {
        for (const auto& stored : storedRanges)
        {
            const auto& range = valueObject->getMode (stored.kind).currentRange;
            element.setProperty (stored.minKey, (double) range.start, nullptr);
            element.setProperty (stored.maxKey, (double) range.end, nullptr);
        }

        element.setProperty (unitsKey, valueObject->getUnits(), nullptr);
        element.setProperty (beatQuantisationKey, valueObject->getBeatQuantisation(), nullptr);
        element.setProperty (pitchQuantisationKey, valueObject->getPitchQuantisation(), nullptr);
    }

    const auto playing = isAutomationPlaying();
    // While automation plays, the value object holds the moving output, so the resting base is
    // stored instead: a proportion such as 0.5, where a still parameter stores its unit value,
    // such as 440. `readValueState` tells the two apart by whether automation plays after loading.
    element.setProperty (valueKey, playing ? (double) getAutomator()->getBaseValue() : (double) getUnitValue(), nullptr);

    // An automator element left from an earlier save would be read back and could restart the
    // automation, so it goes once nothing plays.
    if (playing)
        getAutomator()->writeState (element.getOrCreateChildWithName (automatorElement, nullptr));
    else if (auto stale = element.getChildWithName (automatorElement); stale.isValid())
        element.removeChild (stale, nullptr);
}

// Restores in a fixed order: modulation ends, ranges and units come next, then automation, then
// the value, whose meaning and limits depend on the steps before it. A meta parameter only has its
// modulation reset; a missing element gives the default.
void MidiParam::readValueState (juce::ValueTree parent)
{
    endModulation (false);
    modulationDepth = 0.0f;
    sendChangeMessageIfListened();

    if (isMetaParameter())
        return;

    const auto element = parent.getChildWithName (getIdentifierText());
    stateTree = element;

    if (! element.isValid())
    {
        // Automation stops first, so that the default lands in the value and not in its base.
        if (auto* current = getAutomator())
            current->setEnabled (false);

        // With skew 0.5 a default of 0.25 becomes 0.25^0.5 = 0.5, which the mapping's p^(1/skew)
        // turns back into 0.25 of the range.
        auto d = juce::jlimit (0.0f, 1.0f, getDefaultValue());
        const auto skew = getNormalisableRange().skew;

        // The default is a linear proportion; the mapping undoes the skew again.
        if (skew != 1.0f)
            d = std::pow (d, skew);

        setNormalisedValue (d, true, 0.0);
        return;
    }

    setControlsEnabled (true);

    if (loadingThreadShouldStop() || valueObject == nullptr)
        return;

    // With `storeValueWithSettings` the element's ranges, quantisation and units are passed over;
    // just automation and value are restored.
    if (! storeValueWithSettings)
        readRangesQuantisationAndUnits (element);

    // Must precede the value: the automator's stored enabled flag decides whether that number is a
    // base proportion or a unit value.
    if (const auto stored = element.getChildWithName (automatorElement); stored.isValid())
        getOrCreateAutomator().readState (stored);
    else if (auto* current = getAutomator())
        current->setEnabled (false);

    // Without a readable number the present value, or the base the automator has just read, stays.
    if (const auto x = StateProperty::findNumber (element, valueKey))
    {
        // Damaged states must not put far-out values into the audio path: clamp, never quantise.
        if (isAutomationPlaying())
        {
            getAutomator()->setBaseValue (juce::jlimit (0.0f, 1.0f, (float) *x));
        }
        else
        {
            const auto& full = valueObject->getFullRange();
            // `jlimit` needs its lower bound first, so a full range running 10 to 0 is limited as
            // 0 to 10.
            const auto lo = juce::jmin (full.start, full.end);
            const auto hi = juce::jmax (full.start, full.end);
            valueObject->setValue (juce::jlimit (lo, hi, (float) *x));
        }
    }

    notifyHost();
    sendChangeMessageIfListened();
}

void MidiParam::readRangesQuantisationAndUnits (const juce::ValueTree& element)
{
    auto& object = *valueObject;

    for (const auto& stored : storedRanges)
    {
        auto& mode = object.getMode (stored.kind);
        mode.currentRange.start = readBound (element, stored.minKey, mode.fullRange.start, mode.currentRange.start);
        mode.currentRange.end   = readBound (element, stored.maxKey, mode.fullRange.end,   mode.currentRange.end);
    }

    auto& unquantised = object.unquantisedMode;
    // With a full range of 0..100, a stored -20..150 becomes 0..100, while 120..150 becomes the
    // reversed 120..100, which the check at the end replaces.
    unquantised.currentRange.start = juce::jmax (unquantised.currentRange.start, unquantised.fullRange.start);
    unquantised.currentRange.end   = juce::jmin (unquantised.currentRange.end,   unquantised.fullRange.end);

    auto beatKind = StateProperty::readInt (element, beatQuantisationKey, 0);
    auto scaleMask = StateProperty::readInt (element, pitchQuantisationKey, 1);

    // An out-of-range kind or mask falls back to its default instead of the nearest limit: kind 12
    // gives 0, mask 4096 gives 1.
    if (beatKind < 0 || beatKind > largestQuantiseKind)
        beatKind = 0;

    if (scaleMask < 0 || scaleMask > allSemitonesMask)
        scaleMask = 1;

    // Percentages and mix amounts never take a stored beat grid.
    if (object.getUnits() == "%" || getDisplayName().contains ("Mix"))
        beatKind = 0;

    if (object.beatMode.available && beatKind != object.getBeatQuantisation())
        object.setBeatQuantisation (beatKind);

    if (object.pitchMode.available && scaleMask != object.getPitchQuantisation())
        object.setPitchQuantisation (scaleMask);

    // Absent units, or a property that is not text, leave the current units alone.
    if (const auto* units = element.getPropertyPointer (unitsKey); units != nullptr && units->isString())
        setUnits (units->toString());

    // The negated comparison catches equal, reversed and NaN bounds alike, so the Unquantised
    // range never stays empty.
    if (! (unquantised.currentRange.start < unquantised.currentRange.end))
        unquantised.currentRange = unquantised.fullRange;
}

void MidiParam::writeSettings (juce::ValueTree parent)
{
    auto element = parent.getOrCreateChildWithName (getIdentifierText(), nullptr);
    element.setProperty (invertedKey, isInverted(), nullptr);

    // The value state nests under the same identifier, giving parent/id/id, which `readSettings`
    // follows by passing this element as the parent.
    if (storeValueWithSettings)
        writeValueState (element);
}

void MidiParam::readSettings (juce::ValueTree parent)
{
    loadMidiMap (parent);

    // Creates the element when absent, so reading can add to the given tree; the nested value
    // state is then missing too and the default applies.
    auto element = parent.getOrCreateChildWithName (getIdentifierText(), nullptr);
    setInverted (StateProperty::readBool (element, invertedKey, false));

    if (storeValueWithSettings)
        readValueState (element);
}
