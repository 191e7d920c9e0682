#pragma once

#include "appdata/CustomPlayHead.h"
#include "effects/envelopes/ADSR_Generator.h"
#include "platform/RealtimeAsyncUpdater.h"
#include "plugin/frame/InternalPlugin.h"
#include "sampler/LinkedDeck.h"
#include "sampler/SampleLoadTarget.h"
#include "sampler/TriggerEventQueue.h"
#include "sampler/clip/AudioClip.h"
#include "sampler/streaming/BPMShifter.h"
#include "sampler/streaming/LoopFinisher.h"

#include <array>
#include <atomic>
#include <functional>

class EffectsHost;
class SamplePlayerMidiAdaptor;

/** "Sample Player": plays one audio clip from a launch trigger and eight play points, with the
    trigger's velocity as level, in four play modes (loop, free, gated, track). Loops are fitted
    to the host tempo by their length in measures and start and stop on the host's measure; the
    player can follow a linked deck's speed, and its output runs through an effects chain of its
    own.

    Threads: `processInternal` runs on the audio thread and neither locks, allocates nor waits.
    Presses from the message thread, the host or MIDI reach it through a lock-free queue; what
    the audio thread asks of the message thread (a reset, the focus, a view refresh) goes through
    a pre-allocated hand-over. The play-mode and tempo operations belong to the message thread.
*/
class SamplePlayer  : public InternalPlugin,
                      public SampleLoadTarget,
                      public TransportSource,
                      private LoopFinisher::Owner,
                      private ParameterValueObject::Listener,
                      private RealtimeAsyncUpdater
{
public:
    /** Positions in the parameter array. */
    enum ParameterIndex
    {
        launchIndex = 0, recordIndex, playIndex, stopIndex, stackIndex, resetIndex,
        firstPlayPointIndex = 6, firstClearPointIndex = 14,
        layerFeedbackIndex = 26, attackIndex, decayIndex, sustainIndex, releaseIndex,
        tempoRatioIndex = 31, rateOffsetIndex, pitchIndex, speedIndex, measuresIndex,
        repeatIndex, repeatLengthIndex, loopIndex, stretchIndex, holdPhaseIndex, followTempoIndex,
        numPlayerParameters
    };

    enum PlayMode
    {
        loopMode = 0, freeMode, gatedMode, trackMode
    };

    /** What pads and buttons draw from, by priority. */
    enum DisplayState
    {
        emptyState = 0, loadedState, playingState, loopingState, longClipState, recordingState,
        layeringState, waitingState, recordingStoppedState
    };

    static constexpr int numPlayPoints = 8;

    /** Clips longer than this are tracks: no tempo estimate, no envelope, no loop. */
    static constexpr double longClipSeconds = 60.0;

    SamplePlayer();
    ~SamplePlayer() override;

    //==============================================================================
    const juce::String getName() const override                 { return "Sample Player"; }

    /** The player's panel from the installed maker (see `setPanelMaker`), owned by the caller;
        none while no maker is installed.
    */
    juce::Component* createPanel() override;

    /** Makes a player's panel; the caller owns what it returns. */
    using PanelMaker = std::function<juce::Component* (SamplePlayer&)>;

    /** Installs the maker `createPanel` asks. The panel is a view, a higher layer than the
        player: the program's start-up code installs it. An empty maker uninstalls.
    */
    static void setPanelMaker (PanelMaker maker);

    void prepareInternal (double sampleRate, int maximumBlockSize) override;
    void processInternal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void setPlayHead (juce::AudioPlayHead* newPlayHead) override;

    /** The base's rule, or the clip is being read. */
    bool isBusyLoading() const noexcept override;
    bool isBusyOrLoading() const noexcept                       { return isBusyLoading() || isBusySaving(); }

    /** The player's own effects chain, made with the player. */
    EffectsHost& getEffectsHost();

    /** The player's chain names the slot that holds the parameter. */
    juce::String slotPrefixFor (const MidiParam& parameter) const override;

    //==============================================================================
    // State and assets (SamplePlayerState.cpp, SamplePlayerAssets.cpp).

    /** Writes the "samplePlayer" child; a recorded clip without a file is written to the media
        folder first. No network input/output.
    */
    void saveExtraState (juce::ValueTree state) override;

    /** Reads the "samplePlayer" child on the load-save thread; what belongs to the message
        thread (the clip, the effects chain, the play mode, the asset's file) is handed over to it.
    */
    void restoreExtraState (juce::ValueTree state) override;

    /** False while the clip's file is a store preview (its base name ends in "_p"). */
    bool isOwned() override;

    /** Offers the clip's file to the store when the preset being saved is shared online and
        the player has no asset yet. Waits for the service.
    */
    void updateAsset (bool shareOnline) override;

    /** Loads an audio file into the clip, the owned original in place of a store preview; the
        file already loaded is left alone. The clip's change message finishes the load. Message
        thread. True when the file is (being) loaded.
    */
    bool loadAudioFile (const juce::File& file) override;
    void openDownloadedFile (const juce::String& path) override;
    void loadLibraryEntry (const juce::ValueTree& entry) override;

    void handleServiceAnswer (const ServiceResponse& response) override;
    void handleDownloadFinished (const ServiceResponse& response) override;
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;
    void valueTreeRedirected (juce::ValueTree& tree) override;

    /** The clip's file when it exists, else an empty string. */
    juce::String currentFilePath() const;

    /** Where a recorded clip without a file is written: the media folder, the user's number,
        the preset's pack and title (each a legal single name, else "User" and "untitled"),
        ".wav"; a sibling when another file holds the name.
    */
    juce::File recordingFile() const;

    bool isDownloading() const                                  { return serviceClient.isDownloading ({}); }

    /** Asks the store about the asset by its number (waited when sync), else about the clip's
        file by its name; nothing without either.
    */
    void requestAssetAudioInfo (bool sync);

    /** Fetches the full file of a store preview the user may use: for a present clip whose
        base name ends in "_p", a usable preset and an asset with a number.
    */
    void requestOwnedAssetDownload();

    /** The clip's level for a pixel column of the waveform views. */
    float getLevel (int samplePosition, int samplesPerPixel)    { return clip.getLevel (samplePosition, samplesPerPixel); }

    /** The loaded clip's "title" in the preset information, else the player's name. */
    juce::String displayTitle() const;

    // TransportSource: the player's own rate and the position its last block started at.
    double getCurrentSampleRate() const noexcept override       { return sampleRate.load(); }
    juce::AudioPlayHead::PositionInfo getCurrentPosition() const noexcept override;

    //==============================================================================
    /** Recording, or a clip whose file exists or that holds samples; false while it loads.
        Looks at the disk: not for the audio thread.
    */
    bool hasAudio() const;
    bool isClipLoaded() const noexcept                          { return clip.isReady(); }

    /** The clip lasts more than a minute: a track. */
    bool isLongClip() const noexcept;
    bool isLooping() const noexcept                             { return valueOf (loopIndex) != 0.0f; }
    int clipLength() const noexcept;

    /** Whether the clip sounds, settling the transport as it answers (audio thread): a started
        clip plays from 2 s before its start to 4 s past its end, or for ever while looping or with
        triggers pending, and is stopped outside that; a stopped one starts when triggers are
        pending, and sounds on while an enabled envelope is still active.
    */
    bool isPlaying() noexcept;

    /** The play point at index, 0 beyond the array; negative when unset. */
    float playPoint (int index) const noexcept;
    void setPlayPoint (int index, float fraction) noexcept;

    /** The play position as a share of the clip while playing, else 0. */
    float position() const noexcept;

    /** Starts the clip at startSample (-1: play point 1) with a velocity 0..1, at the next block. */
    void play (double startSample, float velocity);

    /** Note-off: the envelope releases. */
    void stop() noexcept;

    /** Stops everything, resets the transport parameters and empties the clip. Message thread. */
    void stopAndReset();

    /** Stops a gated play, or a play that has reached the clip's end. */
    void stopIfFinished() noexcept;

    /** Puts this player in front on its linked deck and in the shared effects view. Any thread. */
    void focus();

    /** A jump to target at offset samples into the next block, as a trigger of velocity 1.
        Any thread; what a linked deck's motion asks for.
    */
    void queueJump (double target, int offset) noexcept;

    /** Moves the play position, and the start anchor with it, before the next block. Any thread. */
    void moveTo (double target) noexcept;

    /** Started with a clip: what a linked deck counts as playing (it changes nothing). */
    bool isPlayingForDeck() const noexcept                      { return started.load() && clipLength() > 0 && ! recording.load(); }

    /** The play position in source samples. */
    double playPosition() const noexcept                        { return (double) shifter.readPosition; }

    /** Starts a take into an emptied clip, with room for 16 measures made first; from another
        thread than the message thread it is handed over to it. Writing starts with the next block.
    */
    void startRecording();

    /** Ends the take now; the clip then plays what was written. Any thread. */
    void stopRecording() noexcept;

    /** A record press during a take or a layer: a layer ends at once; a looping take ends at the
        next measure; a free take ends now.
    */
    void recordButtonWhileRecording() noexcept;

    /** Measures of room a take gets before it starts, and again whenever it nears the end. */
    static constexpr int reservedRecordingMeasures = 16;

    /** A take this many measures short of its room asks the message thread for more, which is
        time enough (8 s at 120 bpm) for a busy message thread to make it.
    */
    static constexpr int topUpMarginMeasures = 4;

    /** Samples a take may grow to before its room has to be made larger. */
    int getRecordingCapacity() const noexcept                   { return recordingCapacity.load(); }

    /** Starts or stops layering new audio over the playing clip. Refused while the clip loads
        or holds nothing; during a recording it waits for the recording's end.
    */
    void setStacking (bool on) noexcept;

    /** Layers the block (the player's input) into the clip at the record write position, through
        the layer fade, at the tempo ratio's rate; leaves the block cleared. Audio thread.
    */
    void writeRecordedBlock (juce::AudioBuffer<float>& block) noexcept;

    /** How far the layer is faded in, 0..1. */
    float getStackFade() const noexcept                         { return stackFade; }

    /** A press or release of a trigger parameter, time samples into the next block. Any thread. */
    void addTriggerEvent (int parameterIndex, float value, int time);

    /** The output level gain of a velocity: 80 dB over the fifth root of the velocity. */
    static float velocityToGain (float velocity) noexcept;

    //==============================================================================
    // Play modes and tempo (SamplePlayerModes.cpp). Message thread.
    void setLooping (bool on);
    void setPlayMode (int mode);
    void cyclePlayMode();
    void applyPlayMode();
    double playbackRatio() const noexcept;
    float estimateClipTempo() const noexcept;
    void setBarsFromLength (int lengthInSamples);
    void setLengthInBars (float measures);
    void engageStretch();
    void syncedStartPosition() noexcept;
    void startAtSyncedPosition (int offset) noexcept;
    double loopPhase() const noexcept;
    void toggleArmed() noexcept;
    void chasePosition (double target) noexcept;
    bool isHeld() const noexcept;
    void copyRateOffset() noexcept;

    int getPlayMode() const noexcept                            { return playMode.load(); }

    /** "Loop", "Sample" (free), "Drum" (gated) or "Track"; empty for another number. */
    static juce::String getPlayModeName (int mode);
    int getDisplayState() const noexcept                        { return displayState.load(); }

    // What pads and buttons draw (SamplePlayerStatus.cpp). Message thread.

    /** The player's colour: its state's colour over the look-and-feel's 10000, mixed toward a
        dimmed 10001; brighter and turned in hue while the shared effects view shows it.
    */
    juce::Colour getStateColour() const;

    /** A copy of the style sheet's icon for the player's state. */
    std::unique_ptr<juce::Drawable> getStateIcon() const;

    bool isShownInEffectsView() const;

    /** Half the sum of the output's two channel levels. */
    float outputLevel() const noexcept;
    bool isStarted() const noexcept                             { return started.load(); }
    bool isArmed() const noexcept                               { return armed.load(); }
    float getVelocityGain() const noexcept                      { return velocityGain.load(); }

    void setLinkedDeck (LinkedDeck* deck) noexcept;
    LinkedDeck* getLinkedDeck() const noexcept                  { return linkedDeck; }

    /** The adaptor that turns the player's command parameters into its operations. */
    SamplePlayerMidiAdaptor& getMidiAdaptor() noexcept          { return *midiAdaptor; }

    /** Runs what the audio thread handed to the message thread now, if anything is pending. */
    void runHandOvers()                                         { handleUpdateNowIfNeeded(); }

    //==============================================================================
    /** The parameter at an index of the array, or null. */
    MidiParam* param (int index) const noexcept                 { return ObjectWithParamArray::getParameter (index); }
    float valueOf (int index) const noexcept;
    void setValueOf (int index, float value) noexcept;

    /** The clip being played; its change messages reach the player. */
    AudioClip clip;
    BPMShifter shifter { this };
    ADSR_Generator envelope;

    /** Trims a looping take to whole measures on its own thread. */
    LoopFinisher renderer { *this, this };

    std::atomic<bool> envelopeEnabled { false };
    std::atomic<int> entranceType { 1 }, tempoEntranceType { 0 };
    std::atomic<bool> soloEntrance { false };
    std::atomic<bool> doubleTapEnabled { true };
    std::atomic<bool> playWhenLoaded { false };
    std::atomic<bool> holdFlag { false };
    std::atomic<bool> recording { false }, stacking { false }, stopAtMeasureEnd { false }, stackAfterRecording { false };
    std::atomic<int> recordStart { 0 };

    /** The loop's start and end as shares of the clip. */
    std::atomic<float> loopStart { 0.0f }, loopEnd { 1.0f };

    /** Beats per minute of a track; 0 while unknown. */
    std::atomic<double> trackTempo { 0.0 };

    /** Told when the user asks to buy the store preview being played (the waveform view's
        "unlock" button). Nothing in the program listens yet.
    */
    juce::ChangeBroadcaster unlockRequest;

    /** The millisecond clock presses are timed with; tests give their own. */
    std::function<juce::uint32()> clock { [] { return juce::Time::getMillisecondCounter(); } };

private:
    struct BlockTiming;

    void createParameters();
    void addSwitch (const juce::String& name);
    void addRanged (const juce::String& name, float start, float end, float defaultValue, const juce::String& units = {});
    void addLinked (const juce::String& name, MidiParam& source);
    void listenToTriggers();
    void valueObjectChanged (ParameterValueObject& changed) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void handleClipLoaded();
    void handleAsyncUpdate() override;
    void finishTake();
    void topUpRecordingReserve();
    void takeOverRecording();
    void releaseRecordingReserve();
    void leaveLinkedDeck() noexcept;
    void referToReserve (int length) noexcept;
    void handleLoopFinished();
    void saveRecordingToMediaFolder();
    void copyStateToLibraryEntry (const juce::ValueTree& playerState);
    void readPlayerSettings (const juce::ValueTree& playerState);
    void restoreOnMessageThread (const juce::ValueTree& playerState, const juce::ValueTree& audioInfo);
    void loadOrFetchAsset();
    juce::AudioBuffer<float>* getRecordingBuffer() override     { return &clip.samples; }
    void updateOverview (int startSample, int numSamples) override { clip.updateOverview (startSample, numSamples); }
    void writeTakeBlock (const juce::AudioBuffer<float>& block) noexcept;
    void post (int work) noexcept;

    // The block's stages (SamplePlayerProcessing.cpp, SamplePlayerTriggers.cpp); audio thread.
    void captureBlockPosition() noexcept;
    void takeQueuedEvents() noexcept;
    void startPlaying (double startSample, float velocity) noexcept;
    void seekAtBlock (double target) noexcept;
    void runRepeat (int numSamples) noexcept;
    void handleTriggers() noexcept;
    void handleLaunchEvent (const TriggerEventQueue::Event& event, bool& stopAtEnd) noexcept;
    void handlePlayPointEvent (const TriggerEventQueue::Event& event, bool& stopAtEnd) noexcept;
    void checkLongPress() noexcept;
    void applyVelocity() noexcept;
    void quantiseLaunch (int numSamples) noexcept;
    void quantiseStop (const BlockTiming& timing) noexcept;
    void render (juce::AudioBuffer<float>& block, juce::AudioBuffer<float>& out) noexcept;
    void fillRateRamp (int numSamples) noexcept;
    void applyDeckLevelDip (juce::AudioBuffer<float>& out) noexcept;
    void applyEnvelope (juce::AudioBuffer<float>& out) noexcept;
    void keepRunning() noexcept;
    void finishOutput (juce::AudioBuffer<float>& out) noexcept;
    void updateDisplayState() noexcept;
    bool isShowingState (int state) const noexcept;
    bool isShownPlaying() const noexcept;
    void keepEarlyMidi (juce::MidiBuffer& midi) noexcept;
    bool isEnvelopeSounding() noexcept;
    bool hasAudioInBlock() const noexcept;
    void retriggerEnvelope (bool fromZero) noexcept;
    void releaseEnvelope() noexcept;
    void resetEnvelope() noexcept;
    void addPendingTrigger (double start, int time, float velocity) noexcept;
    int samplesPerMeasure() const noexcept;
    bool hostIsPlaying() const noexcept;
    double hostTempo() const noexcept;

    std::unique_ptr<EffectsHost> effectsHost;
    std::unique_ptr<SamplePlayerMidiAdaptor> midiAdaptor;
    std::atomic<EffectsHost*> effectsHostForAudio { nullptr };
    LinkedDeck* linkedDeck = nullptr;

    std::array<std::atomic<float>, numPlayPoints> playPoints;
    juce::HeapBlock<float> rateRamp;
    int rateRampCapacity = 0;
    float previousRate = 1.0f, currentRate = 1.0f;
    std::atomic<float> velocityGain { 1.0f };
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> outputGain { 1.0f };
    juce::uint32 lastTriggerTime = 0;
    std::atomic<juce::uint32> launchPressTime { 0 };
    std::atomic<bool> started { false }, armed { false };
    double repeatAnchor = -1.0;
    float stackFade = 0.0f;

    // The room a take writes into, made on the message thread. The clip refers to it while the
    // take runs (growing needs no allocation) and gets a buffer of its own when the take ends.
    juce::AudioBuffer<float> recordingReserve;
    std::atomic<int> recordingCapacity { 0 }, recordedLength { 0 };
    std::atomic<bool> topUpAsked { false };
    std::atomic<int> displayState { emptyState };
    std::atomic<int> playMode { freeMode };
    std::atomic<double> sampleRate { 0.0 };

    // The host position of the current block, readable from any thread.
    CustomPlayHead blockPosition;

    TriggerEventQueue queuedEvents;
    std::array<TriggerEventQueue::Event, TriggerEventQueue::capacity> blockEvents;
    int numBlockEvents = 0;

    juce::AudioBuffer<float> outputBuffer;
    juce::MidiBuffer midiIn, midiOut;

    // Work the audio thread hands to the message thread, as bits.
    enum HandOver { resetWork = 1, focusWork = 2, refreshWork = 4, startTakeWork = 8, finishTakeWork = 16,
                    topUpWork = 32 };
    std::atomic<int> pendingWork { 0 };
    std::atomic<bool> resetPending { false };

    // Set while a block runs: seeks made then go straight to the shifter, others wait for a block.
    bool insideBlock = false;

    JUCE_DECLARE_WEAK_REFERENCEABLE (SamplePlayer)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SamplePlayer)
};
