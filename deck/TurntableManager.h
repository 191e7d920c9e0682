#pragma once

#include "deck/Turntable.h"
#include "deck/TurntableFocus.h"
#include "deck/TurntableOwner.h"

/** The processor's two decks, with the crossfade controls that belong to neither and the focus
    that tells the views which deck is in front.

    `process` runs on the audio thread; settings are saved and loaded on the load-save or message
    thread; focus changes on the message thread.
*/
class TurntableManager  : public TurntableOwner
{
public:
    TurntableManager();
    ~TurntableManager() override;

    /** Makes deck 1 and deck 2, names their hosts "Turntable 1" and "Turntable 2", and focuses
        the first deck's host as the item in front. Call once.
    */
    void makeDecks();

    int getNumDecks() const override                       { return decks.size(); }
    int indexOfDeck (const Turntable& deck) const override;
    void setFocus (Turntable& deck) override;
    TurntableFocus::Ptr getFocusedItem() const override     { return focusedItem; }

    Turntable* getDeck (int index) const noexcept          { return decks[index]; }

    /** The first deck reads the block's input: the vinyl adaptor decodes the audio, the MIDI
        adaptor the MIDI. Audio thread; offline for a non-realtime render.
    */
    void processInputs (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, bool offline = false) noexcept;

    /** Applies the block's MIDI to the crossfader and cross points (the buffer then holds what
        they send back) and advances every deck's speed by the block. Audio thread.
    */
    void process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) noexcept;

    /** The child "qlManager" of the settings: the crossfade curve, offset and position, then one
        child per deck.
    */
    void saveSettings (juce::ValueTree settings);

    /** Reads "qlManager" (created when missing); the crossfader always starts in the middle. */
    void loadSettings (juce::ValueTree settings);

    TurntableFocus::Ptr focusedTurntable { new TurntableFocus ("focused turntable") };
    TurntableFocus::Ptr focusedItem { new TurntableFocus ("focused item") };

    MidiParam crossfade, crossfadeCurve, crossfadeOffset;
    juce::OwnedArray<MidiParam> crossPoints;

    static const juce::Identifier settingsType;
    static constexpr int numDecks = 2, numCrossPoints = 3;

private:
    void setUpCrossPoint (MidiParam& point);

    juce::OwnedArray<Turntable> decks;
    juce::SharedResourcePointer<MySharedData> shared;
    juce::MidiBuffer midiCopy;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TurntableManager)
};
