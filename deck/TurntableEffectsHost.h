#pragma once

#include "host/chain/EffectsHost.h"

#include <functional>

class Turntable;

/** A deck's effects host: the deck's effects chain, named after its deck ("Turntable 1", …),
    prepared, run and saved with it. It names and builds the deck's panels, points the decks'
    focus at its deck, and resolves the numbers MIDI learn and the rack use for the deck's own
    parameters and for the parameters of the effects in its chain.
*/
class TurntableEffectsHost  : public EffectsHost
{
public:
    explicit TurntableEffectsHost (Turntable& owningDeck);
    ~TurntableEffectsHost() override;

    Turntable& getDeck() const noexcept                         { return deck; }

    /** Prepares the chain; the rate and block size are kept for the deck's panels. */
    void prepare (double sampleRate, int blockSize);

    /** Runs the block through the chain; an empty chain leaves audio and MIDI as they are.
        Audio thread.
    */
    void process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi);

    /** Hands the block's MIDI to the chain's mapped parameters; their MIDI goes to out. */
    void takeMidi (const juce::MidiBuffer& in, juce::MidiBuffer& out);

    /** The chain's place in the deck's settings and plug-in state. */
    void saveSettings (juce::ValueTree deckSettings);
    void loadSettings (juce::ValueTree deckSettings);
    void saveState (juce::ValueTree deckState);
    void loadState (juce::ValueTree deckState);

    double getSampleRate() const noexcept                       { return preparedRate; }
    int getBlockSize() const noexcept                           { return preparedBlockSize; }

    //==============================================================================
    /** "Deck Control", "Loop Roll", "Effects Rack", "Cues", "Scratching", "Slicer". */
    juce::StringArray getExtraPanelNames() override;

    /** The places of the panels in `getExtraPanelNames`. */
    enum PanelIndex { deckControlPanel, loopRollPanel, effectsRackPanel, cuesPanel, scratchingPanel, slicerPanel };

    /** The panel at that place of the names, owned by the caller, from the installed views;
        none where the program has no such panel or no views are installed.
    */
    juce::Component* createExtraPanel (int index) override;

    /** Points the decks' "focused turntable" and "focused item" at this host. */
    void updateExtras() override;

    /** The deck's strip of rack components from the installed views (its mixing strip, its
        panel chooser and a row per slot), owned by the caller; empty when none are installed.
    */
    juce::Array<juce::Component*> createExtraNodeViews() override;

    /** The deck's views: they belong to the user interface, a higher layer, which installs
        them at start-up. Each maker's result is owned by the caller; a maker may give none.
    */
    struct ViewMakers
    {
        std::function<juce::Component* (Turntable&, PanelIndex)> panel;
        std::function<juce::Array<juce::Component*> (TurntableEffectsHost&)> strip;
    };

    /** Installs the makers every deck's host asks; empty makers uninstall. */
    static void setViewMakers (ViewMakers makers);

    /** 1001 "Play Speed", 1002 "Tempo Shift", 1003 "Pitch Shift", 1101 the deck's output volume,
        1102 its pan, any other number below 2000 the volume; from 2000 on, the chain's.
    */
    MidiParam* getParameter (int number) const override;
    juce::String getParameterName (int number) const override;

    /** "Volume" for 1101, "Pan" for 1102, "none" for anything else. */
    static juce::String nodeParameterName (int number);

    enum ParameterNumber
    {
        playSpeedNumber = 1001, tempoShiftNumber, pitchShiftNumber, stutterNumber, muteStutterNumber,
        volumeNumber = 1101, panNumber
    };

    /** The stored chain's element name in the deck's settings and state. */
    static const juce::Identifier rackId;

private:
    MidiParam* deckParameter (int index) const;
    void loadChain (const juce::ValueTree& deckTree);

    Turntable& deck;
    double preparedRate = 0.0;
    int preparedBlockSize = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TurntableEffectsHost)
};
