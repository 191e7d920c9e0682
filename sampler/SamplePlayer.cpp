/*
 * Keeps one audio clip ready to play and carries it through loading, starting, stopping and
 * resetting. A play request enters the lock-free event queue, and the start itself seeks the
 * shifter, sets the level and retriggers the envelope. Calls that belong to the message thread set
 * bits in a pending-work word, and the asynchronous update runs them there in a fixed order.
 * Finished clip loads and changes to the effects chain return as change messages. The shifter
 * reads the clip's own sample buffer, so its source is attached and detached under the callback
 * lock.
 */
#include "sampler/SamplePlayer.h"

#include "base/shell/InstalledHook.h"
#include "dsp/codecs/AudioFileFormats.h"
#include "host/chain/EffectsHost.h"
#include "sampler/clip/ClipMetadata.h"
#include "sampler/SampleTiming.h"
#include "sampler/SamplePlayerMidiAdaptor.h"
#include "platform/MessageThreadQuery.h"

namespace
{
    // Velocities below this level in dB are silence.
    constexpr double silentDecibels = -100.0;

    // The velocity curve: 80 dB over the fifth root of the velocity.
    constexpr double velocityRangeDecibels = 80.0, velocityCurvePower = 0.2;

    // The tags a file's tempo is read from, in order; the last is the tempo of a WAV's acid chunk.
    const char* const tempoTags[] { "bpm", "tempo", "acid tempo" };

    /** The tempo a file's tags give, 0 when none gives a positive one. */
    double readTrackTempo (const juce::File& file)
    {
        juce::AudioFormatManager formats;
        AudioFileFormats::registerWith (formats);

        // An unreadable file gives no reader and so a tempo of 0. A tag that is missing or is not
        // a number reads as 0 and the next one is tried: with no "bpm" and a "tempo" of 126.5, the
        // answer is 126.5.
        if (auto reader = std::unique_ptr<juce::AudioFormatReader> (formats.createReaderFor (file)))
            for (const auto* tag : tempoTags)
                if (const auto tempo = reader->metadataValues.getValue (tag, {}).getDoubleValue(); tempo > 0.0 && std::isfinite (tempo))
                    return tempo;

        return 0.0;
    }

    // Room reserved for a block's MIDI copies.
    constexpr size_t reservedMidiBytes = 8192;

    // A new velocity's level is reached over this time.
    constexpr double gainRampSeconds = 0.01;

    // The rate ramp holds this many times the largest block.
    constexpr int rateRampBlocks = 10;

    InstalledHook<juce::Component* (SamplePlayer&)>& panelMaker()
    {
        // Built at the first call, so it exists however early start-up code installs a maker. One
        // hook serves the whole program, not one player.
        static InstalledHook<juce::Component* (SamplePlayer&)> hook;
        return hook;
    }
}

void SamplePlayer::setPanelMaker (PanelMaker maker)
{
    panelMaker().install (std::move (maker));
}

juce::Component* SamplePlayer::createPanel()
{
    const auto maker = panelMaker().get();
    return maker != nullptr ? maker (*this) : nullptr;
}

SamplePlayer::SamplePlayer()
    : InternalPlugin (BusesProperties().withInput ("In", juce::AudioChannelSet::stereo())
                                       .withOutput ("Out", juce::AudioChannelSet::stereo()))
{
    // -1 marks a play point as unset; a real point is a share of the clip from 0 to 1.
    for (auto& point : playPoints)
        point.store (-1.0f);

    // Play point 1 is the clip start until the user sets it.
    playPoints[0].store (0.0f);

    // The parameters must exist before the triggers are listened to and before the shifter is
    // given their value objects below.
    createParameters();
    listenToTriggers();

    shifter.setParameters ({ param (loopIndex)->getValueObject(), param (speedIndex)->getValueObject(),
                             param (tempoRatioIndex)->getValueObject(), param (pitchIndex)->getValueObject() });

    clip.addChangeListener (this);
    renderer.addChangeListener (this);
    midiAdaptor = std::make_unique<SamplePlayerMidiAdaptor> (*this);

    // Made here, on the thread that makes the player, so that no state save from a host's
    // thread has to create it.
    getEffectsHost();
}

// Takes the player apart from the outside in: what can call back into it goes first, then the
// threads that work on its clip, then its links to the parameters and the deck. The members are
// still whole while this runs, which leaving the deck needs, as it passes on the effects host's
// pointer.
SamplePlayer::~SamplePlayer()
{
    midiAdaptor.reset();
    cancelPendingUpdate();
    // From here weak references to the player read as null, so a late answer finds nobody.
    masterReference.clear();
    clip.removeChangeListener (this);
    renderer.removeChangeListener (this);
    effectsHost->removeChangeListener (this);
    // Both threads get up to 3 seconds to end, because the buffers they work on are destroyed with
    // the members.
    renderer.stopThread (3000);
    clip.stopThread (3000);

    for (int index = 0; index < numPlayerParameters; ++index)
        if (auto* parameter = param (index); parameter != nullptr && parameter->getValueObject() != nullptr)
            parameter->getValueObject()->removeListener (this);

    shifter.setParameters ({});
    leaveLinkedDeck();
}

void SamplePlayer::setLinkedDeck (LinkedDeck* deck) noexcept
{
    // Leaving comes before the pointer changes, since the old deck has to be told. Setting the
    // same deck again must not make it forget this player.
    if (deck != linkedDeck)
        leaveLinkedDeck();

    linkedDeck = deck;
}

void SamplePlayer::leaveLinkedDeck() noexcept
{
    // The deck keeps no pointer to a player, nor a view of its effects, that is not linked to it.
    if (linkedDeck == nullptr)
        return;

    linkedDeck->forgetSamplePlayer (this);

    if (effectsHost != nullptr)
        linkedDeck->forgetEffectsHost (effectsHost.get());
}

//==============================================================================
void SamplePlayer::prepareInternal (double newSampleRate, int maximumBlockSize)
{
    const auto blockLength = juce::jmax (1, maximumBlockSize);
    sampleRate = newSampleRate;
    outputGain.reset (newSampleRate, gainRampSeconds);

    shifter.prepareShifter (newSampleRate, blockLength);
    setPlayConfigDetails (2, 2, newSampleRate, blockLength);
    envelope.setSampleRate ((int) newSampleRate);
    getEffectsHost().prepare (newSampleRate, blockLength);

    // Effects added since the play head was set learn it here.
    if (auto* head = getPlayHead())
        getEffectsHost().setPlayHeadForAll (head);

    // The ramp grows but never shrinks. With blocks of 512 it holds 5120 floats; a later prepare
    // with 256 keeps that room.
    if (rateRampCapacity < rateRampBlocks * blockLength)
    {
        rateRampCapacity = rateRampBlocks * blockLength;
        rateRamp.realloc ((size_t) rateRampCapacity);
    }

    // The last argument keeps the present allocation when it is large enough; the old contents are
    // not preserved.
    outputBuffer.setSize (2, blockLength, false, false, true);
    midiIn.ensureSize (reservedMidiBytes);
    midiOut.ensureSize (reservedMidiBytes);
    clip.targetSampleRate = (float) newSampleRate;
}

void SamplePlayer::setPlayHead (juce::AudioPlayHead* newPlayHead)
{
    // A null play head is ignored, so the last one set stays in use.
    if (newPlayHead == nullptr || newPlayHead == getPlayHead())
        return;

    InternalPlugin::setPlayHead (newPlayHead);
    getEffectsHost().setPlayHeadForAll (newPlayHead);
}

bool SamplePlayer::isBusyLoading() const noexcept
{
    // While the renderer trims a take, the clip's buffer is its own.
    return InternalPlugin::isBusyLoading() || clip.isBusy() || clip.isThreadRunning() || renderer.isThreadRunning();
}

EffectsHost& SamplePlayer::getEffectsHost()
{
    if (effectsHost == nullptr)
    {
        effectsHost = std::make_unique<EffectsHost>();
        effectsHost->setDisplayName (getName());
        effectsHost->addChangeListener (this);
        // Published last, so that a thread reading this pointer finds a host that already has its
        // name and its listener.
        effectsHostForAudio = effectsHost.get();
    }

    return *effectsHost;
}

juce::String SamplePlayer::slotPrefixFor (const MidiParam& parameter) const
{
    return effectsHost != nullptr ? effectsHost->slotPrefixFor (parameter) : juce::String();
}

juce::AudioPlayHead::PositionInfo SamplePlayer::getCurrentPosition() const noexcept
{
    return blockPosition.getPosition().orFallback (juce::AudioPlayHead::PositionInfo());
}

juce::String SamplePlayer::displayTitle() const
{
    const auto title = presetInfo.getProperty ("title").toString();
    return title.isNotEmpty() ? title : getName();
}

//==============================================================================
float SamplePlayer::valueOf (int index) const noexcept
{
    if (auto* parameter = param (index))
        return parameter->getUnitValue();

    return 0.0f;
}

void SamplePlayer::setValueOf (int index, float value) noexcept
{
    // An index without a parameter and a value that is not finite are dropped silently; reading
    // such an index gives 0.
    if (auto* parameter = param (index); parameter != nullptr && std::isfinite (value))
        parameter->setUnitValue (value);
}

bool SamplePlayer::hasAudio() const
{
    // A running take counts as audio although it may have no file yet, so it is asked first.
    if (recording.load())
        return true;

    if (clip.isThreadRunning())
        return false;

    return clip.getFile().existsAsFile() || clip.isReady();
}

bool SamplePlayer::hasAudioInBlock() const noexcept
{
    // `hasAudio` without the look at the disk, which the audio thread must not make.
    return recording.load() || (! clip.isThreadRunning() && clip.isReady());
}

bool SamplePlayer::isLongClip() const noexcept
{
    const auto rate = sampleRate.load();
    // The limit itself is not long: at 48000 Hz a clip must exceed 2,880,000 samples.
    return rate > 0.0 && clip.isReady() && (double) clip.samples.getNumSamples() > longClipSeconds * rate;
}

int SamplePlayer::clipLength() const noexcept
{
    // 0 also means "not ready", which callers test before they divide by the length or seek.
    return clip.isReady() ? clip.samples.getNumSamples() : 0;
}

float SamplePlayer::playPoint (int index) const noexcept
{
    return juce::isPositiveAndBelow (index, numPlayPoints) ? playPoints[(size_t) index].load() : 0.0f;
}

void SamplePlayer::setPlayPoint (int index, float fraction) noexcept
{
    if (juce::isPositiveAndBelow (index, numPlayPoints) && std::isfinite (fraction))
        playPoints[(size_t) index].store (juce::jmin (fraction, 1.0f));
}

float SamplePlayer::position() const noexcept
{
    const auto length = clipLength();

    if (! started.load() || length == 0)
        return 0.0f;

    // Only the upper end is clamped; a read position before the clip's start gives a negative
    // share.
    return juce::jmin (1.0f, shifter.readPosition / (float) length);
}

float SamplePlayer::velocityToGain (float velocity) noexcept
{
    // The fifth root lifts soft velocities: 0.5 gives about 0.87, hence about -10.4 dB and a gain
    // near 0.30. Velocity 1 gives 0 dB, a gain of 1.
    const auto g = juce::jlimit (0.0, 1.0, std::pow ((double) juce::jmax (0.0f, velocity), velocityCurvePower));
    const auto decibels = velocityRangeDecibels * g - velocityRangeDecibels;

    if (! std::isfinite (decibels) || decibels <= silentDecibels)
        return 0.0f;

    return (float) std::pow (10.0, decibels / 20.0);
}

//==============================================================================
void SamplePlayer::play (double startSample, float velocity)
{
    // The request waits in the queue for the audio thread, so nothing has started when this
    // returns.
    queuedEvents.push ({ TriggerEventQueue::playRequest, velocity, 0, startSample });
}

void SamplePlayer::startPlaying (double startSample, float velocity) noexcept
{
    const auto length = clipLength();

    // Nothing to play: the transport, level and envelope stay as they were.
    if (length == 0)
        return;

    // An unset play point 1 counts as the clip start.
    if (startSample == -1.0)
        startSample = juce::jmax (0.0f, playPoint (0)) * (double) length;

    if (! std::isfinite (startSample))
        return;

    shifter.seekShifter (startSample, 1.0);

    // With phase hold or tempo following on, the shifter's block position is left alone instead of
    // moving to the start.
    if (valueOf (holdPhaseIndex) == 0.0f && valueOf (followTempoIndex) == 0.0f)
        shifter.blockPosition = (float) startSample;

    velocityGain = velocityToGain (velocity);
    started = true;
    armed = true;
    retriggerEnvelope (true);
    // Focusing calls the deck and sends change messages, so it is handed to the message thread.
    post (focusWork);
    // Clears the meters so that levels of the previous play do not linger.
    meterNode.outputRms.fill (0.0f);
    meterNode.outputPeak.fill (0.0f);
}

void SamplePlayer::stop() noexcept
{
    started = false;
    armed = false;
    stacking = false;
    releaseEnvelope();
}

void SamplePlayer::stopIfFinished() noexcept
{
    // A gated play stops wherever it is. The other modes stop at the clip's end; a player that is
    // not started reports position 0 and so does not reach that.
    if (playMode.load() == gatedMode || position() >= 1.0f)
        stop();
}

void SamplePlayer::stopAndReset()
{
    // Another thread leaves a flag and a work bit and returns at once; the reset has not happened
    // by then.
    if (! isMessageThread())
    {
        resetPending = true;
        post (resetWork);
        return;
    }

    setValueOf (launchIndex, 0.0f);
    stop();

    {
        // The source changes under the blocks' feet: wait for the block that runs.
        const juce::ScopedLock sl (getCallbackLock());

        started = false;
        armed = false;
        resetEnvelope();
        shifter.resetShifterTransport();
        shifter.clear();
        setValueOf (pitchIndex, 0.0f);
        setValueOf (rateOffsetIndex, 0.0f);
        setValueOf (tempoRatioIndex, 1.0f);
        stopAtMeasureEnd = false;
        setValueOf (recordIndex, 0.0f);
        setValueOf (stackIndex, 0.0f);
        recording = false;
        stacking = false;
        shifter.setShifterSource (nullptr);
    }

    // The shifter has let go of the samples above, so they can be emptied now. The recording room
    // is released after that, because during a take the clip refers to it.
    clip.clearClip();
    releaseRecordingReserve();
    resetPending = false;

    // Listeners hear of the reset only when the display was not already empty.
    if (displayState.exchange (emptyState) != emptyState)
        sendChangeMessage();
}

void SamplePlayer::focus()
{
    if (! isMessageThread())
    {
        post (focusWork);
        return;
    }

    if (linkedDeck != nullptr)
    {
        if (linkedDeck->getFocusedSamplePlayer() != this)
            linkedDeck->setFocusedSamplePlayer (this);

        linkedDeck->showEffectsHost (&getEffectsHost());
    }

    getEffectsHost().sendChangeMessage();
    sendChangeMessage();
}

//==============================================================================
void SamplePlayer::post (int work) noexcept
{
    // The bit is set before the update is triggered, so the handler cannot run for it and miss it.
    // Repeated requests merge into one.
    pendingWork.fetch_or (work);
    triggerAsyncUpdate();
}

void SamplePlayer::handleAsyncUpdate()
{
    // Takes and clears the bits in one step; work posted while this runs sets them anew and
    // triggers another update. The reset comes first, so that a take asked for in the same batch
    // is not wiped by it.
    const auto work = pendingWork.exchange (0);

    if ((work & resetWork) != 0)
        stopAndReset();

    if ((work & focusWork) != 0)
        focus();

    if ((work & startTakeWork) != 0)
        startRecording();

    if ((work & topUpWork) != 0)
        topUpRecordingReserve();

    if ((work & finishTakeWork) != 0)
        finishTake();

    if ((work & refreshWork) != 0)
        sendChangeMessage();
}

//==============================================================================
void SamplePlayer::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &clip)
        handleClipLoaded();
    else if (source == &renderer)
        handleLoopFinished();
    else if (source == effectsHost.get())
        sendChangeMessage();
    else
        InternalPlugin::changeListenerCallback (source);
}

void SamplePlayer::handleClipLoaded()
{
    // Leaves the settings alone during a take, while the clip still loads, and for a clip with no
    // file on disk. A pending play-when-loaded request then stays set.
    if (! hasAudio() || recording.load() || ! clip.isReady() || ! clip.getFile().existsAsFile())
        return;

    trackTempo = readTrackTempo (clip.getFile());

    if (isLooping())
        setBarsFromLength (clipLength());

    presetInfo.setProperty ("title", clip.getFile().getFileNameWithoutExtension(), nullptr);
    presetInfo.setProperty ("filename", clip.getFile().getFileName(), nullptr);

    // What the file tells about itself: names, tags, length, its first loop and a tempo.
    ClipMetadata::read (*this, clip.getFile(), estimateClipTempo());

    // Length wins over looping: a long clip stops following the tempo even with its loop switch
    // on. A short clip that does not loop keeps its setting.
    if (isLongClip())
        setValueOf (followTempoIndex, 0.0f);
    else if (isLooping())
        setValueOf (followTempoIndex, 1.0f);

    {
        // The lock keeps a running block from seeing its source change, as in the reset that
        // detaches it.
        const juce::ScopedLock sl (getCallbackLock());
        shifter.setShifterSource (&clip.samples);
    }

    applyPlayMode();

    // Reading and clearing the flag together makes one request start one play. It comes last, when
    // the source and the play mode are in place.
    if (playWhenLoaded.exchange (false))
        play (-1.0, 1.0f);

    sendChangeMessage();
}
