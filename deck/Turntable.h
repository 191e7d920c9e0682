#pragma once

#include "deck/input/PrecisionBiquad.h"
#include "deck/SpeedHistory.h"
#include "deck/TurntableEffectsHost.h"
#include "deck/TurntableFocus.h"
#include "plugin/frame/InternalPlugin.h"
#include "sampler/LinkedDeck.h"

#include <array>
#include <atomic>
#include <vector>

class TurntableOwner;
class TurntableMidiAdaptor;
class VinylAdaptor;

/** One software deck.

    Whatever moves it (a timecode record through its vinyl adaptor, a MIDI platter through its
    MIDI adaptor, the mouse on its disc, its own transport buttons) becomes one speed per sample
    (1 normal, 0 standstill, negative backwards), a measure phase and a set of 43 parameters that
    the rest of the program reads: "FreqShift" carries the last speed of each block.

    `updateSpeed` is the per-block step, run on the audio thread by the set of decks. Parameter
    reactions run on whichever thread changes the parameter; what they write are single words.
*/
class Turntable  : public InternalPlugin,
                   public LinkedDeck,
                   private ParameterValueObject::Listener
{
public:
    /** Positions in the parameter array; panels, adaptors and the processor use them. */
    enum ParameterIndex
    {
        playIndex = 0, stopIndex, syncIndex, syncLockIndex, fastForwardIndex, rewindIndex,
        playSpeedIndex, touchIndex, scratchIndex, useTicksIndex, tickForwardIndex, tickBackIndex,
        tempoShiftIndex, pitchShiftIndex, firstCueIndex = 14, firstClearCueIndex = 22,
        sliceTriggerIndex = 30, sliceLengthIndex, sliceOffsetIndex, firstSliceIndex = 33,
        sensitivityIndex = 41, frictionIndex, numDeckParameters
    };

    static constexpr int numCues = 8, numSlices = 8;

    explicit Turntable (TurntableOwner* owner = nullptr);
    ~Turntable() override;

    //==============================================================================
    const juce::String getName() const override                 { return "Turntable"; }
    juce::AudioProcessorEditor* createEditor() override         { return nullptr; }
    juce::Component* createPanel() override                     { return nullptr; }

    void prepareInternal (double newSampleRate, int maximumBlockSize) override;
    void processInternal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    const juce::String getInputChannelName (int index) const override   { return juce::String (index + 1); }
    const juce::String getOutputChannelName (int index) const override  { return juce::String (index + 1); }

    TurntableEffectsHost& getEffectsHost() noexcept             { return *effectsHost; }

    /** The deck's chain names the slot that holds the parameter. */
    juce::String slotPrefixFor (const MidiParam& parameter) const override;
    VinylAdaptor& getVinylAdaptor() noexcept                    { return *vinylAdaptor; }
    TurntableMidiAdaptor& getMidiAdaptor() noexcept             { return *midiAdaptor; }
    AudioNode& getNode() noexcept                               { return node; }

    //==============================================================================
    /** The block step: chooses the speed to aim at, renders the block's speeds, publishes
        "FreqShift" and advances the measure phase. Audio thread.
    */
    void updateSpeed (int numSamples) noexcept;

    /** The block's speeds; valid for the length of the last block. */
    const std::vector<float>& getSpeeds() const noexcept        { return speeds; }

    const SpeedHistory& getSpeedHistory() const noexcept        { return speedHistory; }

    /** The speed the last block aimed at, before smoothing. */
    double getTargetSpeed() const noexcept                      { return targetSpeed; }

    /** Where the last block's unsmoothed speeds ended. */
    double getCurrentSpeed() const noexcept                     { return currentSpeed; }

    /** 2 ^ ("Play Speed" / 12) while "Play" is on, else 0. */
    float speedFactor() const noexcept;

    /** "FreqShift" lies within 0.05 of `speedFactor`. */
    bool isAtTargetSpeed() const noexcept;

    /** The MIDI platter's touch: "Touch" follows, and a change gesture on "Scratch" opens or
        closes with it. Nothing happens when the state does not change.
    */
    void setTouched (bool shouldBeTouched) noexcept;

    /** The mouse's hold on the disc. */
    void setMouseTouch (bool isHeld) noexcept;

    bool isTouched() const noexcept                             { return valueOf (touchIndex) != 0.0f; }
    bool isTouchFlagSet() const noexcept                        { return touched.load(); }
    bool isMouseScratching() const noexcept                     { return mouseScratching.load(); }

    /** Whether a gesture on "Scratch" is open (the platter or the mouse holds it). */
    bool isScratchGestureOpen() const noexcept                  { return scratchGesture.load(); }

    void focus();

    /** The deck's manager's "focused item"; null without a manager. */
    const TurntableFocus::Ptr& getFocusedItem() const noexcept  { return focusedItem; }

    /** The deck's place among its owner's decks; -1 outside it, 0 without an owner. */
    int indexInManager() const;

    /** Clears the level overview to `points` values for `measures` measures. A deck holds no
        audio material, so every point is 0.
    */
    void computeLevelOverview (int points, float measures);
    const juce::Array<float>& getLevelOverview() const noexcept { return levelOverview; }

    /** True when the deck plays in step with the transport; switches "Sync" on when so. */
    bool isSyncAligned() noexcept;

    /** Brings the deck back in step with the transport. */
    void syncNow() noexcept;

    float getMeasurePhase() const noexcept                      { return measurePhase.load(); }

    //==============================================================================
    // What a linked sample player follows: "Play Speed", "Touch", "Friction" and the speeds.
    float getPlaySpeedSemitones() const noexcept override       { return valueOf (playSpeedIndex); }
    bool isDeckTouched() const noexcept override                { return isTouched(); }
    float getRateSmoothing() const noexcept override;
    const float* getBlockSpeeds (int& numSpeeds) const noexcept override;

    /** The sample player in front on this deck; setting another one tells the deck's views. */
    SamplePlayer* getFocusedSamplePlayer() const noexcept override  { return focusedSamplePlayer; }
    void setFocusedSamplePlayer (SamplePlayer* player) override;

    /** Points the manager's "focused item" at a player's effects host, unless it is locked. */
    void showEffectsHost (EffectsHost* host) override;
    void forgetEffectsHost (EffectsHost* host) override;
    bool isShowingEffectsHost (const EffectsHost* host) const override;
    void forgetSamplePlayer (SamplePlayer* player) override;
    int getDeckNumber() const override;

    //==============================================================================
    // The sample players the deck drives (TurntableLinkedPlayers.cpp).

    /** Players the list holds at most. */
    static constexpr int maximumSamplePlayers = 16;

    /** Adds a player to the list (message thread); false when it is full or holds it already. */
    bool addSamplePlayer (SamplePlayer* player);

    /** Removes a player from the list and the focused slot; waits for a running block first. */
    void removeSamplePlayer (SamplePlayer* player);

    /** Puts every linked, playing player at phase x of the measure it is in, then the deck. */
    void setMeasurePhase (float x);

    /** Stops every linked, playing player, last first. */
    void stopLinkedPlayers();

    /** Sets the colour the deck's overview draws its linked players in: the scheme's text colour,
        dimmed, mostly transparent. Message thread.
    */
    void prepareLinkedPlayerDrawing (juce::Graphics& g) const;

    /** True while a player linked to this deck plays. */
    bool hasPlayingLinkedPlayers() const noexcept;

    /** Deck motion of this many samples is one interval; 0 stops the counting. */
    void setIntervalLength (double samples) noexcept            { intervalLength = juce::jmax (0.0, samples); }
    double getIntervalLength() const noexcept                   { return intervalLength.load(); }

    /** Counts the block's speeds into intervals; each boundary crossed makes every linked,
        playing player jump back (forward when the deck runs backwards) by its tempo ratio times
        an interval, at the boundary's sample. Audio thread.
    */
    void advanceLinkedPlayers (const float* blockSpeeds, int numSpeeds) noexcept;

    double getSliceLoopLength() const noexcept                  { return sliceLoopLength.load(); }
    double getSliceLoopPosition() const noexcept                { return sliceLoopPosition; }

    /** The transport's position within its measure, 0 <= f < 1. */
    float transportMeasureFraction() const noexcept;

    //==============================================================================
    /** The child "turntable<index>" of the set's settings. */
    void saveSettings (juce::ValueTree managerSettings);
    void loadSettings (juce::ValueTree managerSettings);
    using InternalPlugin::loadSettings;
    using InternalPlugin::saveSettings;

    /** The child "Turntable<index>" of the plug-in state. */
    void saveExtraState (juce::ValueTree state) override;
    void restoreExtraState (juce::ValueTree state) override;

    //==============================================================================
    /** The parameter at an index of the array, or null. */
    MidiParam* param (int index) const noexcept                 { return ObjectWithParamArray::getParameter (index); }

    /** A parameter's value in its own unit; 0 for a missing parameter. */
    float valueOf (int index) const noexcept;

    /** Sets a parameter's value in its own unit; a missing parameter is skipped. */
    void setValueOf (int index, float value) noexcept;

    /** The deck's reaction to one of its parameters changing. */
    void parameterValueChanged (int index, float value) override;

    /** The deck's published speed, outside the parameter array. */
    MidiParam currentSpeedDisplay { "FreqShift", juce::NormalisableRange<float> (0.0f, 1.0f) };

    /** The last speed of the block. */
    ParameterValueObject::Ptr speedValue;

private:
    void createParameters();
    void setUpSpeedDisplay();
    void restyleTransportButtons();
    void valueObjectChanged (ParameterValueObject& changed) override;
    void handleSliceChange (int index);
    void handleSliceButton (int index, float value);
    juce::String childName (const juce::String& stem) const;
    double samplesPerMeasure() const noexcept;

    // The speed engine's stages (audio thread).
    double chooseTarget() noexcept;
    void renderSpeeds (int numSamples) noexcept;
    void interpolateSpeeds (int numSamples, float base) noexcept;
    void applyVinylSpeeds (int numSamples) noexcept;
    void applyJogIncrements (int numSamples) noexcept;
    void watchSync (int numSamples) noexcept;
    void engageSyncLock() noexcept;
    void advanceMeasurePhase() noexcept;
    void followScratch() noexcept;

    // The vinyl adaptor's part of the deck, kept in one place.
    void createVinylAdaptor();
    void prepareVinylAdaptor (double newSampleRate, int maximumBlockSize);
    const float* vinylSpeedsFor (int numSamples) noexcept;
    void saveVinylSettings (juce::ValueTree deckSettings);
    void loadVinylSettings (juce::ValueTree deckSettings);

    //==============================================================================
    TurntableOwner* const manager;
    const TurntableFocus::Ptr focusedItem;
    AudioNode node;
    PrecisionBiquad speedFilter;
    float sampleRate = 0.0f;

    // A new deck stands at normal speed, like its "FreqShift" and speed value.
    double startSpeed = 1.0, currentSpeed = 1.0, targetSpeed = 1.0;
    std::vector<float> speeds;
    SpeedHistory speedHistory;

    std::atomic<bool> touched { false }, mouseScratching { false }, scratchGesture { false };
    float lastBeatPosition = 0.0f;
    float steadySamples = 0.0f;
    std::atomic<float> measurePhase { 0.0f };
    std::atomic<double> sliceLoopLength { 0.0 };
    double sliceLoopPosition = 0.0;

    // The block's MIDI as it came in, kept apart from what the rack and the node send back.
    juce::MidiBuffer midiWork;

    juce::Array<float> levelOverview;
    float overviewMeasures = 0.0f;

    std::unique_ptr<TurntableEffectsHost> effectsHost;
    SamplePlayer* focusedSamplePlayer = nullptr;

    void jumpLinkedPlayers (double intervals, int offset) noexcept;

    /** Players still linked to a deck that goes follow no deck from then on. */
    void unlinkSamplePlayers();

    std::array<std::atomic<SamplePlayer*>, maximumSamplePlayers> samplePlayers {};
    std::atomic<bool> advancingPlayers { false };
    std::atomic<double> intervalLength { 0.0 };
    double intervalAccumulator = 0.0;
    std::unique_ptr<VinylAdaptor> vinylAdaptor;
    std::unique_ptr<TurntableMidiAdaptor> midiAdaptor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Turntable)
};
