#pragma once

#include "appdata/MySharedData.h"
#include "appdata/OwnedUntilShutdown.h"
#include "service/API_Adaptor.h"
#include "platform/RealtimeChangeMessage.h"
#include "plugin/frame/AudioNode.h"
#include "plugin/frame/MidiInputFifo.h"
#include "plugin/frame/ObjectWithParamArray.h"
#include "plugin/frame/PresetRequestHandOver.h"
#include "plugin/frame/PresetTracker.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>

/** The base of every processor the program implements itself: each internal effect, the deck
    processor, the turntables and the sample player.

    It presents the processor as a "Native" plug-in that a rack slot can host like an external
    one, gives it the four standard parameters "Enabled", "Gain", "Mix" and "Live", and runs one
    block frame around the subclass's `prepareInternal` and `processInternal`: level meters, MIDI
    activity, the parameters' MIDI maps and modulation, and the processing load.

    One processor per process is the root (the one the plug-in entry or the standalone shell
    creates). Only the root pulls MIDI from the input devices, keeps the shared transport, records
    the MIDI history, silences runaway channels, applies "Enabled"/"Mix" and its output node, and
    steps presets on MIDI program changes.

    The block frame runs on the audio thread and neither locks nor allocates at a steady block
    size; everything else belongs to the message thread.
*/
class Preset_Scanner;

class InternalPlugin  : public juce::AudioPluginInstance,
                        public juce::Value::Listener,
                        public juce::ChangeBroadcaster,
                        public ObjectWithParamArray,
                        public juce::ChangeListener,
                        public juce::MidiInputCallback,
                        public juce::ValueTree::Listener,
                        public juce::AudioProcessorParameter::Listener
{
public:
    explicit InternalPlugin (const BusesProperties& buses);

    /** Lets go of its views once its threads have stopped: weak references to it read null,
        and the installed hook closes the windows that show it, under the message thread's lock
        when that comes within a short wait (never waited for longer). Off the message thread,
        `end` keeps views away from the subclass's part too.
    */
    ~InternalPlugin() override;

    /** What a processor's end does to the views: it closes the processor's plug-in windows and
        the settings windows of its panels. The views install it at start-up; while none is
        installed an end closes nothing.
    */
    static void setViewClosingHook (std::function<void (InternalPlugin&)> closeViews);

    /** Deletes a processor from any thread without waiting long for the message thread. On the
        message thread at once. Elsewhere under the message thread's lock when that comes within
        a short wait, so that no view reaches any part of the processor, its subclass's
        included, while it is torn down; otherwise the message thread deletes it later, or, when
        its loop has stopped, this thread at once with its windows let go of untouched.
    */
    static void end (std::unique_ptr<juce::AudioProcessor> processor);

    //==============================================================================
    const juce::String getName() const override                 { return "Plugin"; }

    /** Prepares under the callback lock, then waits (2 s at most) until the settings and a
        restored state are in effect.
    */
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override {}
    void memoryWarningReceived() override {}
    /** A non-realtime block first waits, as the preparation does, for a pending load. */
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void processBlockBypassed (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}

    double getTailLengthSeconds() const override                { return 1.0; }
    bool acceptsMidi() const override                           { return true; }
    bool producesMidi() const override                          { return false; }
    bool supportsMPE() const override                           { return false; }
    bool isMidiEffect() const override                          { return false; }

    juce::AudioProcessorEditor* createEditor() override         { return nullptr; }
    bool hasEditor() const override                             { return true; }

    int getNumPrograms() override                               { return 1; }
    int getCurrentProgram() override                            { return 1; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override            { return {}; }
    void changeProgramName (int, const juce::String&) override {}

    /** The state block: "VC2!" and the state XML (see `createStateXml`). */
    void getStateInformation (juce::MemoryBlock& destination) override;

    /** Takes a state block over: its parameter values are in effect when this returns, the
        rest follows on the load-save thread.
    */
    void setStateInformation (const void* data, int sizeInBytes) override;

    /** Keeps the stored play head when given null or the same one. */
    void setPlayHead (juce::AudioPlayHead* newPlayHead) override;

    /** Mono in and out, or stereo in and out. */
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    /** The array parameter's name, cut to 10 characters whatever maximum is asked, after
        `slotPrefixFor`'s names; empty outside the array.
    */
    juce::String getParameterName (int index, int maximumLength) override;
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE

    /** What a parameter's host-visible name starts with when a slot of the processor's effects
        chain holds it: the owners of a chain (the deck, the sample player) name the slot's
        plug-in there. Nothing by default.
    */
    virtual juce::String slotPrefixFor (const MidiParam&) const     { return {}; }

    using juce::AudioPluginInstance::processBlock;
    using juce::AudioPluginInstance::processBlockBypassed;
    // The framework's index-based parameter calls share their names with the parameter array's;
    // reach the array's through ObjectWithParamArray.
    using juce::AudioPluginInstance::getParameterName;
    using ObjectWithParamArray::getParameterName;

    void fillInPluginDescription (juce::PluginDescription& description) const override;

    //==============================================================================
    /** A preset or state is being loaded, or the load-save thread loads settings or a state.
        Subclasses with work of their own to wait for (a sample player's clip) add to it.
    */
    virtual bool isBusyLoading() const noexcept;

    /** A save was asked for, or the load-save thread has a save job. */
    bool isBusySaving() const noexcept;

    /** The subclass's preparation, called from `prepareToPlay` under the callback lock. */
    virtual void prepareInternal (double sampleRate, int blockSize) = 0;

    /** The subclass's audio work for one block; the MIDI is the block's input. */
    virtual void processInternal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) = 0;

    /** Offers the processor's asset to the store while a preset is saved; shareOnline is the
        save's "share online" choice. The base has no asset of its own to offer.
    */
    virtual void updateAsset (bool /*shareOnline*/) {}

    /** The subclass's editor panel (may be null). */
    virtual juce::Component* createPanel() = 0;

    /** Switches the shared data's developer mode on; the base has no debug view of its own. */
    virtual juce::Component* createDebugComponent();

    virtual void openDownloadedFile (const juce::String&) {}

    /** Subclasses restore what they added to the state (called on the load-save thread). */
    virtual void restoreExtraState (juce::ValueTree) {}

    /** Subclasses add their own entries to a state tree being built. */
    virtual void saveExtraState (juce::ValueTree) {}

    //==============================================================================
    // State and settings (InternalPluginState.cpp).

    /** The processor's name reduced to ASCII letters, digits and "_": the state's root tag. */
    juce::Identifier getIdentifier() const;

    /** The state XML; while a load is pending, the pending state as it was handed over. */
    std::unique_ptr<juce::XmlElement> createStateXml();

    /** Who hands a state over. A host knows the values of the state it restores and reads them
        back itself; told of them as edits, it would send them back as changes in a later block,
        over any state it restores meanwhile. The processor's own loads (presets) are news to it.
    */
    enum class StateOrigin { host, processor };

    /** Keeps a state, applies its parameter values and asks for the whole of it to be applied
        on the load-save thread; the host hears of the values only for the processor's own loads.
    */
    void restoreStateXml (const juce::XmlElement& xml, StateOrigin origin);

    /** Reads a state block ("VC2!" and the XML) and restores it. */
    void restoreStateBlock (const void* data, int sizeInBytes, StateOrigin origin);

    /** Restores this processor from its child in a container's state tree. */
    void restoreFromContainer (const juce::ValueTree& container);

    /** Reads the settings file of this processor's name into `settingsTree` and applies it. */
    virtual void loadSettings();

    /** Writes `settingsTree`, with the current settings, to its file. Returns false when
        nothing was written.
    */
    virtual bool saveSettings();

    /** Marks the preset changed or, with false, takes the parameters as they stand for the
        preset's (the preset tracking compares against them from the next block).
    */
    void setDirty (bool isDirty);

    /** The preset tracking: on when made. While on, each block watches the parameters for
        changes against the loaded preset and reports the first as the preset's "dirty" mark on
        the message thread, and the root loads its named preset by itself when it has no state.
        Owners switch it off for inner stages, and some effects for themselves.
    */
    std::atomic<bool> presetTracking { true };

    /** Set when made; an owner clears it on an inner processor, which is then part of its owner:
        never a rack slot, and never tracking presets of its own.
    */
    std::atomic<bool> innerProcessorMark { true };

    /** Whether the blocks watch for preset changes: tracking on, and not an inner processor. */
    bool isTrackingPresets() const noexcept     { return presetTracking.load() && innerProcessorMark.load(); }

    /** Tells the host listeners every parameter's value from the calling thread (the message
        thread after a state was applied, where the plug-in wrappers pass reports on at once).
    */
    void reportParameterValuesToHost();

    void resetPresetInfoAndState();

    /** `presetInfo`'s "asset" child, created when missing. */
    juce::ValueTree getAssetNode();

    /** The `presetList` child of that name, appended when missing. */
    juce::ValueTree getPresetNode (const juce::String& name);
    juce::ValueTree getPresetAssetNode (const juce::String& name);

    /** "pack" of the preset information, "User" when absent. */
    juce::String getPackName() const;

    //==============================================================================
    // Preset lists (plugin/presets/InternalPluginPresetLists.cpp).

    /** This processor's folder under the presets root. */
    juce::File getPluginPresetFolder() const;

    juce::StringArray getPresetFileNames();

    /** Lists the preset files on disk and makes `presetList` the library's list for this
        processor; unless told to skip it, or called from the searcher itself, also starts the
        preset searcher that brings that list in step with the files.
    */
    void scanPresetFiles (bool skipSearcherJob);

    /** The preset file of that name, keeping the newest of several copies; an empty file when
        there is none or the name cannot name a file.
    */
    juce::File findPresetFile (const juce::String& name);
    juce::StringArray getPresetNamesInPack (const juce::String& pack) const;
    juce::StringArray getPackNames();

    /** Fills `packTree` from the pack folders; a tree without packs is first replaced by the
        library's pack list for this processor.
    */
    juce::ValueTree buildPackTree();
    void setPresetSearchResults (const juce::ValueTree& results);

    /** A deep copy of `presetList`, taken under the list's lock, for searches on other threads. */
    juce::ValueTree copyPresetList() const;
    juce::ValueTree getPresetInfo() const                       { return presetInfo; }

    /** The current preset's "id" in the store: -1 when it has none, or one that is no
        whole number of zero or more.
    */
    int getPresetId() const;

    /** "name" of `presetInfo`, else "preset_name", else "presetName". */
    juce::String getCurrentPresetName() const;

    void loadPresetAt (int index);
    virtual void loadNextPreset();
    virtual void loadPreviousPreset();

    juce::String getQuickLaunchName (int slot);
    void setQuickLaunchName (int slot, const juce::String& name);

    //==============================================================================
    // Loading and saving presets (plugin/presets/InternalPluginPresetFiles.cpp). Message thread.

    /** Loads the preset file of that name, or asks for its download when there is none. */
    virtual void loadPreset (const juce::String& name);

    /** Makes the preset a store item describes the current one: loads it by its "name" (else
        its "preset_name"); an item naming no preset loads nothing. Only the name is taken from
        the item, so the store's answer never decides the state applied.
    */
    void loadPresetFromTree (const juce::ValueTree& item);

    /** Writes the current state and preset information to the preset file; true when the file
        was written.
    */
    bool savePreset();

    void registerPresetFile (const juce::File& file);
    void registerPresetByName (const juce::String& name);

    /** A finished download of a preset file: registers it, and loads it when it was asked for. */
    void handleDownloadedPreset (const juce::File& file);

    void clearPresetInfo();
    void setStateProperty (const juce::Identifier& name, const juce::var& value);

    //==============================================================================
    // Preset information, ownership and assets (plugin/presets/InternalPluginPresetInfo.cpp).
    // Message thread, or the content rescanner's thread for its batch jobs.

    /** Merges a store answer about a preset of `presetList` into that preset's node: "state"
        never, names only when not empty, "id" only when the node has none, "owned" only
        raised, a "download_link" ending in "fx" never, anything else where it differs.
    */
    void mergePresetInfo (const juce::ValueTree& source, juce::ValueTree target);

    /** Merges a store answer or a preset file's information about this processor's current
        preset into `presetInfo`, by the same rules. Information of an older version is
        ignored; a newer version is asked for once.
    */
    void applyPresetInfo (const juce::ValueTree& info);

    /** The root asks the store for the current preset's information: by its "id", else by
        its name.
    */
    void requestPresetInfo();

    /** Downloads the preset's newest version, unless that very name was the last one asked
        for in this process.
    */
    void requestPresetUpdate (const juce::String& name);

    /** Asks the store for this processor's preset file of that name. */
    void downloadPreset (const juce::String& name);

    /** Whether the signed-in user may use the current preset. */
    virtual bool isOwned();

    /** Records ownership in `presetInfo` and tells the library's views. */
    virtual void setOwned (bool owned);

    /** The asset's number, -1 when it has none. */
    int getAssetId();

    /** The asset's "download_link", else "audio_link", else "preview_link" (the first one
        present, even when empty). A media host link asks for fresh information on every call.
    */
    juce::URL getAssetUrl();

    /** Where the asset's download is kept; empty without a link. */
    juce::String getAssetLocalPath();

    /** Asks the store for the asset's audio information: by number, or for a sample bank's
        clip by its file name. By number the asset keeps only its number until the answer is
        merged. With `applyNow` (never on the message thread) the answer is waited for and
        merged; otherwise the request is queued, and a sample bank's answer is merged on the
        message thread when it comes.
    */
    void requestAssetInfo (bool applyNow);

    /** Merges audio information about the asset into it ("owned" only raised) and downloads
        the asset's file when it is not on disk.
    */
    void applyAssetInfo (const juce::ValueTree& info);

    //==============================================================================
    // Answers of the web service (plugin/presets/InternalPluginServiceAnswers.cpp).

    /** Walks the client's stored answers, newest first, hands each to its receiver and removes
        it. Called on the message thread when the client announces a change.
    */
    void handleServiceAnswers();

    /** Subclasses react to the answers the base handled (a copy of each). */
    virtual void handleServiceAnswer (const ServiceResponse&) {}

    /** Subclasses react to a finished download (the response's text is the file's path). */
    virtual void handleDownloadFinished (const ServiceResponse&) {}

    /** Shows a short notice to the user; callable from any thread. */
    static void showNotification (const juce::String& text);

    //==============================================================================
    // Content authors' batch jobs (plugin/presets/InternalPluginContentRescan.cpp). Message thread.

    /** Starts a content rescanner on job 0 to 4 (see `Preset_Scanner::Job`) and keeps it;
        rescanners that have finished are deleted first. Without a desktop folder the job is
        refused with a notice. Returns the rescanner, or null when none was started.
    */
    Preset_Scanner* startContentRescan (int job);

    /** Stops and deletes every rescanner. Subclasses whose overrides a rescanner calls stop
        them first in their own destructors; the base does it in its destructor too.
    */
    void stopContentRescans();

    //==============================================================================
    /** Marks this processor as the process's root and starts loading its settings. Call once,
        right after construction, on the message thread.
    */
    void setRootProcessor();

    /** Applies the block's MIDI to the parameters (activity, maps, modulation; for the root also
        program changes and the MIDI history). Subclasses that handle MIDI themselves may call it
        again from `processInternal`. Audio thread; only reads midi.
    */
    void processMidiAndAutomation (int numSamples, const juce::MidiBuffer& midi) noexcept;

    /** Light blue and a momentary "Enabled" button in live mode, gold and a toggle otherwise;
        leaving live mode switches the plug-in on.
    */
    void setLiveMode (bool live);

    /** Outside the standalone program, listens to exactly the MIDI input devices that are enabled
        in the device set-up.
    */
    void attachMidiInputCallbacks();

    //==============================================================================
    void valueChanged (juce::Value&) override {}
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void handleIncomingMidiMessage (juce::MidiInput* source, const juce::MidiMessage& message) override;

    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;
    void valueTreeChildAdded (juce::ValueTree&, juce::ValueTree&) override      { sendChangeMessage(); }
    void valueTreeParentChanged (juce::ValueTree&) override                     { sendChangeMessage(); }
    void valueTreeRedirected (juce::ValueTree& tree) override;

    void parameterValueChanged (int, float) override {}

    /** Tells the change listeners, on the message thread. Any thread: from a host's automation
        or a learned controller on the audio thread it neither locks nor allocates.
    */
    void announceChange() noexcept                              { changeAnnouncement.send(); }

    /** While "Live" is on, "Enabled" follows whether any host parameter is being touched. */
    void parameterGestureChanged (int parameterIndex, bool gestureIsStarting) override;

    /** True inside the standalone program (the framework's wrapper type or application). */
    static bool runsStandalone();

    //==============================================================================
    AudioNode meterNode;
    juce::SharedResourcePointer<MySharedData> shared;

    /** The processor's own client of the web service: created with it, deleted before it. */
    API_Adaptor serviceClient;

    /** Outside the standalone program the root copies the host's transport rather than running
        its own clock.
    */
    std::atomic<bool> syncToHost { true };
    juce::int64 lastStateTime = 0;

    std::atomic<float> midiInActivity { 0.0f }, midiOutActivity { 0.0f };
    juce::String requestedPresetName;
    juce::ChangeBroadcaster loadStateRequest, savePresetRequest;
    bool presetsScanned = false;

    /** Whether search panels of this processor offer the switch between presets and audio
        clips; false for a new processor, and nothing in the program sets it.
    */
    bool browserFlag = false;

    /** The share of its real time that the last block longer than 64 samples took. */
    std::atomic<float> cpuLoad { 0.0f };

    bool initialLoadStarted = false;
    bool isRootProcessor = false;
    juce::Array<int> activeGestures;
    bool armToRec = false;
    int lastProgramNumber = -1;

    class PlugLoadSave;
    std::unique_ptr<PlugLoadSave> loadSaveThread;

    class PresetSearcher;
    OwnedUntilShutdown<PresetSearcher> presetSearcher;

    juce::OwnedArray<Preset_Scanner> contentRescanners;

    juce::AudioProcessorValueTreeState valueTreeState { *this, nullptr };
    juce::ValueTree packTree { "packs" }, presetList { "presets" }, presetInfo { "meta" },
                    stateTree { "state" }, settingsTree { "settings" };
    juce::StringArray shownPresetNames, presetFileNames, quickLaunchNames;
    std::atomic<bool> isLoadingPreset { false }, isSavingPreset { false };
    juce::String defaultPresetName { "Default" };
    std::atomic<bool> defaultPresetRequested { false };
    int uniqueId = -1;

    MidiParam enabledParam, gainParam, mixParam;
    juce::AudioBuffer<float> dryBuffer;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> wetLevel { 0.0f };
    MidiParam liveParam;
    MidiInputFifo midiInput;
    RealtimeChangeMessage changeAnnouncement { *this };

protected:
    // Subclasses append to the parameter array, not to the framework's parameter list.
    using ObjectWithParamArray::addParameter;

    /** Held while a state's parameter values and ranges are written, on whichever thread the
        restore runs; a subclass that sets ranges itself, from its own part of a state or from the
        message thread, holds it too. The audio thread never takes it.
    */
    const juce::CriticalSection& getParameterStateLock() const noexcept  { return parameterStateLock; }

private:
    void closeViews();
    void setUpStandardParameters();
    void refreshPresetNameFlag();
    void adoptLibraryPresetList();

    // Guards additions to `presetList`. Once it is the library's list, the library's own lock,
    // which the library's threads hold while they copy it.
    juce::CriticalSection ownPresetListLock;
    juce::CriticalSection* presetListLock = &ownPresetListLock;

    juce::CriticalSection parameterStateLock;

    // The load-save thread's hand-over (PlugLoadSave.cpp).
    void startSaveJob();

    /** The state's parameter values, as a restore and its job apply them. */
    void applyParameterState (const juce::ValueTree& state);

    /** Waits, bounded, for the settings and a restored state to be in effect. */
    void awaitLoadJobs();

    /** Keeps a copy of a settings file that is there but could not be read, and tells the user
        that the defaults replaced it.
    */
    void keepDamagedSettingsFile() const;

    // Store information (InternalPluginPresetInfo.cpp).
    juce::URL assetLink();
    juce::File assetLocalFile();

    // Answers of the web service (InternalPluginServiceAnswers.cpp); false ends the walk.
    bool handlePresetAnswer (const ServiceResponse& response);
    void handlePackAnswer (const ServiceResponse& response);
    bool handleAudioInfoAnswer (const ServiceResponse& response);
    void handlePurchaseAnswer (const ServiceResponse& response);
    void handleUploadAnswer (const ServiceResponse& response);
    void handleFinishedDownload (const ServiceResponse& response);

    std::unique_ptr<juce::XmlElement> buildStateXml (const juce::ValueTree& info);
    juce::MemoryBlock createStateBlock (const juce::ValueTree& info);
    void stampPresetInfo();
    bool writePresetFile (const juce::ValueTree& info);

    void prepareUnderCallbackLock (double sampleRate, int maximumBlockSize);

    // The block frame's stages (audio thread).
    void updateTransport (int numSamples) noexcept;
    void requestDefaultPresetOnce() noexcept;
    void applyMidiMappings (const juce::MidiBuffer& midi) noexcept;
    void updateParameterModulation (int numSamples) noexcept;
    void applyWetDry (juce::AudioBuffer<float>& buffer) noexcept;
    void finishBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) noexcept;
    void recordLoad (juce::int64 startTicks, int numSamples) noexcept;
    void handleProgramChange (int programNumber) noexcept;

    // Kept by the message thread so that the audio thread never reads `presetInfo`.
    std::atomic<bool> hasPresetName { false };
    bool applyingLiveRule = false;

    // The MIDI inputs this processor's callback is registered with (message thread).
    juce::StringArray listenedMidiInputs;

    juce::MidiBuffer midiCopy, midiFeedback;
    PresetRequestHandOver presetRequests { *this };
    PresetTracker presetTracker { *this };

    JUCE_DECLARE_WEAK_REFERENCEABLE (InternalPlugin)
    JUCE_DECLARE_NON_COPYABLE (InternalPlugin)
};
