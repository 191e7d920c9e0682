#include "deck/Turntable.h"

#include "deck/input/TurntableMidiAdaptor.h"

namespace
{
    // Targets this close to where the deck already is, or to its base speed, land there exactly.
    constexpr double targetSnap = 0.001;

    // Rendered speeds this close to the base speed are the base speed exactly.
    constexpr float baseSnap = 0.025f;

    // A disabled deck loses this share of its speed (times "Friction") per block.
    constexpr double runDownShare = 0.10000000149011612;

    // Fast forward and rewind run at four times normal speed.
    constexpr double windSpeed = 4.0;

    // Within 5 % of normal speed the deck counts as steady for sync.
    constexpr float steadyLow = 0.95f, steadyHigh = 1.05f;

    // Sync Lock waits for an eighth of a measure of steady play before it re-engages.
    constexpr double syncLockSettling = 0.125;

    // The scratch speed asked for by the mouse is scaled by "Sensitivity" / 200.
    constexpr double mouseSensitivityScale = 200.0;

    bool allFinite (const float* values, int numValues) noexcept
    {
        for (int i = 0; i < numValues; ++i)
            if (! std::isfinite (values[i]))
                return false;

        return true;
    }
}

void Turntable::updateSpeed (int numSamples) noexcept
{
    startSpeed = speedValue->getValue();

    // A broken speed would ring in the filter for good; the deck restarts from its base speed.
    if (! std::isfinite (startSpeed) || ! std::isfinite (currentSpeed))
    {
        startSpeed = currentSpeed = speedFactor();
        speedFilter.resetToSteadyState (startSpeed);
    }

    targetSpeed = chooseTarget();
    renderSpeeds (numSamples);
}

double Turntable::chooseTarget() noexcept
{
    const auto base = (double) speedFactor();
    const auto touch = valueOf (touchIndex) != 0.0f;
    const auto friction = (double) valueOf (frictionIndex);
    double target;

    if (mouseScratching.load())
    {
        target = touch ? (double) valueOf (sensitivityIndex) / mouseSensitivityScale * (double) valueOf (scratchIndex) * base
                       : 0.0;
    }
    else if (enabledParam.getUnitValue() != 0.0f)
    {
        target = (base - currentSpeed) * friction + currentSpeed;

        if (std::abs (target - currentSpeed) < targetSnap)
            target = currentSpeed;

        if (! touch && scratchGesture.load() && isAtTargetSpeed())
        {
            scratchGesture = false;
            param (scratchIndex)->endGesture();
        }
    }
    else
    {
        target = (0.0 - startSpeed) * runDownShare * friction + startSpeed;
        setValueOf (syncIndex, 0.0f);
    }

    if (valueOf (rewindIndex) != 0.0f)
        target = -windSpeed;

    if (valueOf (fastForwardIndex) != 0.0f)
        target = windSpeed;

    if (std::abs (base - target) < targetSnap)
        target = base;

    if (touch && valueOf (syncIndex) != 0.0f)
        setValueOf (syncIndex, 0.0f);

    // A non-finite target would stay in the deck for good.
    return std::isfinite (target) ? target : base;
}

void Turntable::renderSpeeds (int numSamples) noexcept
{
    const auto base = speedFactor();

    if (std::abs ((double) base - targetSpeed) < baseSnap)
        targetSpeed = base;

    interpolateSpeeds (numSamples, base);
    currentSpeed = numSamples > 0 ? (double) speeds.back() : 0.0;

    speedFilter.processSamples (speeds.data(), numSamples);

    if (numSamples > 0 && speedValue->getValue() != speeds.back())
        speedValue->setValue (speeds.back());

    applyVinylSpeeds (numSamples);
    applyJogIncrements (numSamples);
    speedHistory.appendBlock (speeds.data(), numSamples);
    watchSync (numSamples);

    currentSpeedDisplay.setUnitValue (numSamples > 0 ? speeds.back() : 0.0f);

    engageSyncLock();
    advanceMeasurePhase();
    advanceLinkedPlayers (speeds.data(), juce::jmin (numSamples, (int) speeds.size()));
    followScratch();
}

void Turntable::interpolateSpeeds (int numSamples, float base) noexcept
{
    speeds.resize ((size_t) juce::jmax (0, numSamples));

    const auto a = (float) startSpeed;
    const auto z = (float) targetSpeed;

    // Through zero, or from or to a standstill, the ramp crossfades; otherwise it steps linearly.
    const auto crossesZero = (a < 0.0f) != (z < 0.0f) || a == 0.0f || z == 0.0f;

    for (int i = 0; i < numSamples; ++i)
    {
        const auto u = (float) i / (float) numSamples;
        auto s = crossesZero ? (1.0f - u) * a + u * z : a + u * (z - a);

        if (std::abs (base - s) < baseSnap)
            s = base;

        speeds[(size_t) i] = s;
    }
}

void Turntable::applyVinylSpeeds (int numSamples) noexcept
{
    if (const auto* vinyl = vinylSpeedsFor (numSamples))
        if (allFinite (vinyl, numSamples))
            juce::FloatVectorOperations::multiply (speeds.data(), vinyl, numSamples);
}

void Turntable::applyJogIncrements (int numSamples) noexcept
{
    if (! touched.load())
        return;

    const auto& increments = midiAdaptor->getOutput();

    if ((int) increments.size() == numSamples && allFinite (increments.data(), numSamples))
        juce::FloatVectorOperations::add (speeds.data(), increments.data(), numSamples);
}

void Turntable::watchSync (int numSamples) noexcept
{
    const auto first = numSamples > 0 ? speeds.front() : 0.0f;

    if (first > steadyHigh || first < steadyLow)
    {
        if (valueOf (syncIndex) == 1.0f)
            setValueOf (syncIndex, 0.0f);

        steadySamples = 0.0f;
    }
    else
    {
        steadySamples += (float) numSamples;
    }
}

void Turntable::engageSyncLock() noexcept
{
    if (valueOf (syncLockIndex) == 0.0f || valueOf (syncIndex) != 0.0f || valueOf (sliceTriggerIndex) != 0.0f)
        return;

    const auto beat = (float) shared->playHead.getPpqOrZero();

    if ((juce::int64) beat / 2 != (juce::int64) lastBeatPosition / 2
         && (double) steadySamples > samplesPerMeasure() * syncLockSettling)
        setValueOf (syncIndex, 1.0f);

    lastBeatPosition = beat;
}

void Turntable::advanceMeasurePhase() noexcept
{
    const auto loopLength = sliceLoopLength.load();
    auto position = sliceLoopPosition;
    auto sum = 0.0;

    for (const auto s : speeds)
    {
        position += s;
        sum += s;

        if (loopLength != 0.0 && position >= loopLength)
        {
            position -= loopLength;
            sum -= loopLength;
        }
        else if (loopLength != 0.0 && position < 0.0)
        {
            position += loopLength;
            sum += loopLength;
        }
    }

    const auto advance = sum / samplesPerMeasure();

    // A non-finite step would leave the phase broken for good; such a block does not move it.
    if (! std::isfinite (advance) || ! std::isfinite (position))
        return;

    sliceLoopPosition = position;

    auto phase = (double) measurePhase.load() + advance;
    phase -= std::floor (phase);

    // Just below 0 wraps to just below 1, never onto 1 itself.
    measurePhase = juce::jmin ((float) phase, std::nextafter (1.0f, 0.0f));
}

void Turntable::followScratch() noexcept
{
    if (mouseScratching.load() || speeds.empty() || ! scratchGesture.load())
        return;

    const auto last = speeds.back();

    if (targetSpeed != (double) last && valueOf (scratchIndex) != last)
        setValueOf (scratchIndex, last);
}
