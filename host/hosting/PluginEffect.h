#pragma once

#include "plugin/frame/AudioNode.h"
#include "plugin/frame/InternalPlugin.h"
#include "plugin/frame/ObjectWithParamArray.h"

#include <functional>

class EffectsHost;

/** The node in one slot of an effects chain: it hosts one plug-in, either an external VST3
    plug-in found by identifier in the known plug-in list or one of the program's own internal
    plug-ins, and mixes its output with the dry signal under "Mix" and "enabled".

    It mirrors the hosted plug-in's parameters as parameters of its own ("plugEffectParam0"…), so
    that MIDI maps, automation and the rack treat every plug-in alike. For an internal plug-in the
    mirror shares the plug-in's own value objects; for an external one each change is passed
    across in both directions.

    `process` runs on the audio thread and only tries `nodeLock`: while the message thread
    exchanges or prepares the plug-in the block passes through unprocessed. Everything else runs
    on the message thread (`writeState`/`readState` also on the chain's load-save thread).
*/
class PluginEffect  : public juce::AudioProcessorListener,
                      public juce::ReferenceCountedObject,
                      public AudioNode,
                      public juce::ChangeBroadcaster,
                      public ObjectWithParamArray,
                      public juce::ChangeListener
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<PluginEffect>;

    explicit PluginEffect (EffectsHost* owningHost);
    ~PluginEffect() override;

    //==============================================================================
    /** Hosts the external plug-in that `pluginId` names. The previous plug-in is let go only once
        the new instance exists; an unknown identifier or a failed creation leaves it hosted and
        `pluginId` naming it. A failure is reported on the message thread.
    */
    void loadPlugin();

    /** Hosts an internal plug-in, prepared at the shared rate but never below 44100 Hz. */
    void hostInternalPlugin (std::unique_ptr<InternalPlugin> newPlugin);

    /** Removes and destroys the hosted plug-in; "enabled" goes to 0. */
    void unloadPlugin();

    void setPluginId (const juce::String& identifier)          { pluginId = identifier; }
    const juce::String& getPluginId() const noexcept            { return pluginId; }

    /** Fits the mirror parameters to the hosted plug-in; the mirror never shrinks. */
    void rebuildParameterMirror();

    /** Rebuilds the mirror and re-applies the stored state, unless the node lock is held. */
    void refresh();

    //==============================================================================
    /** "enabled", "Mix" and "Live", and the hosted plug-in's identifier ("pluginName") and its
        own state as hexadecimal text ("state").
    */
    void writeState (juce::ValueTree tree);

    /** Applies a state written by `writeState`; nothing without a hosted plug-in. */
    void readState (juce::ValueTree tree);

    /** The mirror parameters' settings (with their MIDI maps) under "plugEffectNode". */
    void writeEffectNodeState (juce::ValueTree slotTree);
    void readEffectNodeState (juce::ValueTree slotTree);

    juce::ValueTree getStoredState() const                      { return storedState; }
    void setStoredState (juce::ValueTree state)                 { storedState = state; }
    void clearStoredState()                                     { storedState = {}; }

    //==============================================================================
    void setLiveMode (bool live);

    /** Prepares the hosted plug-in and reserves the block buffers. Message thread. */
    void prepare (double sampleRate, int blockSize);

    /** Runs one block through the hosted plug-in and mixes it in; audio thread. */
    void process (juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi);

    //==============================================================================
    juce::AudioPluginInstance* getPlugin() const noexcept       { return plugin.get(); }

    /** Whether a plug-in is hosted; the one question the audio thread asks without the lock. */
    bool hostsPlugin() const noexcept                           { return hosting.load(); }
    juce::PluginDescription getPluginDescription() const;
    bool isNative() const noexcept                              { return internalPlugin != nullptr; }

    /** How many parameters the hosted plug-in has (its parameter array for an internal one);
        0 without a plug-in.
    */
    int getNumHostedParameters() const;
    int getIndexInHost() const;
    EffectsHost* getHost() const noexcept                       { return host; }

    /** What the user interface does when a node lets a plug-in go, unloaded or replaced: it
        closes the plug-in's windows and empties the rack rows that show the plug-in. The views
        belong to a higher layer, which installs these at start-up; empty ones do nothing.
    */
    struct ViewHooks
    {
        std::function<void (juce::AudioProcessor&)> closeWindows;
        std::function<void (juce::AudioProcessor&)> resetRows;
    };

    /** Installs the hooks every node calls; empty functions uninstall. */
    static void setViewHooks (ViewHooks hooks);

    /** Replaceable report of a failed load (title, text); by default an asynchronous warning box. */
    std::function<void (const juce::String&, const juce::String&)> showLoadError;

    //==============================================================================
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float newValue) override;
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override   { sendChangeMessage(); }
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    /** The control value object of mirror parameter index while a plug-in is hosted. */
    ParameterValueObject* getParameterControl (int index) const;

    juce::CriticalSection nodeLock;
    MidiParam enabledParam, mixParam, liveParam;

private:
    MidiParam* appendMirrorParameter (const juce::String& identifier, const juce::String& name);
    void mirrorExternalParameter (MidiParam& mirror, juce::AudioProcessorParameter& source);
    void replacePlugin (std::unique_ptr<juce::AudioPluginInstance> newPlugin);
    void closeWindowsOfPlugin();
    void resetRowsOfPlugin();
    void prepareHosted (double sampleRate, int blockSize);

    void handleMidi (juce::MidiBuffer& midi);
    void applyLiveRule() noexcept;
    float getWetTarget() const noexcept;
    void mixIntoBlock (juce::AudioBuffer<float>& audio, int numSamples) noexcept;

    EffectsHost* host = nullptr;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> wetLevel { 0.0f };
    juce::ValueTree storedState { "plugEffectNode" };

    std::unique_ptr<juce::AudioPluginInstance> plugin;
    InternalPlugin* internalPlugin = nullptr;
    std::atomic<bool> hosting { false };
    juce::String pluginId, hostedPluginId;
    juce::MidiBuffer midiCopy;

    JUCE_DECLARE_NON_COPYABLE (PluginEffect)
};
