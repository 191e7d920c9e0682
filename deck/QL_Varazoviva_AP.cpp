/*
 * Drives one block through the decks and turns the first deck's speed into either a stereo tone or
 * MIDI. The constructor makes the decks before anything asks for the output deck, and
 * prepareInternal sizes the buffers that processInternal then reuses. Each block feeds the input
 * to the manager, runs the decks, clears the audio and then writes the output the current mode
 * selects. The mode and the symmetric flag are atomics, written by setters and by the state
 * restore and read while a block is processed. Settings go through the settings tree, while the
 * output set-up and the decks' extra state go through the tree the caller passes in.
 */
#include "deck/QL_Varazoviva_AP.h"

#include "base/shell/InstalledHook.h"
#include "params/model/StateProperty.h"
#include "plugin/frame/PlugLoadSave.h"
#include "sampler/AudioPlayer.h"

// These strings are the names under which saved state is found again. Changing one makes older
// state look as if the key were missing, and restoreExtraState then keeps the current value.
const juce::Identifier QL_Varazoviva_AP::stateChildType ("Quorlane");
const juce::Identifier QL_Varazoviva_AP::outputModeKey ("outputMode");
const juce::Identifier QL_Varazoviva_AP::outputTimecodeKey ("outputTimecode");
const juce::Identifier QL_Varazoviva_AP::symmetricKey ("symmetric");
const juce::Identifier QL_Varazoviva_AP::scratchOutMessageKey ("scratchOutMessage");
const juce::Identifier QL_Varazoviva_AP::rangeKey ("range");
const juce::Identifier QL_Varazoviva_AP::skewKey ("skew");

namespace
{
    // Stand in the shared device set-up until prepareInternal puts the real rate and block size
    // there.
    constexpr double initialSampleRate = 44100.0;
    constexpr int initialBlockSize = 512;

    // Room for a busy block's MIDI, so the copies never grow on the audio thread.
    constexpr size_t reservedMidiBytes = 8192;

    // The framework's bus properties are reachable only from a processor, hence the parameter.
    template <typename Buses>
    Buses vinylBuses()
    {
        return Buses().withInput ("Vinyl In", juce::AudioChannelSet::stereo(), true)
                   .withOutput ("Out", juce::AudioChannelSet::stereo(), true);
    }

    // The function-local static is built on first use, so installing does not depend on the
    // initialisation order of other files. All instances share the one hook.
    InstalledHook<juce::AudioProcessorEditor* (QL_Varazoviva_AP&)>& editorMaker()
    {
        static InstalledHook<juce::AudioProcessorEditor* (QL_Varazoviva_AP&)> hook;
        return hook;
    }

    InstalledHook<juce::Component* (QL_Varazoviva_AP&)>& panelMaker()
    {
        static InstalledHook<juce::Component* (QL_Varazoviva_AP&)> hook;
        return hook;
    }

    // Reads a stored template such as "e0 00 40". Anything but exactly three bytes, or a first
    // byte without its top bit set, gives the fallback: "40 00 00" is refused because 0x40 is a
    // data byte, not a status.
    juce::MidiMessage messageFromHex (const juce::String& text, const juce::MidiMessage& fallback)
    {
        juce::MemoryBlock bytes;
        bytes.loadFromHexString (text);

        if (bytes.getSize() != 3 || (static_cast<const juce::uint8*> (bytes.getData())[0] & 0x80) == 0)
            return fallback;

        return juce::MidiMessage (bytes.getData(), (int) bytes.getSize());
    }
}

QL_Varazoviva_AP::QL_Varazoviva_AP()
    : InternalPlugin (vinylBuses<BusesProperties>()),
      range ("Range", juce::NormalisableRange<float> (0.0f, 1.0f)),
      skew ("Skew", juce::NormalisableRange<float> (0.0f, 1.0f))
{
    // The module's preview player is the sampler's.
    AudioPlayer::installAsPreviewPlayer();

    manager.makeDecks();

    // Plain pointers to the manager's decks. getOutputDeck dereferences the first entry unchecked,
    // so at least one deck must exist by now.
    for (int i = 0; i < manager.getNumDecks(); ++i)
        outputDecks.add (manager.getDeck (i));

    setUpParameters();

    shared->deviceSetup.sampleRate = initialSampleRate;
    shared->deviceSetup.bufferSize = initialBlockSize;

    attachMidiInputCallbacks();
    uniqueId = pluginTypeNumber;

    // Has to join the list before registerParameters walks it, or the host would not see it.
    addParameter (std::make_unique<MidiParam> ("Gain", juce::NormalisableRange<float> (0.0f, 1.0f)));
    registerParameters();

    work.ensureSize (reservedMidiBytes);
    midiSender.openDefaultOutput (shared->getAudioDeviceManager());
}

QL_Varazoviva_AP::~QL_Varazoviva_AP()
{
    // The base's destructor writes the settings file but can no longer reach the decks, so their
    // part goes into the tree here, once the load-save thread can no longer be using it. The
    // content rescanners call into this processor too, so they end first.
    stopContentRescans();
    loadSaveThread->close (PlugLoadSave::ownerStopTimeoutMs);

    if (isRootProcessor)
        manager.saveSettings (settingsTree);

    midiSender.close();

    // The framework's parameter list owns the registered parameters and deletes them.
    parameters.removeRange (0, juce::jmin (parameters.size(), getParameters().size()), false);
}

void QL_Varazoviva_AP::setUpParameters()
{
    range.setName ("Range");
    range.setRange (5.0f, 100.0f);
    range.setUnits ("%");
    range.setDefaultValue (50.0f);
    range.setUnitValue (50.0f);

    skew.setName ("Skew");
    skew.setRange (0.2f, 5.0f);
    // Puts skew 1 at the middle of the control, although 1 lies far nearer to 0.2 than to 5 on a
    // linear scale.
    skew.setSkewForCentre (1.0f);
    skew.setUnits ({});
    skew.setDefaultValue (1.0f);
    skew.setUnitValue (1.0f);
}

void QL_Varazoviva_AP::registerParameters()
{
    for (auto* parameter : parameters)
    {
        // Qualified to reach the framework's own registration, which takes ownership of the
        // pointer. The same object stays in the parameters list too, so the destructor has to drop
        // it there without deleting it.
        juce::AudioProcessor::addParameter (parameter);
        parameter->addListener (this);
    }
}

//==============================================================================
void QL_Varazoviva_AP::setViewMakers (ViewMakers makers)
{
    editorMaker().install (std::move (makers.editor));
    panelMaker().install (std::move (makers.panel));
}

juce::AudioProcessorEditor* QL_Varazoviva_AP::createEditor()
{
    // The local is both tested and called, so a maker replaced in between cannot matter here.
    if (const auto maker = editorMaker().get())
        return maker (*this);

    return new juce::GenericAudioProcessorEditor (*this);
}

juce::Component* QL_Varazoviva_AP::createPanel()
{
    const auto maker = panelMaker().get();
    return maker != nullptr ? maker (*this) : nullptr;
}

void QL_Varazoviva_AP::setPlayHead (juce::AudioPlayHead* newPlayHead)
{
    juce::AudioPluginInstance::setPlayHead (newPlayHead);

    for (auto* deck : outputDecks)
        deck->setPlayHead (newPlayHead);
}

bool QL_Varazoviva_AP::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    // Counts channels on the main buses only, so any two-channel set passes, not just stereo.
    return layouts.getMainInputChannelSet().size() == 2 && layouts.getMainOutputChannelSet().size() == 2;
}

const juce::String QL_Varazoviva_AP::getInputChannelName (int index) const
{
    static const char* const names[] = { "Vinyl L", "Vinyl R", "REC L", "REC R" };
    return juce::isPositiveAndBelow (index, (int) std::size (names)) ? names[index] : "none";
}

//==============================================================================
void QL_Varazoviva_AP::prepareInternal (double sampleRate, int maximumBlockSize)
{
    for (auto* deck : outputDecks)
        deck->prepareToPlay (sampleRate, maximumBlockSize);

    // Lets outputSpeeds fill the vector later without allocating, for blocks up to this size. A
    // negative size counts as 0.
    steadySpeeds.reserve ((size_t) juce::jmax (0, maximumBlockSize));

    shared->deviceSetup.sampleRate = sampleRate;
    shared->deviceSetup.bufferSize = maximumBlockSize;

    setRootProcessor();
}

// Refills the scratch buffer with the raw event bytes. Clearing keeps the storage, so a copy
// allocates only when a block holds more bytes than any before it and more than the reserve.
void QL_Varazoviva_AP::copyMidi (const juce::MidiBuffer& source) noexcept
{
    work.clear();
    work.data.addArray (source.data.begin(), source.data.size());
}

void QL_Varazoviva_AP::processInternal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const auto numSamples = buffer.getNumSamples();

    // Each of the three stages gets its own fresh copy of the block's MIDI, so whatever one does
    // to the copy cannot reach the next, and the host's buffer stays as it came.
    copyMidi (midi);
    manager.processInputs (buffer, work, isNonRealtime());

    copyMidi (midi);
    manager.process (buffer, work);

    copyMidi (midi);
    getOutputDeck().processMidiAndAutomation (numSamples, work);

    // The decks have read the input by now. Clearing here makes silence the result for MIDI modes,
    // for unknown modes and for a tone that renders nothing.
    buffer.clear();
    // Read once, so a change from another thread takes effect between blocks and not halfway
    // through one.
    const auto mode = outputMode.load();

    if (mode == toneOutput)
    {
        tone.render (buffer, outputSpeeds (numSamples), numSamples, getSampleRate());
        return;
    }

    if (mode != absoluteMidiOutput && mode != relativeMidiOutput)
        return;

    // MIDI works from one speed for the whole block, unlike the tone, which takes one per sample.
    // The messages join those already in the host's buffer, and the sender gets them all.
    midiTranslation.addMessages (midi, mode, getOutputDeck().currentSpeedDisplay.getUnitValue(), midiShape(), numSamples);
    midiSender.push (midi);
}

// Gives one speed per sample, or null when the reserve is too small. With room for 512, a
// 1024-sample block without matching deck speeds gets null, and the tone leaves the cleared buffer
// silent. The pointer refers to storage that later blocks reuse, so it must not be kept.
const float* QL_Varazoviva_AP::outputSpeeds (int numSamples) noexcept
{
    auto& deck = getOutputDeck();
    const auto& speeds = deck.getSpeeds();

    if ((int) speeds.size() == numSamples)
        return speeds.data();

    // A deck that rendered no speeds for this block holds its published one.
    if ((int) steadySpeeds.capacity() < numSamples)
        return nullptr;

    steadySpeeds.assign ((size_t) numSamples, deck.currentSpeedDisplay.getUnitValue());
    return steadySpeeds.data();
}

MidiTranslation::Shape QL_Varazoviva_AP::midiShape() const noexcept
{
    const auto& speedRange = getOutputDeck().currentSpeedDisplay.getNormalisableRange();
    // The width is the whole span of the speed range: -16 to 16 would give 32.
    return { range.getUnitValue(), skew.getUnitValue(), speedRange.end - speedRange.start, symmetric.load() };
}

//==============================================================================
void QL_Varazoviva_AP::setOutputMode (int mode)
{
    outputMode = mode;
    sendChangeMessage();

    // Keeps the saved state in step with the mode, with no undo step.
    if (stateTree.isValid())
        stateTree.setProperty (outputModeKey, mode, nullptr);
}

void QL_Varazoviva_AP::loadSettings()
{
    InternalPlugin::loadSettings();
    manager.loadSettings (settingsTree);
}

bool QL_Varazoviva_AP::saveSettings()
{
    // The base writes the file, so the decks' part goes into the tree first.
    manager.saveSettings (settingsTree);
    return InternalPlugin::saveSettings();
}

// A ValueTree copy refers to the same underlying node, so what is set here reaches the caller's
// tree.
void QL_Varazoviva_AP::saveExtraState (juce::ValueTree state)
{
    state.getOrCreateChildWithName (stateChildType, nullptr);

    state.setProperty (outputModeKey, outputMode.load(), nullptr);
    state.setProperty (outputTimecodeKey, tone.getType(), nullptr);
    state.setProperty (symmetricKey, symmetric.load(), nullptr);
    state.setProperty (rangeKey, range.getUnitValue(), nullptr);
    state.setProperty (skewKey, skew.getUnitValue(), nullptr);

    const auto message = midiTranslation.getTemplate();
    state.setProperty (scratchOutMessageKey, juce::String::toHexString (message.getRawData(), message.getRawDataSize()), nullptr);

    for (auto* deck : outputDecks)
        deck->saveExtraState (state);
}

void QL_Varazoviva_AP::restoreExtraState (juce::ValueTree state)
{
    state.getOrCreateChildWithName (stateChildType, nullptr);

    // Missing keys keep the current set-up; text that is no number reads as 0.
    if (state.hasProperty (outputModeKey))
        outputMode = (int) state[outputModeKey];

    if (state.hasProperty (outputTimecodeKey))
        tone.setType ((int) state[outputTimecodeKey]);

    if (state.hasProperty (symmetricKey))
        symmetric = (bool) state[symmetricKey];

    // The curve's shape keeps its value where the stored one is missing or no number.
    for (auto [key, parameter] : { std::pair { &rangeKey, &range }, std::pair { &skewKey, &skew } })
        parameter->setUnitValue ((float) StateProperty::readNumber (state, *key, parameter->getUnitValue()));

    // Unreadable text falls back to the template already in use, so a damaged entry changes
    // nothing.
    if (state.hasProperty (scratchOutMessageKey))
        midiTranslation.setTemplate (messageFromHex (state[scratchOutMessageKey].toString(), midiTranslation.getTemplate()));

    for (auto* deck : outputDecks)
        deck->restoreExtraState (state);

    // Sent last, so listeners find the output set-up and the decks already restored.
    sendChangeMessage();
}

void QL_Varazoviva_AP::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // A new default MIDI output takes over from the next block.
    if (source == &shared->getAudioDeviceManager())
        midiSender.openDefaultOutput (shared->getAudioDeviceManager());

    InternalPlugin::changeListenerCallback (source);
}
