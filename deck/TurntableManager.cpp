/*
 * Owns the decks and the crossfade controls and passes each audio block to them. `makeDecks` has
 * to run first, as `processInputs` does nothing without decks. Within a block, `processInputs`
 * belongs before `process`: it fills the first deck's adaptors, whose output the speed update
 * reads, and `process` replaces the incoming MIDI with the controls' replies. The two focuses
 * point into hosts that the decks own, which dictates the order of destruction.
 */
#include "deck/TurntableManager.h"

#include "deck/input/TurntableMidiAdaptor.h"
#include "deck/input/VinylAdaptor.h"

// Names the settings child for both saving and loading; under another name, settings saved earlier
// would not be found.
const juce::Identifier TurntableManager::settingsType ("qlManager");

namespace
{
    constexpr float crossfadeCentre = 0.5f;
    constexpr int momentaryMidiMode = 2;

    // Light goldenrod: the cross points' buttons stand apart from the decks' transport.
    const juce::Colour crossPointColour (0xfffafad2);

    // Room for a busy block's MIDI, so the copy never grows on the audio thread.
    constexpr size_t reservedMidiBytes = 8192;

    // The range is set before the values because the constructor gives each parameter 0 to 1,
    // while the curve, for one, starts at 4.5 in a range of 1 to 6.
    void setUp (MidiParam& parameter, float start, float end, float value)
    {
        parameter.setRange (start, end);
        parameter.setDefaultValue (value);
        parameter.setUnitValue (value);
        parameter.setStoreValueWithSettings (true);
    }

    /** A downward chevron, 10 wide and 7 high, drawn as an open stroke. */
    juce::Path crossPointIcon()
    {
        juce::Path path;
        path.startNewSubPath (0.0f, 0.0f);
        path.lineTo (5.0f, 7.0f);
        path.lineTo (10.0f, 0.0f);
        path.setUsingNonZeroWinding (true);
        return path;
    }
}

TurntableManager::TurntableManager()
    : crossfade ("Crossfade", juce::NormalisableRange<float> (0.0f, 1.0f)),
      crossfadeCurve ("CrossfadeCurve", juce::NormalisableRange<float> (0.0f, 1.0f)),
      crossfadeOffset ("CrossfadeOffset", juce::NormalisableRange<float> (0.0f, 1.0f))
{
    setUp (crossfade, 0.0f, 1.0f, crossfadeCentre);
    setUp (crossfadeCurve, 1.0f, 6.0f, 4.5f);
    setUp (crossfadeOffset, 0.0f, 4.0f, 0.6f);

    for (int i = 0; i < numCrossPoints; ++i)
        setUpCrossPoint (*crossPoints.add (std::make_unique<MidiParam> ("crossPoint" + juce::String (i),
                                                                        juce::NormalisableRange<float> (0.0f, 1.0f))));

    midiCopy.ensureSize (reservedMidiBytes);
}

TurntableManager::~TurntableManager()
{
    // The focus may outlive the decks in the views that hold it; it lets go of their hosts first.
    for (auto* focus : { focusedItem.get(), focusedTurntable.get() })
    {
        // `pointAt` returns early on a locked focus, which would then keep its pointer to a host
        // about to be deleted.
        focus->setLocked (false);
        focus->pointAt (nullptr);
    }

    // Comes after the loop, since `pointAt` still calls into the host it leaves.
    decks.clear();
}

void TurntableManager::setUpCrossPoint (MidiParam& point)
{
    point.setUnitValue (0.0f);
    point.setMidiMode (momentaryMidiMode);

    auto* value = point.getValueObject();
    value->setColour (crossPointColour);
    value->icon.path = crossPointIcon();
}

void TurntableManager::makeDecks()
{
    while (decks.size() < numDecks)
    {
        auto* deck = decks.add (std::make_unique<Turntable> (this));
        // The new deck is already counted here, so the names start at 1 while deck indices start
        // at 0.
        deck->getEffectsHost().setHostName ("Turntable " + juce::String (decks.size()));
    }

    // `focusedTurntable` is left at no host; it first moves when `setFocus` is called.
    focusedItem->pointAt (&decks.getFirst()->getEffectsHost());
}

int TurntableManager::indexOfDeck (const Turntable& deck) const
{
    for (int i = 0; i < decks.size(); ++i)
        if (decks.getUnchecked (i) == &deck)
            return i;

    return -1;
}

void TurntableManager::setFocus (Turntable& deck)
{
    // The two focuses move separately: with `focusedItem` locked, the views following it stay put
    // while `focusedTurntable` still goes to the deck.
    focusedTurntable->pointAt (&deck.getEffectsHost());
    focusedItem->pointAt (&deck.getEffectsHost());
}

//==============================================================================
void TurntableManager::processInputs (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, bool offline) noexcept
{
    if (decks.isEmpty())
        return;

    auto& deck = *decks.getFirst();
    const auto numSamples = buffer.getNumSamples();
    deck.getVinylAdaptor().processInput (buffer, midi, offline);
    deck.getMidiAdaptor().processMidi (midi, numSamples);

    // The deck's own stereo buffer follows the block; its storage only grows, so a block no
    // longer than any before it allocates nothing.
    auto& work = deck.getNode().workBuffer;

    if (work.getNumChannels() != 2 || work.getNumSamples() != numSamples)
        work.setSize (2, numSamples, true, true, true);

    work.clear();
}

void TurntableManager::process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) noexcept
{
    // The parameters read the block's events from the copy and write replies into the emptied
    // `midi`, so no reply is read back as input.
    midiCopy.clear();
    midiCopy.data.addArray (midi.data.begin(), midi.data.size());
    midi.clear();

    crossfade.processMidi (midiCopy, midi, {}, -1.0f);

    for (auto* point : crossPoints)
        point->processMidi (midiCopy, midi, {}, -1.0f);

    for (auto* deck : decks)
        deck->updateSpeed (buffer.getNumSamples());
}

//==============================================================================
void TurntableManager::saveSettings (juce::ValueTree settings)
{
    // A ValueTree refers to shared data, so although `settings` is passed by value, the child and
    // what is written to it land in the caller's tree.
    auto child = settings.getOrCreateChildWithName (settingsType, nullptr);

    crossfadeCurve.writeSettings (child);
    crossfadeOffset.writeSettings (child);
    crossfade.writeSettings (child);

    for (auto* deck : decks)
        deck->saveSettings (child);
}

void TurntableManager::loadSettings (juce::ValueTree settings)
{
    auto child = settings.getOrCreateChildWithName (settingsType, nullptr);

    crossfade.readSettings (child);

    for (auto* point : crossPoints)
        point->loadMidiMap (child);

    for (auto* deck : decks)
        deck->loadSettings (child);

    crossfadeCurve.readSettings (child);
    crossfadeOffset.readSettings (child);

    // Overrides the position just read: a stored 0.8 becomes 0.5 again. The host takes a
    // normalised value, hence the conversion, and it is not notified when the fader is already in
    // the middle.
    if (crossfade.getUnitValue() != crossfadeCentre)
        crossfade.setValueNotifyingHost (crossfade.getNormalisableRange().convertTo0to1 (crossfadeCentre));
}
