/*
 * Turns each block of a wheel's MIDI into one speed offset per sample. A running learn looks at
 * the messages first, then one of two readers, chosen by the mode, turns them into speed events
 * timed in samples from the block's start. Rendering hands these to the platter ramp as their
 * samples come up, filters the result and subtracts the deck's speed; events not yet due are
 * carried into the next block. Filter designs reach the audio thread, and learn results leave it,
 * through slots guarded by spin locks and marked by pending flags.
 */
#include "deck/input/TurntableMidiAdaptor.h"

#include "deck/Turntable.h"
#include "params/model/NoticeSink.h"
#include "params/model/StateProperty.h"
#include "plugin/frame/InternalPlugin.h"

namespace
{
    // The platter ramp glides to each new speed over 5 ms.
    constexpr double rampSeconds = 0.005;

    // Room for this many pending speed targets; more in one block are dropped.
    constexpr size_t maxSpeedEvents = 256;

    // The output's storage before the first `prepare`.
    constexpr size_t initialOutputSize = 152;

    // Position mode: 500 samples between wheel steps is normal speed.
    constexpr double positionStepSamples = 500.0;

    // Velocity mode: K = (250 s + 10) / interval, s the normalised "Sensitivity".
    constexpr double tickSensitivityScale = 250.0, tickSensitivityOffset = 10.0;

    // Readings faster than this many times normal speed are glitches and dropped.
    constexpr double fastestTick = 128.0;

    // Without a tick for 1/20 s the touched platter stops.
    constexpr double tickTimeoutDivisor = 20.0;

    // A released platter takes its next target after 1 ms.
    constexpr double releaseDelayDivisor = 1000.0;

    // Wheels send steps of up to ten values from their resting value.
    constexpr int maxTickStep = 10;

    // A learn that sees no usable message gives up after this long.
    constexpr juce::uint32 learnTimeoutMs = 5001;

    // Filter outputs this small are silence.
    constexpr float filterFloor = 1.0e-8f;

    // The control filter's damping at 0 % bandwidth is that of a Butterworth (1/sqrt 2).
    constexpr double butterworthQ = 0.70710677, bandwidthReach = 0.8;

    // The centre is both the skew midpoint of "Freq" and its starting value.
    constexpr float minimumFrequency = 10.0f, maximumFrequency = 50.0f, centreFrequency = 25.0f;

    const juce::Identifier settingsId { "QL_MIDIAdaptor" }, preferredDeviceId { "preferredDevice" },
                           touchModeId { "midiTouchMode" }, useControlId { "useControl" };

    juce::String allDevices() { return "all"; }

    // Keeps the channel and controller but replaces the value, so that a learned tick is stored as
    // the smallest step of its direction, from which matchesCandidate counts larger ones.
    juce::MidiMessage tickMapping (const juce::MidiMessage& message, int value)
    {
        return juce::MidiMessage::controllerEvent (message.getChannel(), message.getControllerNumber(), value);
    }
}

TurntableMidiAdaptor::TurntableMidiAdaptor (Turntable& owningDeck)
    : deck (owningDeck)
{
    output.reserve (initialOutputSize);
    // addSpeedEvent stops at this count and clearing keeps the storage, so adding events on the
    // audio thread does not reallocate.
    speedEvents.reserve (maxSpeedEvents);

    freq.setName ("Freq");
    freq.setRange (minimumFrequency, maximumFrequency);
    freq.setSkewForCentre (centreFrequency);
    freq.setUnits ("Hz");
    freq.setUnitValue (centreFrequency);

    bandwidth.setName ("BW");
    bandwidth.setRange (0.0f, 100.0f);
    bandwidth.setUnits ("%");
    bandwidth.setUnitValue (75.0f);

    for (auto* parameter : { &freq, &bandwidth })
    {
        parameter->setStoreValueWithSettings (true);
        parameter->addChangeListener (this);
    }
}

TurntableMidiAdaptor::~TurntableMidiAdaptor()
{
    // An update still pending would otherwise call handleAsyncUpdate on a destroyed object.
    cancelPendingUpdate();
    freq.removeChangeListener (this);
    bandwidth.removeChangeListener (this);
    // Empties the weak references held by callbacks that listenToDevice has posted, which then
    // return without touching the adaptor.
    masterReference.clear();
}

void TurntableMidiAdaptor::prepare (double newSampleRate, int blockSize)
{
    sampleRate = (double) (int) newSampleRate;
    // The ramp length is in whole samples: 44100 Hz gives 220.
    platter.reset ((int) std::floor (sampleRate.load() * rampSeconds));
    platter.setCurrentAndTargetValue (0.0f);
    // One sample before the block, so that a tick at sample 0 still counts as later than the last
    // one.
    lastTickTime = -1.0;
    timeSinceStep = 0.0f;
    speedEvents.clear();
    output.reserve ((size_t) juce::jmax (0, blockSize));
    updateControlFilter();
    // Taken up here as well as in renderSpeed, so that the new rate's design is normally in place
    // before the first block.
    takePendingCoefficients();
}

void TurntableMidiAdaptor::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source == &freq || source == &bandwidth)
        updateControlFilter();
}

void TurntableMidiAdaptor::updateControlFilter()
{
    // The host's prepare and the message thread's change callback both design the filter. The
    // rate is read under the lock, so the design stored last is for the rate prepared last.
    const juce::SpinLock::ScopedLockType guard (coefficientsLock);
    const auto rate = sampleRate.load();

    // Nothing is lost by leaving: prepare calls this again once there is a rate, and the
    // parameters' current values are read then.
    if (rate == 0.0)
        return;

    // Keeps the frequency above zero and no higher than half the sample rate.
    const auto frequency = juce::jlimit (1.0 / rate, rate * 0.5, (double) freq.getUnitValue());
    // The reach of 0.8 keeps the divisor above zero at full bandwidth. The result is about 1.41 at
    // 0 %, 3.54 at 75 % (1 / (0.4 * 0.7071)) and 7.07 at 100 %.
    const auto damping = 1.0 / ((1.0 - bandwidthReach * bandwidth.getProportion()) * butterworthQ);

    pendingCoefficients = PrecisionBiquad::makeLowPass (frequency, rate, damping);
    coefficientsPending = true;
}

void TurntableMidiAdaptor::takePendingCoefficients() noexcept
{
    // The audio thread does not wait for a design in progress: the flag stays set and a later
    // block takes the coefficients.
    const juce::SpinLock::ScopedTryLockType guard (coefficientsLock);

    if (guard.isLocked() && coefficientsPending)
    {
        controlFilter.setCoefficients (pendingCoefficients);
        coefficientsPending = false;
    }
}

float TurntableMidiAdaptor::deckPlaySpeed() const noexcept
{
    return deck.speedFactor();
}

//==============================================================================
void TurntableMidiAdaptor::processMidi (const juce::MidiBuffer& midi, int numSamples) noexcept
{
    // Learning does not consume messages; the reader below sees the same block.
    if (isLearning())
        learnTicks (midi);

    if (mode.load() == positionMode)
        readPositions (midi, numSamples);
    else
        readVelocities (midi, numSamples);

    // Released, the platter moves a "Friction" share of the way back to the deck's speed.
    if (deck.valueOf (Turntable::touchIndex) == 0.0f && speedEvents.empty())
    {
        // The share is taken of the remaining distance, so the steps shrink: from 0 towards a deck
        // speed of 1 with friction 0.25, the targets are 0.25, then 0.4375. Waiting for an empty
        // event list keeps these steps from piling up when a block is shorter than the delay.
        const auto released = platter.getTargetValue();
        const auto friction = deck.param (Turntable::frictionIndex)->getProportion();
        addSpeedEvent (sampleRate / releaseDelayDivisor, released + (deckPlaySpeed() - released) * friction);
    }

    renderSpeed (numSamples);
}

void TurntableMidiAdaptor::readPositions (const juce::MidiBuffer& midi, int numSamples) noexcept
{
    if (! deck.isTouchFlagSet())
        deck.setTouched (true);

    auto& touch = *deck.param (Turntable::touchIndex);
    // Measured within this block; timeSinceStep holds the samples that passed since the last step
    // in earlier blocks.
    auto lastStep = 0.0;

    for (const auto metadata : midi)
    {
        const auto message = metadata.getMessage();

        if (! message.isController() || ! touch.matchesMessage (message, {}, false, false))
            continue;

        const auto value = message.getControllerValue();
        const auto previous = (int) lastControllerValue;
        // The counter wraps: 127 to 0 is a step up and 0 to 127 a step down. Adding 128 keeps the
        // remainder from going negative.
        const auto up = (previous + 1) % 128, down = (previous - 1 + 128) % 128;
        // Stored before the step test, so a jump sets a new reference: after 10 then 40, a 41 is a
        // step up. The jump itself gives no speed, and the time since the last real step keeps
        // running.
        lastControllerValue = (float) value;

        if (value != up && value != down)
            continue;

        const auto time = (double) metadata.samplePosition;
        // With blocks of 512, a step at sample 400 leaves 112 samples over; the next at sample 138
        // is then 250 samples later, which gives speed 2.
        const auto interval = time - lastStep + (double) timeSinceStep;

        // Two steps at one sample position carry no timing: the value counts, the step not.
        if (interval == 0.0)
            continue;

        const auto speed = (float) (std::abs (positionStepSamples / interval) * (value == up ? 1.0 : -1.0));
        // The carried time belongs to the block's first timed step only; later ones are measured
        // from lastStep.
        timeSinceStep = 0.0f;
        addSpeedEvent (time, speed);
        lastTickTime = time;
        platter.setTargetValue (speed);
        lastStep = time;
    }

    // Without a step in this block the whole block length is added.
    timeSinceStep = (float) ((double) numSamples - lastStep + (double) timeSinceStep);
}

void TurntableMidiAdaptor::readVelocities (const juce::MidiBuffer& midi, int numSamples) noexcept
{
    const auto previousTick = lastTickTime;
    // Moves the last tick into this block's time: with blocks of 512, a tick at sample 100 becomes
    // -412.
    lastTickTime = previousTick - numSamples;

    const auto touchOn = deck.valueOf (Turntable::touchIndex) != 0.0f;

    // At 44100 Hz the limit is 2205 samples, so with blocks of 512 a tick at sample 100 times out
    // in the fifth empty block after it, at -2460. The test for a non-zero target keeps the stop
    // from being queued again in each further block.
    if (midi.isEmpty() && previousTick - numSamples <= -(sampleRate / tickTimeoutDivisor)
         && deck.isTouchFlagSet() && touchOn && platter.getTargetValue() != 0.0f)
    {
        platter.setTargetValue (0.0f);
        addSpeedEvent ((double) (numSamples / 2), 0.0f);
    }

    // The touched flag outlasts the touch until the deck is at its target speed, so the output
    // still counts during the glide back.
    if (deck.isTouchFlagSet() && ! touchOn && deck.isAtTargetSpeed())
        deck.setTouched (false);

    auto& touch = *deck.param (Turntable::touchIndex);

    for (const auto metadata : midi)
    {
        const auto message = metadata.getMessage();

        if (touch.matchesMessage (message, {}, true, false))
        {
            // A controller at 0 or a note-on with velocity 0 is no press. Releases are passed over
            // here; the check before the loop clears the flag.
            const auto press = (message.isController() && message.getControllerValue() != 0) || message.isNoteOn();

            if (press && ! deck.isTouchFlagSet())
                deck.setTouched (true);

            continue;
        }

        if (deck.valueOf (Turntable::touchIndex) != 0.0f)
            readTick (message, metadata.samplePosition);
    }
}

void TurntableMidiAdaptor::readTick (const juce::MidiMessage& message, int samplePosition) noexcept
{
    auto& tickForward = *deck.param (Turntable::tickForwardIndex);
    auto& tickBack = *deck.param (Turntable::tickBackIndex);

    // Exact mappings win over stepped matches and forward over back, so one message gives at most
    // one direction.
    auto forward = tickForward.matchesMessage (message, {}, true, false);
    auto back = ! forward && tickBack.matchesMessage (message, {}, true, false);
    int forwardStep = 1, backStep = 1;

    if (! forward && ! back)
    {
        forward = matchesCandidate (tickForward, message, 1, forwardStep);
        back = ! forward && matchesCandidate (tickBack, message, -1, backStep);
    }

    if (! forward && ! back)
        return;

    // Set ahead of the timing checks, so both parameters show the direction even of a tick that
    // yields no speed.
    tickForward.setValue (forward ? 1.0f : 0.0f);
    tickBack.setValue (forward ? 0.0f : 1.0f);

    const auto time = (double) samplePosition;

    // Keeps the interval below positive, so the division has no zero or negative divisor.
    if (time <= lastTickTime)
        return;

    const auto sensitivity = (double) deck.param (Turntable::sensitivityIndex)->getProportion();
    // At a sensitivity of 0.5 the numerator is 135, so ticks 135 samples apart give 1 and ticks
    // 270 apart give 0.5.
    const auto k = (tickSensitivityScale * sensitivity + tickSensitivityOffset) / (time - lastTickTime);

    // The negated comparison also drops NaN. A dropped tick leaves lastTickTime alone, so the next
    // is timed from the last accepted one. The limit applies before the step size multiplies the
    // speed.
    if (! (std::abs (k) <= fastestTick))
        return;

    const auto speed = (float) (forward ? k * forwardStep : -k * backStep);
    addSpeedEvent (time, speed);
    lastTickTime = time;
    platter.setTargetValue (speed);
}

// Recognises larger steps by counting from the tick's first mapped value, upwards for forward and
// downwards for back, with wrap-around. With forward mapped to 65, a 67 gives a multiplier of 3;
// with back mapped to 127, a 126 gives 2. The multiplier is left alone when nothing matches.
bool TurntableMidiAdaptor::matchesCandidate (MidiParam& tick, const juce::MidiMessage& message, int direction, int& multiplier) noexcept
{
    if (! message.isController() || tick.getNumMappings() == 0)
        return false;

    const auto first = tick.getFirstMappedMessage();

    if (! first.isController() || first.getChannel() != message.getChannel()
         || first.getControllerNumber() != message.getControllerNumber())
        return false;

    for (int j = 0; j < maxTickStep; ++j)
    {
        if ((first.getControllerValue() + direction * j + 128) % 128 == message.getControllerValue())
        {
            multiplier = j + 1;
            return true;
        }
    }

    return false;
}

// Callers must add events in time order, since renderSpeed looks only at the front one. When the
// list is full, the newest event is the one dropped.
void TurntableMidiAdaptor::addSpeedEvent (double time, float speed) noexcept
{
    if (speedEvents.size() < maxSpeedEvents && std::isfinite (speed))
        speedEvents.push_back ({ time, speed });
}

void TurntableMidiAdaptor::renderSpeed (int numSamples) noexcept
{
    takePendingCoefficients();
    // Stays within the reserved storage for blocks no longer than prepare announced; a negative
    // length becomes an empty output.
    output.resize ((size_t) juce::jmax (0, numSamples));

    const auto playSpeed = deckPlaySpeed();
    const auto filtered = controlFilterOn.load();

    for (int i = 0; i < numSamples; ++i)
    {
        // At most one event is taken per sample, so two with the same time act on successive
        // samples.
        if (! speedEvents.empty() && (double) i >= speedEvents.front().time)
        {
            platter.setTargetValue (speedEvents.front().speed);
            speedEvents.erase (speedEvents.begin());
        }

        auto v = platter.getNextValue();

        if (filtered)
        {
            controlFilter.processSamples (&v, 1);

            if (std::abs (v) <= filterFloor)
                v = 0.0f;
        }

        // A platter at the deck's speed gives 0; one held still gives minus the play speed, which
        // cancels the deck's own motion.
        output[(size_t) i] = v - playSpeed;
    }

    // An event due at 44.1 in a block of 32 samples becomes due at 12.1 in the next.
    for (auto& event : speedEvents)
        event.time -= numSamples;
}

//==============================================================================
void TurntableMidiAdaptor::startLearning (std::atomic<bool>& flag)
{
    // Stored before the flag is raised: in the other order the audio thread could measure against
    // an older start and time out at once.
    learnStart = getMilliseconds();
    flag = true;
}

void TurntableMidiAdaptor::learnTicks (const juce::MidiBuffer& midi) noexcept
{
    // Unsigned subtraction gives the right elapsed time even when the millisecond counter wraps
    // past its maximum.
    const auto timedOut = getMilliseconds() - learnStart.load() >= learnTimeoutMs;
    auto learned = false;

    for (const auto metadata : midi)
        if (! learned)
            learned = learnTick (metadata.getMessage());

    // A usable message in the very block that times out still wins.
    if (timedOut && ! learned)
    {
        const juce::SpinLock::ScopedLockType guard (learnResultLock);
        learnResult.timeoutPending = true;
    }

    if (timedOut || learned)
    {
        // One result or timeout ends both directions.
        learningForward = false;
        learningBack = false;
        triggerAsyncUpdate();
    }
}

bool TurntableMidiAdaptor::learnTick (const juce::MidiMessage& message) noexcept
{
    if (! (message.isController() || message.isNoteOn() || message.isPitchWheel()))
        return false;

    // The wheel's "Touch" message must not become a tick, and only controllers can carry the step
    // values below.
    if (deck.param (Turntable::touchIndex)->matchesMessage (message, {}, false, false) || ! message.isController())
        return false;

    const auto value = message.getControllerValue();
    int mappedValue = -1;
    auto forward = false;

    // The four ranges do not overlap, so with both learns on the value alone decides the
    // direction. A fast first turn is stored as its smallest step: 68 is mapped as 65 and later
    // reads as four steps.
    if (learningForward.load() && value >= 65 && value <= 75)
        mappedValue = 65, forward = true;
    else if (learningForward.load() && value <= 10)
        mappedValue = 1, forward = true;
    else if (learningBack.load() && value >= 53 && value <= 63)
        mappedValue = 63;
    else if (learningBack.load() && value >= 117)
        mappedValue = 127;

    if (mappedValue < 0)
        return false;

    const juce::SpinLock::ScopedLockType guard (learnResultLock);
    learnResult.message = message;
    learnResult.mapped = tickMapping (message, mappedValue);
    learnResult.forward = forward;
    learnResult.mappingPending = true;
    return true;
}

void TurntableMidiAdaptor::handleAsyncUpdate()
{
    LearnResult taken;

    {
        const juce::SpinLock::ScopedLockType guard (learnResultLock);
        // Copied under the lock and handled outside it, so the audio thread is not held up by the
        // mapping work and notices below.
        taken = learnResult;
        learnResult.mappingPending = false;
        learnResult.timeoutPending = false;
    }

    if (taken.timeoutPending)
        NoticeSink::show ("No Messages Recieved - Try Again");

    if (taken.mappingPending)
    {
        auto& tick = *deck.param (taken.forward ? Turntable::tickForwardIndex : Turntable::tickBackIndex);
        // The old mappings go first because matchesCandidate compares with the first one only.
        tick.clearMappings();
        tick.addMapping (MidiMapping::makeMapEntry (taken.mapped, {}));
        NoticeSink::show ("Success, mapped " + taken.message.getDescription());
    }
}

//==============================================================================
void TurntableMidiAdaptor::listenToDevice (const juce::String& deviceName)
{
    // Kept before the standalone check, so the choice is saved with the settings there too.
    preferredDevice = deviceName;

    if (InternalPlugin::runsStandalone())
        return;

    // The callback may run after the adaptor is gone, hence the weak reference; the captured
    // pointer keeps the shared data alive until then.
    juce::MessageManager::callAsync ([weakThis = juce::WeakReference<TurntableMidiAdaptor> (this), deviceName,
                                      sharedData = juce::SharedResourcePointer<MySharedData>()]() mutable
    {
        auto* adaptor = weakThis.get();

        if (adaptor == nullptr)
            return;

        auto& deviceManager = sharedData->getAudioDeviceManager();
        enableDevices (adaptor->getMidiInputs(), deviceName, [&deviceManager] (const juce::String& identifier, bool enabled)
        {
            deviceManager.setMidiInputDeviceEnabled (identifier, enabled);
        });
    });
}

void TurntableMidiAdaptor::enableDevices (const juce::Array<juce::MidiDeviceInfo>& devices, const juce::String& deviceName,
                                          const DeviceSwitch& setEnabled)
{
    // Devices that share a name are switched together, and a name that matches none switches all
    // the listed ones off.
    for (const auto& device : devices)
        setEnabled (device.identifier, deviceName == allDevices() || deviceName == device.name);
}

void TurntableMidiAdaptor::saveSettings (juce::ValueTree deckSettings)
{
    auto child = deckSettings.getOrCreateChildWithName (settingsId, nullptr);
    child.setProperty (preferredDeviceId, preferredDevice, nullptr);
    child.setProperty (touchModeId, mode.load(), nullptr);
    child.setProperty (useControlId, controlFilterOn.load(), nullptr);
    freq.writeSettings (child);
    bandwidth.writeSettings (child);
}

void TurntableMidiAdaptor::loadSettings (juce::ValueTree deckSettings)
{
    auto child = deckSettings.getOrCreateChildWithName (settingsId, nullptr);
    listenToDevice (child.getProperty (preferredDeviceId, allDevices()).toString());
    // An out-of-range stored mode is clamped, 7 to position and -1 to velocity; a missing one
    // reads as velocity.
    mode = juce::jlimit ((int) velocityMode, (int) positionMode, StateProperty::readInt (child, touchModeId, velocityMode));
    controlFilterOn = StateProperty::readBool (child, useControlId, true);
    freq.readSettings (child);
    bandwidth.readSettings (child);
    // Designs the filter now instead of waiting for the parameters' change messages. Before the
    // first prepare this does nothing.
    updateControlFilter();
}
