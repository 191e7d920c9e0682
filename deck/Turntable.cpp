/*
 * Implements one software deck: each audio block runs a cleared work buffer through the deck's
 * effects chain and adds the result to the output, while parameter changes are turned into
 * transport, sync and slice actions. `valueObjectChanged` finds the index of the parameter that
 * changed and hands it to `parameterValueChanged`, whose branches write further parameters through
 * `setValueOf`. `syncNow` and `isSyncAligned` share one idea of being in step: normal speed, both
 * shifts at 1, no slice, and the transport's phase. `prepareInternal` has to come before audio,
 * since it reserves the buffers and sets up the speed filter.
 */
#include "deck/Turntable.h"

#include "deck/input/TurntableMidiAdaptor.h"
#include "deck/input/VinylAdaptor.h"
#include "deck/TurntableOwner.h"
#include "params/model/SamplesPerBar.h"

namespace
{
    // A deck counts as at its target speed within this distance of it.
    constexpr float targetSpeedTolerance = 0.05f;

    constexpr int momentaryMidiMode = 2;

    // Room for a few hundred short MIDI events per block without growing on the audio thread.
    constexpr size_t midiReserveBytes = 4096;

    // Slice k starts (k - 1) eighths into the measure.
    constexpr float sliceStep = 1.0f / 8.0f;

    // Overview levels map -48 dB .. +3 dB onto 0 .. 1.
    constexpr double overviewFloorDecibels = -48.0, overviewSpanDecibels = 51.0, silenceDecibels = -100.0;

    template <typename Buses>
    Buses stereoInAndOut()
    {
        return Buses().withInput ("In", juce::AudioChannelSet::stereo(), true)
                                                      .withOutput ("Out", juce::AudioChannelSet::stereo(), true);
    }
}

Turntable::Turntable (TurntableOwner* owner)
    : InternalPlugin (stereoInAndOut<BusesProperties>()),
      manager (owner),
      focusedItem (owner != nullptr ? owner->getFocusedItem() : nullptr)
{
    node.muteParam->setMidiMode (momentaryMidiMode);
    setUpSpeedDisplay();
    createVinylAdaptor();
    createParameters();

    for (auto* parameter : parameters)
        parameter->getValueObject()->addListener (this);

    midiAdaptor = std::make_unique<TurntableMidiAdaptor> (*this);
    effectsHost = std::make_unique<TurntableEffectsHost> (*this);
    // A manager reporting two decks gives "Turntable 3"; without a manager the name is "Turntable
    // 1".
    effectsHost->setHostName ("Turntable " + juce::String ((manager != nullptr ? manager->getNumDecks() : 0) + 1));

    // Change listeners may only be added with the message manager locked, and a deck may be built
    // off the message thread. Passing the current thread lets the wait end early when that thread
    // is told to exit; the lock is then not gained and neither listener is added.
    const juce::MessageManagerLock lock (juce::Thread::getCurrentThread());

    if (lock.lockWasGained())
    {
        vinylAdaptor->addChangeListener (this);
        effectsHost->addChangeListener (this);
    }
}

Turntable::~Turntable()
{
    // Players are unlinked while the deck is still whole; the listeners come off next, before the
    // objects they are registered with are deleted.
    unlinkSamplePlayers();
    vinylAdaptor->removeChangeListener (this);
    effectsHost->removeChangeListener (this);

    for (auto* parameter : parameters)
        parameter->getValueObject()->removeListener (this);

    levelOverview.clear();
    midiAdaptor.reset();
    vinylAdaptor.reset();
    // The host keeps a reference to this deck, so it is deleted here, while the deck's other
    // members still exist.
    effectsHost.reset();
}

//==============================================================================
juce::String Turntable::slotPrefixFor (const MidiParam& parameter) const
{
    // The host is null until the constructor has made it and again once the destructor has deleted
    // it.
    return effectsHost != nullptr ? effectsHost->slotPrefixFor (parameter) : juce::String();
}

void Turntable::prepareInternal (double newSampleRate, int maximumBlockSize)
{
    sampleRate = (float) newSampleRate;
    prepareVinylAdaptor (newSampleRate, maximumBlockSize);
    effectsHost->prepare (newSampleRate, maximumBlockSize);
    midiAdaptor->prepare (newSampleRate, maximumBlockSize);

    if (newSampleRate != 0.0)
    {
        // 25 Hz, heavily damped (1/Q = 2.83): transport changes glide without overshoot.
        constexpr double speedFilterFrequency = 25.0, speedFilterDamping = 2.8284271731526593;
        speedFilter.setCoefficients (PrecisionBiquad::makeLowPass (speedFilterFrequency, newSampleRate, speedFilterDamping));
        // Starting settled at the present speed keeps the first block from gliding up from 0.
        speedFilter.resetToSteadyState (speedValue->getValue());
    }

    // A negative size cast to size_t would become huge, hence the floor of 0. Reserving changes
    // the capacity only, so the count given by `getBlockSpeeds` stays as it was.
    speeds.reserve ((size_t) juce::jmax (0, maximumBlockSize));
    midiWork.ensureSize (midiReserveBytes);
    node.reserveWorkBuffer (maximumBlockSize);
}

void Turntable::processInternal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const auto numSamples = buffer.getNumSamples();

    // The rack and the node read the block's MIDI as it came in and send theirs back in its place.
    midiWork.clear();
    // A length of -1 takes every event from sample 0 on. The copy has to be made before `midi` is
    // cleared to collect the replies.
    midiWork.addEvents (midi, 0, -1, 0);
    midi.clear();
    effectsHost->takeMidi (midiWork, midi);
    node.processMidi (midiWork, midi);

    node.reserveWorkBuffer (numSamples);
    node.workLength = numSamples;

    for (int channel = 0; channel < node.workBuffer.getNumChannels(); ++channel)
        node.workBuffer.clear (channel, 0, numSamples);

    // Wraps the node's own memory without copying, so the gains applied to the node's work buffer
    // below also act on what the chain writes here.
    juce::AudioBuffer<float> work (node.workBuffer.getArrayOfWritePointers(), node.workBuffer.getNumChannels(), numSamples);
    effectsHost->process (work, midiWork);
    // With no slots the chain leaves `midiWork` untouched, so the incoming events pass through to
    // the output here. Events at or beyond `numSamples` are dropped.
    midi.addEvents (midiWork, 0, numSamples, 0);

    node.updateGains();
    node.applyGainsToWorkBuffer();

    for (int channel = 0; channel < juce::jmin (2, buffer.getNumChannels(), work.getNumChannels()); ++channel)
        buffer.addFrom (channel, 0, work, channel, 0, numSamples);
}

//==============================================================================
float Turntable::valueOf (int index) const noexcept
{
    if (auto* parameter = param (index))
        return parameter->getUnitValue();

    return 0.0f;
}

void Turntable::setValueOf (int index, float value) noexcept
{
    if (auto* parameter = param (index))
        parameter->setUnitValue (value);
}

// "Play Speed" counts in semitones: 12 gives 2.0, 0 gives 1.0 and -12 gives 0.5.
float Turntable::speedFactor() const noexcept
{
    if (valueOf (playIndex) == 0.0f)
        return 0.0f;

    return (float) std::pow (2.0, (double) valueOf (playSpeedIndex) / 12.0);
}

bool Turntable::isAtTargetSpeed() const noexcept
{
    // With "Play" off the target is 0, so a deck running down counts as arrived once "FreqShift"
    // falls below 0.05.
    return std::abs (currentSpeedDisplay.getUnitValue() - speedFactor()) < targetSpeedTolerance;
}

void Turntable::setTouched (bool shouldBeTouched) noexcept
{
    // Swapping and comparing in one atomic step means that two threads reporting the same touch
    // cannot both open a gesture.
    if (touched.exchange (shouldBeTouched) == shouldBeTouched)
        return;

    setValueOf (touchIndex, shouldBeTouched ? 1.0f : 0.0f);
    scratchGesture = shouldBeTouched;

    if (shouldBeTouched)
        param (scratchIndex)->beginGesture();
    else
        param (scratchIndex)->endGesture();
}

void Turntable::setMouseTouch (bool isHeld) noexcept
{
    mouseScratching = isHeld;
    // Writes the same "Touch" parameter as `setTouched` but leaves the `touched` flag alone, so a
    // later platter touch still registers as a change.
    setValueOf (touchIndex, isHeld ? 1.0f : 0.0f);

    if (isHeld)
    {
        scratchGesture = true;
        param (scratchIndex)->beginGesture();
    }
}

void Turntable::focus()
{
    if (manager != nullptr)
        manager->setFocus (*this);
}

float Turntable::getRateSmoothing() const noexcept
{
    if (auto* friction = param (frictionIndex))
        return friction->getProportion();

    return 1.0f;
}

const float* Turntable::getBlockSpeeds (int& numSpeeds) const noexcept
{
    numSpeeds = (int) speeds.size();
    return speeds.data();
}

void Turntable::forgetSamplePlayer (SamplePlayer* player)
{
    removeSamplePlayer (player);
}

int Turntable::getDeckNumber() const
{
    // Counts from 1; a deck that its manager does not list has index -1 and so gets 0.
    return manager == nullptr ? 1 : manager->indexOfDeck (*this) + 1;
}

void Turntable::setFocusedSamplePlayer (SamplePlayer* player)
{
    if (player == focusedSamplePlayer)
        return;

    focusedSamplePlayer = player;
    sendChangeMessage();
}

void Turntable::showEffectsHost (EffectsHost* host)
{
    if (focusedItem != nullptr)
        focusedItem->pointAt (host);
}

bool Turntable::isShowingEffectsHost (const EffectsHost* host) const
{
    return host != nullptr && focusedItem != nullptr && focusedItem->getHost() == host;
}

void Turntable::forgetEffectsHost (EffectsHost* host)
{
    if (focusedItem != nullptr)
        focusedItem->forget (host);
}

int Turntable::indexInManager() const
{
    return manager != nullptr ? manager->indexOfDeck (*this) : 0;
}

//==============================================================================
void Turntable::valueObjectChanged (ParameterValueObject& changed)
{
    // The search does not stop at the first match, so parameters sharing a value object would each
    // get their reaction.
    for (int index = 0; index < parameters.size(); ++index)
        if (parameters.getUnchecked (index)->getValueObject() == &changed)
            parameterValueChanged (index, changed.getValue());
}

// Branches that return skip `announceChange`; those that break reach it. Reactions write other
// parameters, whose own reactions can follow, so the order of writes matters.
void Turntable::parameterValueChanged (int index, float value)
{
    switch (index)
    {
        case playIndex:
            return;

        case stopIndex:
            // Springs back to 0, so the next press is a change again.
            setValueOf (stopIndex, 0.0f);
            return;

        case syncIndex:
            if (valueOf (syncIndex) != 0.0f)
                syncNow();

            // Switching "Sync" off while the deck is still in step has no lasting effect: the
            // check turns it on again.
            if (isSyncAligned())
                setValueOf (syncIndex, 1.0f);

            return;

        case playSpeedIndex:
            // Alignment needs a "Play Speed" of 0, so any other value ends "Sync". Writing 0, as
            // `syncNow` does, leaves it alone.
            if (valueOf (playSpeedIndex) != 0.0f)
                setValueOf (syncIndex, 0.0f);

            return;

        case sliceTriggerIndex:
        case sliceLengthIndex:
            // With the trigger off, a change of length also lands here and starts no loop.
            if (valueOf (sliceTriggerIndex) == 0.0f)
            {
                sliceLoopLength = 0.0;

                if (valueOf (syncLockIndex) != 0.0f)
                    syncNow();

                return;
            }

            handleSliceChange (index);
            break;

        default:
            if (index >= firstSliceIndex && index < firstSliceIndex + numSlices)
                handleSliceButton (index, value);

            break;
    }

    announceChange();
}

void Turntable::handleSliceChange (int index)
{
    const auto measure = (float) samplesPerMeasure();
    const auto length = (double) measure * valueOf (sliceLengthIndex);
    sliceLoopLength = length;

    const auto wholeLength = (juce::int64) length;

    // A new length alone keeps the running position; only the trigger sets a new one. The test for
    // a positive length also prevents a modulo by 0.
    if (index == sliceTriggerIndex && wholeLength > 0)
    {
        const auto start = (juce::int64) (valueOf (sliceOffsetIndex) * measure + measurePhase.load() * measure);
        // With a measure of 96000 samples, length 0.5, offset 0.125 and phase 0.125, the start is
        // 12000 + 12000 = 24000, and 24000 % 48000 puts the loop at 24000.
        sliceLoopPosition = (double) (start % wholeLength);
    }

    setValueOf (syncIndex, 0.0f);
}

// Phase and offset are written before the trigger because the trigger's reaction,
// `handleSliceChange`, reads both. Index 35 is the third slice and starts at 2 / 8 = 0.25.
void Turntable::handleSliceButton (int index, float value)
{
    const auto start = (float) (index - firstSliceIndex) * sliceStep;
    setMeasurePhase (start);
    setValueOf (sliceOffsetIndex, start);
    setValueOf (sliceTriggerIndex, value != 0.0f ? 1.0f : 0.0f);
}

//==============================================================================
double Turntable::samplesPerMeasure() const noexcept
{
    return samplesPerBar (shared->deviceSetup.sampleRate, *shared->playHead.getPosition());
}

float Turntable::transportMeasureFraction() const noexcept
{
    const auto position = *shared->playHead.getPosition();

    if (position.getBpm() == juce::makeOptional (0.0))
        return 0.0f;

    // In 4/4, quarter note 6 gives fmod (6, 4) / 4 = 0.5. The lower limit keeps the divisor from
    // being 0.
    const auto beats = (double) juce::jlimit (2, 20, CustomPlayHead::numeratorOf (position));
    const auto fraction = (float) (std::fmod (CustomPlayHead::quarterNotesOf (position), beats) / beats);

    // The negated test also catches NaN, and the upper one a fraction just under 1 that rounds up
    // to 1 as a float.
    if (! (fraction > 0.0f) || fraction >= 1.0f)
        return 0.0f;

    return fraction;
}

// The comparisons are exact, so the smallest phase difference counts as out of step. Asking has a
// side effect: an aligned deck gets "Sync" switched on.
bool Turntable::isSyncAligned() noexcept
{
    const auto aligned = currentSpeedDisplay.getUnitValue() == 1.0f
                      && valueOf (playSpeedIndex) == 0.0f
                      && valueOf (tempoShiftIndex) == 1.0f
                      && valueOf (pitchShiftIndex) == 1.0f
                      && valueOf (sliceTriggerIndex) == 0.0f
                      && measurePhase.load() == transportMeasureFraction();

    if (aligned && valueOf (syncIndex) == 0.0f)
        setValueOf (syncIndex, 1.0f);

    return aligned;
}

void Turntable::syncNow() noexcept
{
    if (valueOf (syncIndex) != 0.0f)
        setValueOf (syncIndex, 1.0f);

    if (isSyncAligned())
        return;

    speedValue->setValue (1.0f);
    startSpeed = 1.0;
    node.muteParam->setUnitValue (0.0f);
    setValueOf (pitchShiftIndex, 1.0f);
    setValueOf (tempoShiftIndex, 1.0f);
    setValueOf (playSpeedIndex, 0.0f);
    measurePhase = transportMeasureFraction();
    // Comes last because its reaction can call `syncNow` again while "Sync Lock" is on; by then
    // the shifts, "Play Speed" and the phase are already set.
    setValueOf (sliceTriggerIndex, 0.0f);
}

//==============================================================================
void Turntable::computeLevelOverview (int points, float measures)
{
    const auto numPoints = juce::jmax (0, points);

    // The array only grows: asking for 100 points after 200 leaves 200, all cleared.
    if (levelOverview.size() < numPoints)
        levelOverview.resize (numPoints);

    levelOverview.fill (0.0f);
    overviewMeasures = measures;

    // The deck holds no audio material, so every point sums to 0, which maps onto the floor.
    for (auto& point : levelOverview)
    {
        const auto sum = (double) point;
        // The test for a positive sum keeps log10 away from 0. Silence gives (-100 + 48) / 51 =
        // -1.02, which is limited to 0.
        const auto decibels = sum > 0.0 ? juce::jmax (silenceDecibels, 20.0 * std::log10 (sum)) : silenceDecibels;
        point = (float) juce::jlimit (0.0, 1.0, (decibels - overviewFloorDecibels) / overviewSpanDecibels);
    }
}
