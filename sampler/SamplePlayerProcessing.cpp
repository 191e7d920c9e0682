/*
 * Produces one audio block of the sample player: queued events are drained, triggers are handled,
 * the clip is read through the shifter, and envelope, deck dip, velocity gain and effects shape
 * the result. processInternal fixes the order, because later steps use what earlier ones leave
 * behind, such as blockEvents, the rate ramp and the pending triggers. The flags started and armed
 * carry the playing state from block to block. isPlaying updates them as well as answering, so
 * where it is called matters.
 */
#include "sampler/SamplePlayer.h"

#include "host/chain/EffectsHost.h"
#include "dsp/blocks/LevelMeter.h"
#include "params/model/MeasureLength.h"

namespace
{
    // Incoming MIDI events this early in the block are passed on; later ones are not.
    constexpr int passedMidiWindow = 100;

    // A started clip counts as playing from this long before its start to this long after its end.
    constexpr double leadSeconds = 2.0, tailSeconds = 4.0;

    // How far the rate moves toward its target each block without a linked deck.
    constexpr float unlinkedSmoothing = 0.5f;

    // Below this rate a linked deck's player fades, down to the dip's depth at standstill.
    constexpr float dipRate = 0.1f, dipDecibels = -40.0f;

    // The host tempo when the host gives none.
    constexpr double defaultTempo = 120.0;
}

//==============================================================================
void SamplePlayer::processInternal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const auto numSamples = buffer.getNumSamples();

    // This return comes before keepEarlyMidi, so such a block is silent and passes on no MIDI at
    // all.
    if (clip.isBusy() || clip.isThreadRunning() || resetPending.load())
    {
        buffer.clear();
        midi.clear();
        return;
    }

    // The whole block's MIDI is copied first: the meter node and the effects read the copy, and
    // keepEarlyMidi refills midi from it at the end.
    midiIn.clear();
    midiIn.addEvents (midi, 0, -1, 0);

    if (outputBuffer.getNumSamples() < numSamples)
        outputBuffer.setSize (2, numSamples, false, false, true);   // a block longer than prepared

    // Refers to outputBuffer's memory, cut to this block's length, so the steps below can take the
    // sample count from out.
    juce::AudioBuffer<float> out (outputBuffer.getArrayOfWritePointers(), 2, numSamples);
    out.clear();
    captureBlockPosition();

    if (numSamples > 0 && getPlayHead() != nullptr)
    {
        midiOut.clear();
        meterNode.processMidi (midiIn, midiOut);

        if (auto* host = effectsHostForAudio.load())
            host->processMidi (midiIn, midiOut);

        // Queued events are not taken in this branch; they wait in the queue for a block that
        // reaches takeQueuedEvents.
        if (isLooping() && ! hostIsPlaying())
        {
            buffer.clear();
        }
        else
        {
            // While this is set, seekAtBlock moves the shifter directly. The setter restores the
            // old value when the scope ends.
            const juce::ScopedValueSetter<bool> inBlock (insideBlock, true);
            takeQueuedEvents();

            if (isPlaying())
                runRepeat (numSamples);

            handleTriggers();
            applyVelocity();
            quantiseLaunch (numSamples);
            render (buffer, out);
            keepRunning();
            finishOutput (out);

            // Only now may buffer be overwritten, as render reads the input from it. A mono buffer
            // gets the left channel; channels past the second stay cleared by render.
            for (int channel = 0; channel < juce::jmin (2, buffer.getNumChannels()); ++channel)
                buffer.copyFrom (channel, 0, out, channel, 0, numSamples);

            updateDisplayState();
        }
    }
    else
    {
        buffer.clear();
    }

    keepEarlyMidi (midi);
}

void SamplePlayer::captureBlockPosition() noexcept
{
    // Without a play head or a position the default is stored, so the previous block's position
    // does not linger.
    juce::AudioPlayHead::PositionInfo position;

    if (auto* head = getPlayHead())
        position = head->getPosition().orFallback (juce::AudioPlayHead::PositionInfo());

    blockPosition.setPosition (position);
}

void SamplePlayer::takeQueuedEvents() noexcept
{
    // Read once, so all launch presses taken in this block share one time.
    const auto now = clock();
    numBlockEvents = 0;

    // Play, seek and jump requests are carried out here in queue order; parameter events are
    // collected in blockEvents for the steps that follow.
    for (TriggerEventQueue::Event event; queuedEvents.pop (event);)
    {
        if (event.source == TriggerEventQueue::playRequest)
        {
            startPlaying (event.startSample, event.value);
            continue;
        }

        if (event.source == TriggerEventQueue::seekRequest)
        {
            shifter.seekShifter (event.startSample, 1.0);
            shifter.blockPosition = (float) event.startSample;
            continue;
        }

        if (event.source == TriggerEventQueue::jumpRequest)
        {
            // A pending trigger is enough to start a stopped player: the next isPlaying call sees
            // it and sets started.
            addPendingTrigger (event.startSample, event.time, event.value);
            continue;
        }

        // Only a press sets the time; a release, with value 0, leaves it alone.
        if (event.source == launchIndex && event.value > 0.0f)
            launchPressTime = now;

        blockEvents[(size_t) numBlockEvents++] = event;
    }
}

void SamplePlayer::seekAtBlock (double target) noexcept
{
    // The queue is drained early in the block, so a seek pushed from a later step would wait until
    // the next one.
    if (insideBlock)
        shifter.seekShifter (target, 1.0);
    else
        queuedEvents.push ({ TriggerEventQueue::seekRequest, 0.0f, 0, target });
}

void SamplePlayer::queueJump (double target, int offset) noexcept
{
    if (std::isfinite (target))
        queuedEvents.push ({ TriggerEventQueue::jumpRequest, 1.0f, juce::jmax (0, offset), target });
}

void SamplePlayer::moveTo (double target) noexcept
{
    // Queued even when called during a block, unlike seekAtBlock.
    if (std::isfinite (target))
        queuedEvents.push ({ TriggerEventQueue::seekRequest, 0.0f, 0, target });
}

void SamplePlayer::keepEarlyMidi (juce::MidiBuffer& midi) noexcept
{
    midi.clear();
    // Positions 0 to 99 are kept: an event at 99 passes, one at 100 does not.
    midi.addEvents (midiIn, 0, passedMidiWindow, 0);
}

//==============================================================================
bool SamplePlayer::isPlaying() noexcept
{
    const auto length = clipLength();

    if (length == 0 || recording.load())
        return false;

    const auto pending = shifter.getNumPendingTriggers() > 0;

    if (started.load())
    {
        const auto rate = juce::jmax (1.0, sampleRate.load());
        const auto readPosition = (double) shifter.readPosition;

        // At 48000 Hz the window runs from 96000 samples before the clip's start to 192000 after
        // its end. Looping or a pending trigger keeps the player going outside it.
        if ((readPosition > -leadSeconds * rate && readPosition < length + tailSeconds * rate) || isLooping() || pending)
            return true;

        started = false;
        armed = false;

        // A release already under way is left to finish, and the envelope check below keeps the
        // player playing meanwhile, from the next call on.
        if (! envelope.isReleasing())
            resetEnvelope();

        return false;
    }

    if (pending)
    {
        started = true;
        armed = true;
        // The meters start from zero, so a new start does not show the levels of the last one.
        meterNode.outputRms.fill (0.0f);
        meterNode.outputPeak.fill (0.0f);
        return true;
    }

    if (isEnvelopeSounding())
        return true;

    // Fully stopped: the read position goes back to the start of the clip.
    shifter.readPosition = 0.0f;
    return false;
}

bool SamplePlayer::isEnvelopeSounding() noexcept
{
    return envelopeEnabled.load() && envelope.isActive();
}

void SamplePlayer::retriggerEnvelope (bool fromZero) noexcept
{
    envelope.trigger (fromZero);
}

void SamplePlayer::releaseEnvelope() noexcept
{
    envelope.release (envelopeEnabled.load());
}

void SamplePlayer::resetEnvelope() noexcept
{
    envelope.release (false);
}

//==============================================================================
void SamplePlayer::render (juce::AudioBuffer<float>& block, juce::AudioBuffer<float>& out) noexcept
{
    const auto numSamples = out.getNumSamples();

    if (clipLength() == 0 && ! recording.load())
    {
        block.clear();
        return;
    }

    const auto playing = isPlaying();

    if (shifter.sounding != 0 && ! playing && ! recording.load())
    {
        shifter.sounding = 0;
        out.clear();
    }

    // Filled even when nothing plays, so the rate keeps moving toward its target and the deck dip
    // has current values to read.
    fillRateRamp (numSamples);

    // The input is layered into the clip before the clip is read for this block.
    if (recording.load() || (playing && (stacking.load() || stackFade > 0.0f)))
    {
        // A mono input feeds both channels, as the channel index is capped at the last one there
        // is.
        for (int channel = 0; channel < 2; ++channel)
            out.copyFrom (channel, 0, block, juce::jmin (channel, block.getNumChannels() - 1), 0, numSamples);

        writeRecordedBlock (out);
    }

    block.clear();

    if (playing)
        shifter.processShifterBlock (rateRamp.get(), numSamples, out);

    if (! isLongClip())
        applyEnvelope (out);

    if (linkedDeck != nullptr)
        applyDeckLevelDip (out);
}

void SamplePlayer::fillRateRamp (int numSamples) noexcept
{
    if (numSamples > rateRampCapacity)
    {
        // A block beyond ten times the prepared size: grow once.
        rateRampCapacity = numSamples;
        rateRamp.realloc ((size_t) numSamples);
    }

    // Twelve semitones double the rate: speed 1 with pitch 12 gives 2, speed 2 with pitch -12
    // gives 1. A negative speed makes the target negative.
    const auto target = valueOf (speedIndex) * std::exp2 (valueOf (pitchIndex) / 12.0f);

    // A touched deck, or hold without a deck, takes the target at once instead of gliding.
    if ((linkedDeck != nullptr && linkedDeck->isDeckTouched()) || (linkedDeck == nullptr && holdFlag.load()))
    {
        setValueOf (stretchIndex, 0.0f);
        currentRate = target;
    }
    else
    {
        const auto smoothing = linkedDeck != nullptr ? juce::jlimit (0.0f, 1.0f, linkedDeck->getRateSmoothing()) : unlinkedSmoothing;
        // Without a deck, a step from 1 to 2 goes 1.5, 1.75, 1.875 over successive blocks.
        currentRate += smoothing * (target - currentRate);
    }

    // Each block builds on the last rate, so one bad value would otherwise stay for good.
    if (! std::isfinite (currentRate))
        currentRate = 1.0f;

    // From 1 to 2 over four samples the ramp is 1.25, 1.5, 1.75, 2. The last sample takes
    // currentRate itself, free of rounding.
    for (int i = 0; i < numSamples; ++i)
        rateRamp[i] = i + 1 == numSamples ? currentRate
                                          : previousRate + (currentRate - previousRate) * (float) (i + 1) / (float) numSamples;

    if (linkedDeck != nullptr)
    {
        auto numSpeeds = 0;
        const auto* speeds = linkedDeck->getBlockSpeeds (numSpeeds);

        // A deck array shorter than the block holds its last speed; an empty one counts as 1.
        for (int i = 0; i < numSamples; ++i)
        {
            const auto speed = speeds != nullptr && numSpeeds > 0 ? speeds[juce::jmin (i, numSpeeds - 1)] : 1.0f;
            rateRamp[i] *= std::isfinite (speed) ? speed : 0.0f;
        }
    }

    // Kept without the deck's speeds, which are multiplied in afresh for each block.
    previousRate = currentRate;
}

void SamplePlayer::applyEnvelope (juce::AudioBuffer<float>& out) noexcept
{
    if (isEnvelopeSounding())
        envelope.applyToBuffer (out);
}

void SamplePlayer::applyDeckLevelDip (juce::AudioBuffer<float>& out) noexcept
{
    for (int i = 0; i < out.getNumSamples(); ++i)
    {
        // Uses the ramp from fillRateRamp, deck speeds included; the magnitude makes backward
        // motion dip alike.
        const auto magnitude = std::abs (rateRamp[i]);

        if (magnitude >= dipRate)
            continue;

        // At rate 0.05 the dip is -20 dB, a gain of 0.1; at standstill it is -40 dB, a gain of
        // 0.01.
        const auto gain = juce::Decibels::decibelsToGain (dipDecibels * (dipRate - magnitude) / dipRate, -1000.0f);

        for (int channel = 0; channel < out.getNumChannels(); ++channel)
            out.getWritePointer (channel)[i] *= gain;
    }
}

//==============================================================================
void SamplePlayer::keepRunning() noexcept
{
    if (! isLooping() || clipLength() == 0 || recording.load())
        return;

    if (! started.load())
    {
        if (shifter.getNumPendingTriggers() > 0)
        {
            started = true;
            armed = true;
            meterNode.outputRms.fill (0.0f);
            meterNode.outputPeak.fill (0.0f);
        }
        else if (! isEnvelopeSounding())
        {
            shifter.readPosition = 0.0f;
            return;
        }
    }

    // Still the state of an earlier block, as updateDisplayState runs after this.
    const auto state = displayState.load();

    if (valueOf (followTempoIndex) == 0.0f || state == layeringState || state == recordingStoppedState || ! (hostTempo() > 0.0))
        return;

    const auto ratio = playbackRatio();

    // Small drifts are ignored: with the parameter at 1.0, a ratio of 1.005 changes nothing.
    if (std::abs (ratio - (double) valueOf (tempoRatioIndex)) > 0.01)
        setValueOf (tempoRatioIndex, (float) ratio);
}

void SamplePlayer::finishOutput (juce::AudioBuffer<float>& out) noexcept
{
    // The velocity is the player's own level; the output node's volume and pan belong to
    // whatever mixes the player in, which reads the scale from the node.
    meterNode.setOutputScale (velocityGain.load());
    outputGain.setTargetValue (velocityGain.load());

    if (outputGain.isSmoothing())
    {
        const auto start = outputGain.getCurrentValue();
        // skip moves the smoother on by the whole block and returns its end value, so the next
        // ramp begins where this one stops.
        const auto end = outputGain.skip (out.getNumSamples());
        out.applyGainRamp (0, out.getNumSamples(), start, end);
    }
    else
    {
        out.applyGain (outputGain.getTargetValue());
    }

    if (auto* host = effectsHostForAudio.load())
        host->process (out, midiIn);

    // Measured after gain and effects, so the meters show what leaves the player.
    LevelMeter::measure (out, out.getNumSamples(), meterNode.outputRms, meterNode.outputPeak,
                         LevelMeter::playerRmsBallistics, LevelMeter::playerPeakBallistics);
}

void SamplePlayer::updateDisplayState() noexcept
{
    auto state = emptyState;

    // The first match wins, so a recording waiting for its measure to end shows as stopped even
    // while recording is still set.
    if (stopAtMeasureEnd.load())
        state = recordingStoppedState;
    else if (recording.load())
        state = hostIsPlaying() ? recordingState : recordingStoppedState;
    else if (stacking.load())
        state = layeringState;
    else if (armed.load() != started.load() || envelope.isReleasing())
        state = waitingState;
    else if (isPlaying())
        state = isLooping() ? loopingState : (isLongClip() ? longClipState : playingState);
    else if (clip.isReady())
        state = loadedState;   // the clip's file is not looked at here: that would be disk access

    // The exchange gives back the old state, so refresh work is posted only when the state
    // changes, not every block.
    if (displayState.exchange (state) != state)
        post (refreshWork);
}

//==============================================================================
int SamplePlayer::samplesPerMeasure() const noexcept
{
    return MeasureLength::getSamplesPerMeasure (sampleRate.load(), getCurrentPosition());
}

bool SamplePlayer::hostIsPlaying() const noexcept
{
    return getCurrentPosition().getIsPlaying();
}

double SamplePlayer::hostTempo() const noexcept
{
    return getCurrentPosition().getBpm().orFallback (defaultTempo);
}
