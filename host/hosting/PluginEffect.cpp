/*
 * Exchanges the plug-in of one slot and keeps a set of mirror parameters in step with it. Both
 * loading paths prepare the new plug-in, swap it in through `replacePlugin` under `nodeLock` and
 * then rebuild the mirror. `pluginId` is what is wanted and `hostedPluginId` what is running,
 * which lets a failed load fall back. For external plug-ins, edits of a mirror travel out through
 * `changeListenerCallback` and the plug-in's own changes come back through
 * `audioProcessorParameterChanged`; comparing values within a tolerance ends the echo between the
 * two.
 */
#include "host/hosting/PluginEffect.h"

#include "base/shell/InstalledHook.h"
#include "base/shell/ProgramConstants.h"
#include "base/style/StyleSheet.h"
#include "host/chain/EffectsHost.h"
#include "platform/MessageThreadQuery.h"

namespace
{
    constexpr int numInitialMirrorParameters = 10;

    // Any change of "Mix" or "enabled" is reached linearly over this many samples.
    constexpr int wetRampSamples = 1000;

    // Room reserved for a block's MIDI copy, so that a block of the prepared size allocates
    // nothing: a few hundred channel messages.
    constexpr size_t reservedMidiBytes = 8192;

    // Internal plug-ins are built for rates from here on.
    constexpr double lowestInternalRate = 44100.0;

    // Used until a device has been opened and the shared set-up holds a rate and block size.
    constexpr double fallbackSampleRate = 44100.0;
    constexpr int fallbackBlockSize = 512;

    // Values this close are one value seen through two float conversions; passing such a
    // difference on would bounce a change between mirror and plug-in.
    constexpr float valueTolerance = 1.0e-6f;

    const juce::Colour enabledColour (0xffffd700);
    const juce::Colour liveColour (0xffadd8e6);

    void styleSwitch (MidiParam& parameter, int iconId, juce::Colour colour)
    {
        parameter.setMidiMode (1);

        if (auto* icon = StyleSheet::getInstalled().getIcon (iconId))
            parameter.getValueObject()->icon.path = icon->getPath();

        parameter.getValueObject()->setColour (colour);
    }

    // An instrument is asked for a stereo output and no input, any other plug-in for stereo in and
    // out.
    juce::AudioProcessor::BusesLayout layoutFor (const juce::PluginDescription& description)
    {
        juce::AudioProcessor::BusesLayout layout;

        if (! description.isInstrument)
            layout.inputBuses.add (juce::AudioChannelSet::stereo());

        layout.outputBuses.add (juce::AudioChannelSet::stereo());
        return layout;
    }

    void showWarningBox (const juce::String& title, const juce::String& text)
    {
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, title, text);
    }

    using PluginHook = InstalledHook<void (juce::AudioProcessor&)>;

    // A function-local static is built at first use, so the hook exists whichever code asks for it
    // first.
    PluginHook& windowCloser()
    {
        static PluginHook hook;
        return hook;
    }

    PluginHook& rowResetter()
    {
        static PluginHook hook;
        return hook;
    }

    /** Views live on the message thread; another thread reaches them under its lock. */
    void callViewHook (const PluginHook& hook, juce::AudioProcessor* plugin)
    {
        // Gained at once on the message thread. A worker that is asked to exit while waiting gives
        // up, and the hook is not called.
        const juce::MessageManagerLock messageLock (juce::Thread::getCurrentThread());

        if (! messageLock.lockWasGained())
            return;

        if (const auto function = hook.get(); function != nullptr && plugin != nullptr)
            function (*plugin);
    }
}

void PluginEffect::setViewHooks (ViewHooks hooks)
{
    windowCloser().install (std::move (hooks.closeWindows));
    rowResetter().install (std::move (hooks.resetRows));
}

void PluginEffect::closeWindowsOfPlugin()
{
    callViewHook (windowCloser(), plugin.get());
}

void PluginEffect::resetRowsOfPlugin()
{
    callViewHook (rowResetter(), plugin.get());
}

PluginEffect::PluginEffect (EffectsHost* owningHost)
    : enabledParam ("enabled", buttonRange),
      mixParam ("Mix", juce::NormalisableRange<float> (0.0f, 100.0f)),
      liveParam ("Live", buttonRange),
      host (owningHost)
{
    showLoadError = showWarningBox;

    enabledParam.setUnitValue (1.0f);
    styleSwitch (enabledParam, IconSet::bypass, enabledColour);

    mixParam.setUnits ("%");
    mixParam.setUnitValue (100.0f);

    liveParam.setUnitValue (0.0f);
    styleSwitch (liveParam, IconSet::lightning, liveColour);

    // The ramp is counted in samples, so its duration follows the rate: about 21 ms at 48000 Hz.
    // It starts fully dry.
    wetLevel.reset (wetRampSamples);
    wetLevel.setCurrentAndTargetValue (0.0f);

    {
        // Without a thread argument this waits until the lock is gained, so the ten mirrors exist
        // once construction ends. The message thread must not be waiting for the constructing
        // thread meanwhile.
        const juce::MessageManagerLock lock;

        for (int i = 0; i < numInitialMirrorParameters; ++i)
            appendMirrorParameter ("plugEffectParam" + juce::String (i), "p" + juce::String (i));
    }

    enabledParam.addChangeListener (this);
    liveParam.addChangeListener (this);
    enabledParam.setControlsEnabled (true);
}

PluginEffect::~PluginEffect()
{
    // The plug-in's windows close while the plug-in is still whole.
    closeWindowsOfPlugin();

    // Listeners are taken off before anything is torn down, so that no callback reaches a node
    // that is partly destroyed.
    enabledParam.removeChangeListener (this);
    liveParam.removeChangeListener (this);

    for (auto* mirror : parameters)
        mirror->removeChangeListener (this);

    if (plugin != nullptr)
    {
        plugin->removeListener (this);

        if (host != nullptr)
        {
            // The lock belongs to the plug-in, so it is released at the end of this scope, before
            // the plug-in is destroyed.
            const juce::ScopedLock callbackLock (plugin->getCallbackLock());
            plugin->suspendProcessing (true);
        }

        plugin->releaseResources();
    }

    InternalPlugin::end (std::move (plugin));
}

MidiParam* PluginEffect::appendMirrorParameter (const juce::String& identifier, const juce::String& name)
{
    auto* mirror = addParameter (std::make_unique<MidiParam> (identifier, juce::NormalisableRange<float> (0.0f, 1.0f)));
    mirror->setName (name);
    mirror->addChangeListener (this);
    return mirror;
}

//==============================================================================
namespace
{
    struct RateAndBlock
    {
        double sampleRate;
        int blockSize;
    };

    RateAndBlock sharedRateAndBlock (const MySharedData& shared)
    {
        // Rate and block size fall back independently: a set-up with 48000 Hz and no buffer size
        // gives 48000 and 512.
        return { shared.deviceSetup.sampleRate > 0.0 ? shared.deviceSetup.sampleRate : fallbackSampleRate,
                 shared.deviceSetup.bufferSize > 0 ? shared.deviceSetup.bufferSize : fallbackBlockSize };
    }
}

void PluginEffect::loadPlugin()
{
    auto& shared = sharedData.get();
    const auto type = shared.knownPluginList.getTypeForIdentifierString (pluginId);

    if (type == nullptr)
    {
        // The request is withdrawn, so `getPluginId` names the running plug-in again, or nothing
        // when the node is empty.
        pluginId = hostedPluginId;
        return;
    }

    // Happens before the creation is tried, so the old plug-in's windows are closed even if it
    // then stays hosted.
    closeWindowsOfPlugin();

    const auto [sampleRate, blockSize] = sharedRateAndBlock (shared);
    juce::String error;
    // Created outside `nodeLock`: the old plug-in can go on processing while a slow one loads.
    auto instance = shared.formatManager.createPluginInstance (*type, sampleRate, blockSize, error);

    // An instance that arrives together with an error text counts as failed too and is destroyed
    // on return.
    if (instance == nullptr || error.isNotEmpty())
    {
        // The plug-in hosted so far stays hosted, listened to and named.
        pluginId = hostedPluginId;

        if (isMessageThread() && showLoadError != nullptr)
            showLoadError ("Error", "Sorry, Plugin cannot load.\n\n" + error);

        return;
    }

    // The plug-in that goes takes its embedded panels with it before it is deleted.
    resetRowsOfPlugin();

    if (plugin != nullptr)
        plugin->removeListener (this);

    // Held to the end, so the swap, the identifier and the mirror change as one step for whoever
    // takes this lock.
    const juce::ScopedLock lock (nodeLock);

    // The layout has to be set before `prepareToPlay`, which sizes the plug-in's resources for its
    // channels. The result is not tested: a plug-in that refuses keeps its own layout.
    instance->setBusesLayout (layoutFor (*type));
    instance->prepareToPlay (sampleRate, blockSize);
    instance->setPlayHead (&shared.playHead);
    instance->addListener (this);

    replacePlugin (std::move (instance));
    hostedPluginId = pluginId;

    enabledParam.setControlsEnabled (true);
    rebuildParameterMirror();
    sendChangeMessage();
}

// Takes a finished plug-in, so there is no creation that could fail, and the old one can go first.
// Null is ignored before anything is touched.
void PluginEffect::hostInternalPlugin (std::unique_ptr<InternalPlugin> newPlugin)
{
    if (newPlugin == nullptr)
        return;

    const juce::ScopedLock lock (nodeLock);

    if (plugin != nullptr)
        unloadPlugin();

    // Needed after an unload, which has just disabled this control.
    enabledParam.setControlsEnabled (true);

    juce::PluginDescription description;
    newPlugin->fillInPluginDescription (description);
    // The identifier comes from the plug-in itself. Setting both members lets a later failed
    // `loadPlugin` fall back to it.
    pluginId = hostedPluginId = description.createIdentifierString();

    auto& shared = sharedData.get();
    const auto [sampleRate, blockSize] = sharedRateAndBlock (shared);

    newPlugin->addListener (this);
    // A device at 22050 Hz gives 44100 here, one at 96000 Hz stays at 96000. `prepareHosted`
    // applies the same floor.
    newPlugin->prepareToPlay (juce::jmax (sampleRate, lowestInternalRate), blockSize);
    newPlugin->setPlayHead (&shared.playHead);

    replacePlugin (std::move (newPlugin));
    // Goes through `plugin`, as `newPlugin` is empty after the move. This node is already a
    // listener, so the call comes back to `audioProcessorChanged` and sends the change message
    // that `loadPlugin` sends directly.
    plugin->updateHostDisplay (juce::AudioProcessorListener::ChangeDetails().withProgramChanged (true));
    rebuildParameterMirror();
}

// The callers hold `nodeLock`. The members describe the new state before the old plug-in is
// released, so nothing here still refers to the one that goes. With null the cast gives null, and
// the node is neither native nor hosting.
void PluginEffect::replacePlugin (std::unique_ptr<juce::AudioPluginInstance> newPlugin)
{
    auto previous = std::move (plugin);
    plugin = std::move (newPlugin);
    internalPlugin = dynamic_cast<InternalPlugin*> (plugin.get());
    // Read without the lock by the chain's `process`, which skips the slot while this is false.
    hosting = plugin != nullptr;

    if (previous != nullptr)
        previous->releaseResources();

    // A node may let go of its plug-in on the load-save thread: the plug-in ends so that no view
    // on the message thread meets it half torn down.
    InternalPlugin::end (std::move (previous));
}

void PluginEffect::unloadPlugin()
{
    if (plugin == nullptr)
        return;

    const juce::MessageManagerLock messageLock (juce::Thread::getCurrentThread());

    // Without the lock the unload is given up and the plug-in stays hosted.
    if (! messageLock.lockWasGained())
        return;

    // The lock is re-entrant, so `hostInternalPlugin` can call this while already holding it.
    const juce::ScopedLock lock (nodeLock);

    {
        // Limited to this scope because the lock is a member of the plug-in that `replacePlugin`
        // destroys below.
        const juce::ScopedLock callbackLock (plugin->getCallbackLock());
        closeWindowsOfPlugin();
        resetRowsOfPlugin();
        plugin->removeListener (this);
    }

    enabledParam.setNormalisedValue (0.0f, true, 0.0);
    enabledParam.setControlsEnabled (false);

    replacePlugin (nullptr);
    pluginId = hostedPluginId = {};
    sendChangeMessage();
}

void PluginEffect::prepare (double sampleRate, int blockSize)
{
    // Waits for the lock, unlike `process`, which only tries it.
    const juce::ScopedLock lock (nodeLock);
    prepareHosted (sampleRate, blockSize);
}

void PluginEffect::prepareHosted (double sampleRate, int blockSize)
{
    midiCopy.ensureSize (reservedMidiBytes);

    auto numChannels = 2;

    if (plugin != nullptr)
    {
        plugin->prepareToPlay (isNative() ? juce::jmax (sampleRate, lowestInternalRate) : sampleRate, blockSize);
        // At least stereo, more if the plug-in needs it: 2 inputs and 6 outputs give 6 channels.
        numChannels = juce::jmax (numChannels, plugin->getTotalNumInputChannels(), plugin->getTotalNumOutputChannels());
    }

    reserveWorkBuffer (blockSize);
    // The length does not shrink: a buffer of 1024 samples keeps them when a block size of 256 is
    // prepared.
    workBuffer.setSize (numChannels, juce::jmax (blockSize, workBuffer.getNumSamples()), true, true, true);
}

//==============================================================================
juce::PluginDescription PluginEffect::getPluginDescription() const
{
    juce::PluginDescription description;

    if (plugin != nullptr)
        plugin->fillInPluginDescription (description);

    return description;
}

int PluginEffect::getNumHostedParameters() const
{
    // The qualified call picks the internal parameter array, since `AudioProcessor` has a
    // `getNumParameters` of its own.
    if (internalPlugin != nullptr)
        return internalPlugin->ObjectWithParamArray::getNumParameters();

    return plugin != nullptr ? plugin->getParameters().size() : 0;
}

int PluginEffect::getIndexInHost() const
{
    return host != nullptr ? host->indexOfNode (this) : -1;
}

ParameterValueObject* PluginEffect::getParameterControl (int index) const
{
    // Mirrors exist even in an empty node, so the plug-in is checked to keep unused ones from
    // being shown as controls.
    return plugin != nullptr ? getParameterValueObject (index) : nullptr;
}

//==============================================================================
void PluginEffect::setLiveMode (bool live)
{
    liveParam.setUnitValue (live ? 1.0f : 0.0f);
    enabledParam.setMidiMode (live ? 2 : 1);

    auto* enabledControl = enabledParam.getValueObject();

    if (enabledControl == nullptr)
        return;

    // 0x80 out of 0xff is about half opaque.
    const auto fadedGold = enabledColour.withAlpha ((juce::uint8) 0x80);

    if (liveParam.getUnitValue() != 0.0f && ! live && enabledParam.getUnitValue() != 1.0f)
    {
        enabledParam.setNormalisedValue (1.0f, true, 0.0);
        enabledControl->setColour (fadedGold);
    }
    else
    {
        enabledControl->setColour (live ? liveColour : fadedGold);
    }

    // Comes back asynchronously to `changeListenerCallback`, which sets the mirrors' controls to
    // match "enabled" again.
    enabledParam.sendChangeMessage();
}

void PluginEffect::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &liveParam)
    {
        setLiveMode (liveParam.getUnitValue() != 0.0f);
        return;
    }

    if (source == &enabledParam)
    {
        const auto enabled = enabledParam.getUnitValue() != 0.0f;

        for (auto* mirror : parameters)
            mirror->setControlsEnabled (enabled);

        return;
    }

    // An internal plug-in shares its value objects with the mirror, so there is nothing to pass
    // on.
    if (plugin == nullptr || isNative())
        return;

    const auto& hosted = plugin->getParameters();

    // The mirror may be longer than the hosted list: with 10 mirrors and 3 hosted parameters the
    // walk ends after 3. A value that has just come from the plug-in already matches and is not
    // sent back.
    for (int i = 0; i < juce::jmin (parameters.size(), hosted.size()); ++i)
        if (parameters.getUnchecked (i) == source)
            if (const auto value = parameters.getUnchecked (i)->getValue(); ! juce::isWithin (value, hosted[i]->getValue(), valueTolerance))
                hosted[i]->setValue (value);
}

// The return path for external plug-ins. An index that has no mirror is ignored.
void PluginEffect::audioProcessorParameterChanged (juce::AudioProcessor*, int index, float newValue)
{
    if (isNative())
        return;

    // Set without notification, so that the change does not travel back to the plug-in.
    if (auto* mirror = getParameter (index); mirror != nullptr && ! juce::isWithin (mirror->getValue(), newValue, valueTolerance))
        mirror->setNormalisedValue (newValue, false, 0.0);
}
