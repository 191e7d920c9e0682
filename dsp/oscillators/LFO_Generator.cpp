#include "dsp/oscillators/LFO_Generator.h"

#include "dsp/oscillators/SineTable.h"
#include "dsp/oscillators/WaveShapes.h"

#include <cmath>
#include <limits>

namespace
{
    using namespace LfoPhase;

    /** Ramp of the phase offset and the frequency multiplier before the sample rate is known:
        50 ms at 44.1 kHz.
    */
    constexpr int defaultRampSamples = 2205;

    /** The phase offset glides to a new target over this time. */
    constexpr float phaseRampSeconds = 0.05f;

    /** The frequency multiplier glides to a new target over this time. */
    constexpr float frequencyRampSeconds = 0.1f;

    /** The output high-pass a prepared generator starts with: low enough to pass any modulator's
        shape, high enough to take out a standing offset.
    */
    constexpr double preparedHighPassHz = 5.0;
    constexpr double preparedHighPassQ = 2.0;

    /** The display queue holds a quarter of a second of samples, and never less than this. */
    constexpr int minimumDisplayCapacity = 512;
    constexpr float displaySeconds = 0.25f;

    /** One display value per this many samples. */
    constexpr int displayDecimation = 20;

    /** Display values this large are not drawn; they only come from a runaway signal. */
    constexpr float largestDisplayValue = 10.0f;

    /** The Random walk moves by at most this many tone increments per sample. */
    constexpr float randomStepLimit = 10.0f;

    /** A triangle's corner is probed this far (radians) to each side to measure its slope change. */
    constexpr float cornerProbe = 0.0001f;

    /** Turns a measured slope change into the height of a ramp correction in the ramp table's
        units; found by matching the correction to the corner it stands for.
    */
    constexpr double cornerHeightScale = 64.7;

    /** The quality of a second-order Butterworth filter, 1/√2. */
    constexpr double butterworthQ = 0.70710678118654752;

    /** Below this master frequency the output is a modulator and is not high-passed. */
    constexpr double lowestHighPassedFrequency = 20.0;

    /** Output gains below this level count as silence. */
    constexpr float silentDecibels = -100.0f;

    /** A second-order high-pass at f Hz with quality q: with K = tan(πf/s), the bilinear form
        n = 1/(1 + K/q + K²), b = (n, -2n, n), a = (1, 2(K² - 1)n, (1 - K/q + K²)n).
    */
    juce::IIRCoefficients secondOrderHighPass (double frequency, double q, double sampleRate)
    {
        const double k = std::tan (juce::MathConstants<double>::pi * frequency / sampleRate);
        const double norm = 1.0 / (1.0 + k / q + k * k);

        return juce::IIRCoefficients (norm, -2.0 * norm, norm,
                                      1.0, 2.0 * norm * (k * k - 1.0), norm * (1.0 - k / q + k * k));
    }

    /** Each channel's pan law: 0 dB at the channel's end, -3 dB at the centre. */
    float panGain (float balanceTowardsChannel) noexcept
    {
        const float decibels = 3.0f - 3.0f / balanceTowardsChannel;
        return decibels > silentDecibels ? std::pow (10.0f, decibels * 0.05f) : 0.0f;
    }

    /** A stored number: `whenMissing` when absent, `whenNotFinite` when it is no finite float. */
    float readNumber (const juce::ValueTree& tree, const juce::Identifier& key, float whenMissing, float whenNotFinite)
    {
        if (! tree.hasProperty (key))
            return whenMissing;

        const auto value = (double) tree.getProperty (key);
        const bool fits = std::isfinite (value) && std::abs (value) <= (double) std::numeric_limits<float>::max();
        return fits ? (float) value : whenNotFinite;
    }

    namespace StateKeys
    {
        const juce::Identifier waveType { "waveType" };
        const juce::Identifier masterPitchOffset { "masterPitchOffset" };
        const juce::Identifier volume { "volume" };
        const juce::Identifier pan { "pan" };
        const juce::Identifier skew { "skew" };
        const juce::Identifier blepOvertoneDepth { "blepOvertoneDepth" };
        const juce::Identifier phaseAngleTarget { "phaseAngleTarget" };
        const juce::Identifier stereo { "stereo" };
        const juce::Identifier hardSync { "hardSync" };
        const juce::Identifier toneOffset { "toneOffset" };
    }

    /** Overtone depth a state without one gets, and the range a stored one is kept within. */
    constexpr float defaultStoredOvertoneDepth = 64.0f;
    constexpr float smallestOvertoneDepth = 4.0f;
    constexpr float largestOvertoneDepth = 128.0f;
}

LFO_Generator::LFO_Generator()
{
    SineTable::getShared();
    phaseOffset.reset (defaultRampSamples);
    phaseOffset.setCurrentAndTargetValue (0.0f);
    frequencyMultiplier.reset (defaultRampSamples);
    frequencyMultiplier.setCurrentAndTargetValue (1.0f);
}

void LFO_Generator::prepare (float newSampleRate, int maximumBlockSize)
{
    const float rate = std::isfinite (newSampleRate) && newSampleRate > 0.0f ? newSampleRate : 0.0f;

    prepared = true;
    displayQueue.setSize (juce::jmax (minimumDisplayCapacity, (int) (rate * displaySeconds)));
    sampleRate = rate;

    phaseOffset.reset ((int) std::floor (rate * phaseRampSeconds));
    phaseOffset.setCurrentAndTargetValue (phaseOffsetTarget);
    frequencyMultiplier.reset ((int) std::floor (rate * frequencyRampSeconds));
    frequencyMultiplier.setCurrentAndTargetValue (frequencyMultiplier.getTargetValue());

    if (rate > 0.0f)
        highPass.setCoefficients (secondOrderHighPass (preparedHighPassHz, preparedHighPassQ, (double) rate));

    // What was queued or remembered belonged to the old rate.
    clearEvents();
    highPass.reset();

    buildTables();

    if (maximumBlockSize > 0)
        blockBuffer.reserve ((size_t) maximumBlockSize);
}

void LFO_Generator::setShape (int shape)
{
    waveType = (LfoShape) shape;

    // The event list belongs to the rendering thread: it drops them at its next block.
    eventsOutdated = true;
}

//==============================================================================
float LFO_Generator::shapeValue (float x) noexcept
{
    switch (waveType.get())
    {
        case LfoShape::Sine:      return SineTable::lookup (x);
        case LfoShape::SawDown:   return WaveShapes::sawDown (x);
        case LfoShape::SawUp:     return WaveShapes::sawUp (x);
        case LfoShape::Triangle:  return WaveShapes::triangleWave (x);
        case LfoShape::Square:    return WaveShapes::square (x);
        case LfoShape::Random:
            lastValue = WaveShapes::randomWalk (lastValue, juce::Random::getSystemRandom().nextFloat(),
                                                randomStepLimit * toneIncrement);
            return lastValue;
    }

    return 0.0f;
}

float LFO_Generator::warpPhase (float x) const noexcept
{
    const float amount = skew;

    if (amount != 0.0f)
        x += amount * std::cos (x);

    const float r = LfoPhase::wrap (x, twoPi);
    return r < 0.0f ? r + twoPi : r;
}

float LFO_Generator::setTone (float semitones) noexcept
{
    const float ratio = std::exp2 ((12.0f * std::log2 (masterPitchOffset.get()) + semitones) / 12.0f);
    toneRatio = ratio;
    return ratio;
}

float LFO_Generator::getTone() const noexcept
{
    return 12.0f * std::log2 (toneRatio.get()) - 12.0f * std::log2 (masterPitchOffset.get());
}

//==============================================================================
void LFO_Generator::applyPendingPhaseOffsetTarget() noexcept
{
    const float target = phaseOffsetTarget;

    if (target != phaseOffset.getTargetValue())
        phaseOffset.setTargetValue (target);
}

bool LFO_Generator::queuesShapeEvents() const noexcept
{
    return stepMode.get() != LfoStepMode::Raw && waveType.get() != LfoShape::Sine;
}

void LFO_Generator::renderRaw (int numSamples)
{
    if (toneIncrement.get() == 0.0f || numSamples <= 0)
        return;

    if ((int) blockBuffer.size() != numSamples)
        blockBuffer.resize ((size_t) numSamples);

    applyPendingPhaseOffsetTarget();

    for (int i = 0; i < numSamples; ++i)
    {
        const float offsetBefore = phaseOffset.getCurrentValue();
        const float offsetChange = phaseOffset.getNextValue() - offsetBefore;

        const float increment = toneIncrement;
        effectiveIncrement = increment;

        const bool synced = hardSyncSample (i, increment, offsetChange);

        phase = LfoPhase::wrap (increment + phase + offsetChange, twoPi);
        const float warped = warpPhase (phase);
        warpedPhase = warped;

        // A phase that moved backwards (an offset gliding down faster than the rate) would
        // read as travelling almost a whole cycle and queue a step in every sample; such
        // samples queue none.
        if (! synced && increment + offsetChange >= 0.0f && queuesShapeEvents())
            queueShapeEvent (i, warped, offsetChange);

        const float value = shapeValue (warped);
        blockBuffer[(size_t) i] = value;
        previousWarpedPhase = warped;
        lastDelta = value - lastValue;
        lastValue = value;
    }
}

bool LFO_Generator::hardSyncSample (int index, float increment, float offsetChange)
{
    const float masterStep = masterIncrement;

    if (! hardSync.get() || masterStep == increment)
        return false;

    masterPhase = LfoPhase::wrap (masterStep + masterPhase + offsetChange + twoPi, twoPi);

    if (! (masterStep > masterPhase)) // the master did not wrap during this sample
        return false;

    const float sinceWrap = masterPhase / masterStep;

    // Nothing would consume the correction of the restart in Raw mode, so none is queued.
    if (stepMode.get() != LfoStepMode::Raw)
    {
        const float phaseAtWrap = LfoPhase::wrap (increment * (1.0f - sinceWrap) + phase, twoPi);
        const float before = shapeValue (warpPhase (phaseAtWrap));
        const float after = shapeValue (warpPhase (0.0f));
        addEvent ({ sinceWrap - (float) index, 0.0f, before - after, 0.0f });
    }

    phase = twoPi - increment * (1.0f - sinceWrap);
    return true;
}

void LFO_Generator::queueShapeEvent (int index, float warped, float offsetChange)
{
    float travelled = warped - previousWarpedPhase;

    if (travelled < 0.0f)
        travelled += twoPi;

    switch (waveType.get())
    {
        case LfoShape::Square:
        {
            const float pastStep = LfoPhase::wrap (warped, pi);

            // Crossing 0 the wave rises from -1 to +1, crossing π it falls.
            if (travelled > pastStep)
                addEvent ({ pastStep / travelled - (float) index, 0.0f, travelled > warped ? -2.0f : 2.0f, 0.0f });

            break;
        }

        case LfoShape::SawDown:
        case LfoShape::SawUp:
        {
            // The saws are continuous at 0; their only step is at π.
            if (warped > travelled)
            {
                const float pastStep = LfoPhase::wrap (warped, pi);
                const float height = waveType.get() == LfoShape::SawDown ? -2.0f : 2.0f;

                if (travelled > pastStep)
                    addEvent ({ pastStep / travelled - (float) index, 0.0f, height, 0.0f });
            }

            break;
        }

        case LfoShape::Triangle:
        {
            // While the offset glides the phase moves unevenly and a corner cannot be placed.
            if (offsetChange != 0.0f)
                break;

            const float pastLowCorner = LfoPhase::wrap (warped + halfPi, twoPi);
            const float pastHighCorner = LfoPhase::wrap (warped + threeHalfPi, twoPi);

            if (travelled > pastHighCorner)
                queueCornerEvent (index, travelled, pastHighCorner, halfPi);
            else if (travelled > pastLowCorner)
                queueCornerEvent (index, travelled, pastLowCorner, threeHalfPi);

            break;
        }

        case LfoShape::Sine:
        case LfoShape::Random:
            break;
    }
}

void LFO_Generator::queueCornerEvent (int index, float travelled, float pastCorner, float corner)
{
    const float before = shapeValue (warpPhase (corner - cornerProbe));
    const float at = shapeValue (warpPhase (corner));
    const float after = shapeValue (warpPhase (corner + cornerProbe));

    const float slopeChange = ((after - at) - (at - before)) * (0.5f / cornerProbe);
    const auto height = (float) ((double) slopeChange * cornerHeightScale
                                   * (1.0 / (double) stepScale) * (double) effectiveIncrement.get());

    // A ramp correction starts one sample later than a step's.
    addEvent ({ pastCorner / travelled - (float) (index + 1), 0.0f, 0.0f, height });
}

//==============================================================================
void LFO_Generator::renderBlock (juce::AudioBuffer<float>& out, int numSamples)
{
    numSamples = juce::jmin (numSamples, out.getNumSamples());

    if (eventsOutdated.exchange (false))
        clearEvents();

    const bool aboveNyquist = effectiveIncrement.get() > pi;
    const bool silent = volume.get() == 0.0f && lastGainLeft == 0.0f && lastGainRight == 0.0f;

    if (numSamples <= 0 || aboveNyquist || toneIncrement.get() == 0.0f || silent)
        return;

    const bool bandLimited = stepMode.get() == LfoStepMode::BandLimited;

    // The tone's frequency relative to half the sample rate, times the overtones to keep:
    // a correction then spans 161 / (8 × stepScale) samples.
    if (bandLimited)
        setStepScale (effectiveIncrement.get() / pi * blepOvertoneDepth.get());

    renderRaw (numSamples);

    if (bandLimited)
    {
        mixEventsWithTail (blockBuffer.data(), numSamples);
        highPassAudioRate (numSamples);
    }

    feedDisplay (numSamples);

    // Kept off the very ends, where one channel's law would divide by zero. The clamped value
    // is not written back: that could undo a pan a listener sets at the same moment.
    const float balance = juce::jlimit (0.01f, 0.99f, pan.get());
    const float level = volume;

    addToOutput (out, 1, numSamples, lastGainRight, level * panGain (balance));
    addToOutput (out, 0, numSamples, lastGainLeft, level * panGain (1.0f - balance));
}

void LFO_Generator::highPassAudioRate (int numSamples)
{
    // A second-order Butterworth high-pass at half the master frequency takes out the offset that
    // the corrections of an audio-rate waveform leave behind.
    const double masterFrequency = (double) masterIncrement.get() / juce::MathConstants<double>::twoPi * (double) sampleRate;

    if (masterFrequency < lowestHighPassedFrequency)
        return;

    highPass.setCoefficients (secondOrderHighPass (masterFrequency * 0.5, butterworthQ, (double) sampleRate));
    highPass.processSamples (blockBuffer.data(), numSamples);
}

void LFO_Generator::feedDisplay (int numSamples)
{
    const int count = (numSamples - displayCounter) / displayDecimation;

    for (int k = 0; k < count; ++k)
    {
        const int index = displayCounter % displayDecimation + displayDecimation * k;
        const float value = index < (int) blockBuffer.size() ? blockBuffer[(size_t) index] : 0.0f;

        if (std::abs (value) < largestDisplayValue)
            displayQueue.write (&value, 1);
    }

    displayCounter = (displayCounter + numSamples) % displayDecimation;
}

void LFO_Generator::addToOutput (juce::AudioBuffer<float>& out, int channel, int numSamples,
                                 float& lastGain, float target)
{
    const float sign = channel == 1 && stereo.get() ? -1.0f : 1.0f;
    const float from = sign * lastGain;
    const float to = sign * target;
    lastGain = target;

    if (channel >= out.getNumChannels())
        return;

    if (juce::approximatelyEqual (from, to))
    {
        out.addFrom (channel, 0, blockBuffer.data(), numSamples, from);
        return;
    }

    auto* destination = out.getWritePointer (channel);

    for (int k = 0; k < numSamples; ++k)
        destination[k] += blockBuffer[(size_t) k] * (from + (float) k * (to - from) / (float) numSamples);
}

void LFO_Generator::setBaseIncrement (float radiansPerSample) noexcept
{
    masterIncrement = radiansPerSample * masterPitchOffset;
    toneIncrement = radiansPerSample * toneRatio;
    effectiveIncrement = toneIncrement.get();
}

//==============================================================================
void LFO_Generator::advance (int numSamples)
{
    const float increment = toneIncrement;

    if (numSamples <= 0 || increment == 0.0f)
        return;

    applyPendingPhaseOffsetTarget();

    const int count = (numSamples - displayCounter) / displayDecimation;

    for (int k = 0; k < count; ++k)
    {
        const float at = LfoPhase::wrap ((float) (displayDecimation * k) * increment
                                      + (float) (displayCounter % displayDecimation) * increment + phase,
                                    twoPi);
        const float value = shapeValue (warpPhase (at));
        displayQueue.write (&value, 1);
    }

    displayCounter = (displayCounter + numSamples) % displayDecimation;

    const float offsetBefore = phaseOffset.getCurrentValue();
    const float offsetAfter = phaseOffset.skip (numSamples);
    phase = LfoPhase::wrap ((float) numSamples * increment + phase + (offsetAfter - offsetBefore), twoPi);
}

//==============================================================================
void LFO_Generator::writeState (juce::ValueTree& tree) const
{
    tree.setProperty (StateKeys::waveType, (int) waveType.get(), nullptr);
    tree.setProperty (StateKeys::masterPitchOffset, (double) masterPitchOffset.get(), nullptr);
    tree.setProperty (StateKeys::volume, (double) volume.get(), nullptr);
    tree.setProperty (StateKeys::pan, (double) pan.get(), nullptr);
    tree.setProperty (StateKeys::skew, (double) skew.get(), nullptr);
    tree.setProperty (StateKeys::blepOvertoneDepth, (double) blepOvertoneDepth.get(), nullptr);
    tree.setProperty (StateKeys::phaseAngleTarget, (double) phaseOffsetTarget.get(), nullptr);
    tree.setProperty (StateKeys::stereo, stereo.get(), nullptr);
    tree.setProperty (StateKeys::hardSync, hardSync.get(), nullptr);
    tree.setProperty (StateKeys::toneOffset, (double) getTone(), nullptr);
}

void LFO_Generator::readState (const juce::ValueTree& tree)
{
    const float currentTone = getTone();

    const auto shape = (double) tree.getProperty (StateKeys::waveType, 0);
    setShape (shape >= 0.0 && shape < (double) numLfoShapes ? (int) shape : 0);

    const float ratio = readNumber (tree, StateKeys::masterPitchOffset, 1.0f, masterPitchOffset);
    if (ratio > 0.0f)
        masterPitchOffset = ratio;

    volume = readNumber (tree, StateKeys::volume, volume, volume);
    pan = juce::jlimit (0.0f, 1.0f, readNumber (tree, StateKeys::pan, pan, pan));
    skew = juce::jlimit (-1.0f, 1.0f, readNumber (tree, StateKeys::skew, skew, skew));
    blepOvertoneDepth = juce::jlimit (smallestOvertoneDepth, largestOvertoneDepth,
                                      readNumber (tree, StateKeys::blepOvertoneDepth, defaultStoredOvertoneDepth, blepOvertoneDepth));

    const float target = phaseOffsetTarget;
    setPhaseOffsetTarget (readNumber (tree, StateKeys::phaseAngleTarget, target, target));

    stereo = (bool) tree.getProperty (StateKeys::stereo, false);

    // Hard sync is stored but always comes back on: nothing in the program turns it off.
    hardSync = true;

    setTone (readNumber (tree, StateKeys::toneOffset, 0.0f, currentTone));
}
