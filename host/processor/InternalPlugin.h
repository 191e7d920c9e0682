#pragma once

#include "app/data/MySharedData.h"
#include "effects/base/AudioNode.h"
#include "effects/base/ObjectWithParamArray.h"
#include "host/processor/PresetRequestHandOver.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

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
    ~InternalPlugin() override;

    //==============================================================================
    const juce::String getName() const override                 { return "Plugin"; }

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override {}
    void memoryWarningReceived() override {}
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

    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

    /** Keeps the stored play head when given null or the same one. */
    void setPlayHead (juce::AudioPlayHead* newPlayHead) override;

    /** Mono in and out, or stereo in and out. */
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    /** The array parameter's name, cut to 10 characters whatever maximum is asked; empty outside
        the array.
    */
    juce::String getParameterName (int index, int maximumLength) override;
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE

    using juce::AudioPluginInstance::processBlock;
    using juce::AudioPluginInstance::processBlockBypassed;
    // The framework's index-based parameter calls share their names with the parameter array's;
    // reach the array's through ObjectWithParamArray.
    using juce::AudioPluginInstance::getParameterName;
    using ObjectWithParamArray::getParameterName;

    void fillInPluginDescription (juce::PluginDescription& description) const override;

    //==============================================================================
    bool isBusyLoading() const noexcept                         { return isLoadingPreset.load(); }
    bool isBusySaving() const noexcept                          { return isSavingPreset.load(); }

    /** The subclass's preparation, called from `prepareToPlay` under the callback lock. */
    virtual void prepareInternal (double sampleRate, int blockSize) = 0;

    /** The subclass's audio work for one block; the MIDI is the block's input. */
    virtual void processInternal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) = 0;

    virtual void updateAsset() {}

    /** The subclass's editor panel (may be null). */
    virtual juce::Component* createPanel() = 0;

    /** Switches the shared data's developer mode on; the base has no debug view of its own. */
    virtual juce::Component* createDebugComponent();

    virtual void openDownloadedFile (const juce::String&) {}
    virtual void restoreExtraState (juce::ValueTree) {}
    virtual void saveExtraState (juce::ValueTree) {}

    //==============================================================================
    /** Preset stepping entry points; the preset lists of the processor fill them in. Message
        thread.
    */
    virtual void loadPreset (const juce::String&) {}
    virtual void loadNextPreset() {}
    virtual void loadPreviousPreset() {}

    /** "name" of `presetInfo`, else "preset_name", else "presetName". */
    juce::String getCurrentPresetName() const;

    //==============================================================================
    /** Marks this processor as the process's root. Call once, right after construction. */
    void setRootProcessor() noexcept                            { isRootProcessor = true; }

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

    /** While "Live" is on, "Enabled" follows whether any host parameter is being touched. */
    void parameterGestureChanged (int parameterIndex, bool gestureIsStarting) override;

    /** True inside the standalone program (the framework's wrapper type or application). */
    static bool runsStandalone();

    //==============================================================================
    AudioNode meterNode;
    juce::SharedResourcePointer<MySharedData> shared;

    /** Outside the standalone program the root copies the host's transport rather than running
        its own clock.
    */
    std::atomic<bool> syncToHost { true };
    juce::int64 lastStateTime = 0;

    std::atomic<float> midiInActivity { 0.0f }, midiOutActivity { 0.0f };
    juce::String requestedPresetName;
    juce::ChangeBroadcaster loadStateRequest, savePresetRequest;
    bool presetsScanned = false;

    /** The share of its real time that the last block longer than 64 samples took. */
    std::atomic<float> cpuLoad { 0.0f };

    bool initialLoadStarted = false;
    bool isRootProcessor = false;
    juce::Array<int> activeGestures;
    bool armToRec = false;
    int lastProgramNumber = -1;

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
    juce::MidiMessageCollector midiCollector;

protected:
    // Subclasses append to the parameter array, not to the framework's parameter list.
    using ObjectWithParamArray::addParameter;

private:
    void setUpStandardParameters();
    void refreshPresetNameFlag();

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

    juce::MidiBuffer midiCopy, midiFeedback;
    PresetRequestHandOver presetRequests { *this };

    JUCE_DECLARE_WEAK_REFERENCEABLE (InternalPlugin)
    JUCE_DECLARE_NON_COPYABLE (InternalPlugin)
};
