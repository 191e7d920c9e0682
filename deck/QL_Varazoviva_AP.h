#pragma once

#include "deck/MidiOutputSender.h"
#include "deck/MidiTranslation.h"
#include "deck/TranslationTone.h"
#include "deck/TurntableManager.h"

#include <functional>

/** The program's root processor: a turntable signal on "Vinyl In" (or a MIDI platter) moves the
    first deck, and the first deck's speed comes out as the quadrature tone of a chosen timecode
    type on "Out", or as MIDI (absolute position or relative ticks) in the block and on the
    default MIDI output.

    The block runs on the audio thread without locking or allocating at a steady block size; the
    output set-up is written from the message thread as single words.
*/
class QL_Varazoviva_AP  : public InternalPlugin
{
public:
    enum OutputMode { toneOutput = 0, absoluteMidiOutput = 1, relativeMidiOutput = 2 };

    QL_Varazoviva_AP();
    ~QL_Varazoviva_AP() override;

    //==============================================================================
    const juce::String getName() const override                 { return "Quorlane"; }
    void releaseResources() override {}

    /** The program's editor from the installed views; the framework's generic editor when
        none are installed.
    */
    juce::AudioProcessorEditor* createEditor() override;
    /** The set-up panel of the first deck's input and the output from the installed views,
        owned by the caller; none when no views are installed.
    */
    juce::Component* createPanel() override;

    /** The processor's views: they belong to the user interface, a higher layer, which
        installs them at start-up (before a host asks for the first editor). The caller owns
        what a maker returns.
    */
    struct ViewMakers
    {
        std::function<juce::AudioProcessorEditor* (QL_Varazoviva_AP&)> editor;
        std::function<juce::Component* (QL_Varazoviva_AP&)> panel;
    };

    /** Installs the makers every instance asks; empty makers uninstall. */
    static void setViewMakers (ViewMakers makers);

    /** Stores the play head, null included: a host's play head may live for one block only. */
    void setPlayHead (juce::AudioPlayHead* newPlayHead) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
    const juce::String getInputChannelName (int index) const override;
    const juce::String getOutputChannelName (int index) const override   { return juce::String (index + 1); }

    void prepareInternal (double sampleRate, int maximumBlockSize) override;
    void processInternal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    void loadSettings() override;
    bool saveSettings() override;
    void saveExtraState (juce::ValueTree state) override;
    void restoreExtraState (juce::ValueTree state) override;

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    //==============================================================================
    /** The tone's timecode type, 0 .. 7 as the editor lists them; others give ms pinky. */
    void setOutputTimecode (int type) noexcept                  { tone.setType (type); }
    int getOutputTimecode() const noexcept                      { return tone.getType(); }
    float getToneFrequency() const noexcept                     { return tone.getFrequency(); }

    /** 0 tone, 1 MIDI absolute, 2 MIDI relative ticks; any other mode gives no output. */
    void setOutputMode (int mode);
    int getOutputMode() const noexcept                          { return outputMode.load(); }

    void setSymmetric (bool shouldBeSymmetric) noexcept         { symmetric = shouldBeSymmetric; }
    bool isSymmetric() const noexcept                           { return symmetric.load(); }

    void setScratchOutMessage (const juce::MidiMessage& message) noexcept   { midiTranslation.setTemplate (message); }
    juce::MidiMessage getScratchOutMessage() const              { return midiTranslation.getTemplate(); }

    TurntableManager& getManager() noexcept                     { return manager; }

    /** The deck whose speed is translated. */
    Turntable& getOutputDeck() const noexcept                   { return *outputDecks.getFirst(); }

    MidiOutputSender& getMidiSender() noexcept                  { return midiSender; }

    /** The plug-in type number reported as the description's unique id. */
    static constexpr int pluginTypeNumber = 22;

    static const juce::Identifier stateChildType, outputModeKey, outputTimecodeKey, symmetricKey, scratchOutMessageKey,
                                  rangeKey, skewKey;

    MidiParam range, skew;

private:
    void setUpParameters();
    void registerParameters();
    void copyMidi (const juce::MidiBuffer& source) noexcept;
    const float* outputSpeeds (int numSamples) noexcept;
    MidiTranslation::Shape midiShape() const noexcept;

    TurntableManager manager;
    juce::Array<Turntable*> outputDecks;

    std::atomic<int> outputMode { toneOutput };
    std::atomic<bool> symmetric { false };
    TranslationTone tone;
    MidiTranslation midiTranslation;
    MidiOutputSender midiSender;

    juce::MidiBuffer work;
    std::vector<float> steadySpeeds;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QL_Varazoviva_AP)
};
