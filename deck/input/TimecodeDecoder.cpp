#include "deck/input/TimecodeDecoder.h"

#include <cmath>
#include <numeric>

namespace
{
    // Decibel values at or below this are silence.
    constexpr float minusInfinityDb = -120.0f;

    // Running mean and level window length until a length in milliseconds is set.
    constexpr int defaultLengthSamples = 1024;

    // Lengths beyond this are no window a user means; the bound keeps the conversion in range.
    constexpr float maximumLengthMs = 10000.0f;

    // The rate assumed when the host reports none.
    constexpr double fallbackSampleRate = 44100.0;

    // The output ramp turns the stepwise readings into a continuous speed over 5 ms.
    constexpr double rampSeconds = 0.005;

    // The control filter starts as a 10 Hz Butterworth low-pass.
    constexpr float startControlFrequency = 10.0f;
    const double butterworthDamping = std::sqrt (2.0);

    // Each band filter stage has Q = sqrt 2.
    const double bandDamping = 1.0 / std::sqrt (2.0);

    // The level window needs no more than 100 ms of samples at any "RMS Size".
    constexpr int levelWindowSecondsDivisor = 10;

    // A window sum below this is rounding residue of a silent window.
    constexpr float silentWindowSum = 0.0001f;

    // Samples beyond +120 dB are not audio; their squares summed over a window stay finite.
    constexpr float maximumSampleMagnitude = 1.0e6f;

    // Loss of signal: the speed shrinks by this factor per step, down to a standstill below
    // stoppedSpeed, one step per decayBlocks blocks without a crossing.
    constexpr double decayFactor = 0.975;
    constexpr double stoppedSpeed = 0.001;
    constexpr float decayBlocks = 1.25f;

    // A reading this close to nominal speed is nominal speed.
    constexpr double nominalTolerance = 0.001;

    // A reading above mirrorMinimum that lies more than mirrorDistance from the speed yet within
    // mirrorTolerance of its negation is the current motion read with the wrong direction.
    constexpr double mirrorMinimum = 0.15;
    constexpr double mirrorDistance = 0.5;
    constexpr double mirrorTolerance = 0.05;

    // Readings above maximumReading, or above 1 while speed and prediction are both below
    // slowSpeed, are misreadings: the prediction replaces them.
    constexpr double maximumReading = 8.0;
    constexpr double slowSpeed = 0.3;

    // Two fast readings from a standstill within this share of each other are the record itself.
    constexpr double slowStartAgreement = 0.05;

    float gainFromDecibels (float decibels) noexcept
    {
        return juce::Decibels::decibelsToGain (decibels, minusInfinityDb);
    }

    // Equal within float rounding, as a ramp target that needs no new ramp.
    bool isApproximatelyEqual (float a, float b) noexcept
    {
        const auto difference = std::abs (a - b);

        return difference < std::numeric_limits<float>::min()
            || difference <= std::numeric_limits<float>::epsilon() * juce::jmax (std::abs (a), std::abs (b));
    }
}

//==============================================================================
TimecodeDecoder::TimecodeDecoder()
    : levelWindow ((size_t) defaultLengthSamples, 0.0f),
      meanLength (defaultLengthSamples),
      windowLength (defaultLengthSamples)
{
}

void TimecodeDecoder::prepare (double newSampleRate, int maximumBlockSize)
{
    const auto rate = newSampleRate > 0.0 ? newSampleRate : fallbackSampleRate;
    sampleRate = (int) rate;

    controlFilterFrequency = startControlFrequency;
    controlFilter.setCoefficients (PrecisionBiquad::makeLowPass (startControlFrequency, sampleRate, butterworthDamping));

    outputRamp.reset ((int) std::floor (rate * rampSeconds));
    outputRamp.setCurrentAndTargetValue (0.0f);

    meanLength = lengthInSamples (meanLengthMs, meanLength);
    windowLength = lengthInSamples (windowLengthMs, windowLength);
    levelWindow.reserve ((size_t) juce::jmax (sampleRate / levelWindowSecondsDivisor, windowLength));
    clearLevelWindow();

    const auto blockCapacity = (size_t) juce::jmax (maximumBlockSize, defaultMaximumBlockSize);
    events.reserve (blockCapacity);
    speedOutput.reserve (blockCapacity);

    updateBandFilters();
}

//==============================================================================
float TimecodeDecoder::carrierForType (int type) noexcept
{
    // Index: the type's position in the list of timecode types; "none" has no carrier.
    constexpr float carriers[] = { 0.0f, 1200.0f, -2000.0f, -3000.0f, 1200.0f, -1000.0f, 1200.0f, 3000.0f };

    return juce::isPositiveAndBelow (type, (int) std::size (carriers)) ? carriers[type] : 0.0f;
}

void TimecodeDecoder::setTimecodeType (int type)
{
    active = (type != 0);
    timecodeType = type;
    carrier = carrierForType (type);
    updateBandFilters();
}

void TimecodeDecoder::updateBandFilters()
{
    if (sampleRate == 0 || carrier == 0.0f)
        return;

    const auto c = (double) std::abs (carrier);
    const auto d = 8.0 - 7.0 * (double) sharpness;
    const auto upperCorner = juce::jmin (c * d, (double) (sampleRate / 4));
    const auto lowerCorner = juce::jmax (c / d, (double) (sampleRate / 1000));

    for (auto& filter : lowPassFilters)
        filter.setCoefficients (PrecisionBiquad::makeLowPass (upperCorner, sampleRate, bandDamping));

    for (auto& filter : highPassFilters)
        filter.setCoefficients (PrecisionBiquad::makeHighPass (lowerCorner, sampleRate, bandDamping));
}

void TimecodeDecoder::setControlFilter (float frequencyHz, float bandwidth)
{
    if (sampleRate == 0 || ! std::isfinite (frequencyHz) || ! std::isfinite (bandwidth))
        return;

    controlFilterFrequency = frequencyHz;
    const auto frequency = juce::jlimit (1.0 / sampleRate, (double) (sampleRate / 2), (double) frequencyHz);
    const auto damping = 1.0 / (0.70710677 * (2.0 - (double) bandwidth * 1.5 / 100.0));
    controlFilter.setCoefficients (PrecisionBiquad::makeLowPass (frequency, sampleRate, damping));
}

void TimecodeDecoder::setSharpness (float newSharpness)
{
    if (! std::isfinite (newSharpness))
        return;

    sharpness = juce::jlimit (0.0f, 1.0f, newSharpness);
    updateBandFilters();
}

void TimecodeDecoder::setAverageLengthMs (float milliseconds)
{
    if (! std::isfinite (milliseconds))
        return;

    meanLengthMs = juce::jlimit (0.0f, maximumLengthMs, milliseconds);
    meanLength = lengthInSamples (meanLengthMs, meanLength);
}

void TimecodeDecoder::setLevelWindowMs (float milliseconds)
{
    if (! std::isfinite (milliseconds))
        return;

    windowLengthMs = juce::jlimit (0.0f, maximumLengthMs, milliseconds);
    windowLength = lengthInSamples (windowLengthMs, windowLength);
}

int TimecodeDecoder::lengthInSamples (std::optional<float> milliseconds, int currentLength) const noexcept
{
    if (! milliseconds.has_value() || sampleRate == 0)
        return currentLength;

    return juce::jmax (1, (int) ((double) sampleRate / 1000.0 * (double) *milliseconds));
}

//==============================================================================
bool TimecodeDecoder::isDecoding() const noexcept
{
    return sampleRate != 0 && carrier != 0.0f && active && timecodeType != 0;
}

void TimecodeDecoder::process (float* left, float* right, int numSamples)
{
    if (! isDecoding() || left == nullptr || right == nullptr || numSamples <= 0)
        return;

    const juce::ScopedNoDenormals noDenormals;
    const auto cutoff = gainFromDecibels (cutoffLevel);
    events.clear();

    // Bitwise or: both channels are cleaned even when the first one needed it.
    if (replaceBadSamples (left, numSamples) | replaceBadSamples (right, numSamples))
        resetSignalState();

    if (noiseFilterOn)
    {
        float* const channels[] = { left, right };

        for (int channel = 0; channel < 2; ++channel)
        {
            lowPassFilters[channel].processSamples (channels[channel], numSamples);
            highPassFilters[channel].processSamples (channels[channel], numSamples);
        }
    }

    const auto gain = gainFromDecibels (inputGain);

    for (int i = 0; i < numSamples; ++i)
        decodeSample (i, gain * left[i], gain * right[i], cutoff, numSamples);

    renderSpeedOutput (numSamples);
}

bool TimecodeDecoder::replaceBadSamples (float* samples, int numSamples) noexcept
{
    auto found = false;

    for (int i = 0; i < numSamples; ++i)
    {
        // Written so that NaN fails the test too.
        if (! (std::abs (samples[i]) <= maximumSampleMagnitude))
        {
            samples[i] = 0.0f;
            found = true;
        }
    }

    return found;
}

void TimecodeDecoder::resetSignalState() noexcept
{
    for (auto* filters : { lowPassFilters, highPassFilters })
        for (int channel = 0; channel < 2; ++channel)
            filters[channel].reset();

    clearLevelWindow();
    leftMean = rightMean = 0.0f;
    previousLeft = 0.0f;
    leftHigh = rightHigh = false;
    samplesSinceCrossing = 0.0f;
    armed = false;
    lastReadingFlipped = false;
    lastSlowStartReading = 0.0f;
}

void TimecodeDecoder::clearLevelWindow() noexcept
{
    levelWindow.assign ((size_t) windowLength, 0.0f);
    windowSum = 0.0f;
    windowPosition = 0;
}

//==============================================================================
void TimecodeDecoder::decodeSample (int index, float left, float right, float cutoff, int numSamples)
{
    // Counted first, so that at the sample after a reading it is 2 - f.
    samplesSinceCrossing += 1.0f;

    const auto level = measureLevel (left, right);
    updateMeans (left, right);

    if (isCrossing (left))
    {
        if (! armed)
        {
            // The first crossing after a loss of signal only arms the detector; the sample's
            // history stays as it was.
            armed = true;
            samplesSinceCrossing = 0.0f;
            return;
        }

        if (level <= cutoff)
            loseSignal (index, level);
        else
            takeReading (index, left, level);
    }
    else
    {
        decayWithoutCrossings (index, level, numSamples);
    }

    updateHysteresis (left, right);
}

float TimecodeDecoder::measureLevel (float left, float right)
{
    // A new "RMS Size" takes effect here, at the next sample after it was set.
    if ((int) levelWindow.size() != windowLength)
    {
        levelWindow.assign ((size_t) windowLength, 0.0f);
        windowSum = 0.0f;
        windowPosition %= windowLength;
    }

    const auto meanSquare = 0.5f * right * right + 0.5f * left * left;
    auto& slot = levelWindow[(size_t) windowPosition];
    windowSum -= slot;
    slot = meanSquare;
    windowSum += meanSquare;

    if (windowSum < silentWindowSum)
        windowSum = 0.0f;

    const auto size = (int) levelWindow.size();
    const auto level = std::sqrt (windowSum / (float) size);
    leftLevel = rightLevel = level;

    if (++windowPosition == size)
    {
        windowPosition = 0;
        resumLevelWindow();
    }

    return level;
}

void TimecodeDecoder::resumLevelWindow() noexcept
{
    // Adding and taking away every sample leaves a rounding residue in the running sum that
    // grows with the level the window held: after a loud record it can stay above the floor of
    // silence for good, so that silence reads as a faint signal and never as a loss of it. Once
    // per turn of the window the sum starts again from its contents.
    windowSum = std::accumulate (levelWindow.cbegin(), levelWindow.cend(), 0.0f);

    if (windowSum < silentWindowSum)
        windowSum = 0.0f;
}

void TimecodeDecoder::updateMeans (float left, float right) noexcept
{
    const auto b = (float) meanLength;
    rightMean = ((b - 1.0f) * rightMean + right) / b;
    leftMean = ((b - 1.0f) * leftMean + left) / b;
}

bool TimecodeDecoder::isCrossing (float left) const noexcept
{
    const auto downward = previousLeft >= leftMean && left < leftMean && leftHigh;
    const auto upward = previousLeft <= leftMean && left > leftMean && ! leftHigh;

    return downward || upward;
}

void TimecodeDecoder::takeReading (int index, float left, float level)
{
    const auto p = std::abs ((double) previousLeft);

    // Where between the two samples the left channel passed zero.
    const auto fraction = p / (std::abs ((double) left) + p);

    // The counter runs from the sample after the previous crossing point, so the time between
    // the two crossing points is one sample less than counter plus fraction.
    const auto halfPeriod = (double) samplesSinceCrossing - 1.0 + fraction;
    const auto prediction = halfPeriod * (double) slope + (double) speed;

    auto reading = (double) sampleRate / (2.0 * halfPeriod) / (double) carrier;

    // With the right channel lagging (positive carrier), it is high at a downward crossing.
    const auto falling = previousLeft > left;

    if (falling != rightHigh)
        reading = -reading;

    // Each reading moves the speed a third of the way towards it.
    const auto newSpeed = 2.0 * speed / 3.0 + makePlausible (reading, prediction) / 3.0;
    slope = (float) ((newSpeed - speed) / samplesSinceCrossing);
    speed = (float) newSpeed;
    samplesSinceCrossing = (float) (1.0 - fraction);
    addEvent (index, level);
}

double TimecodeDecoder::makePlausible (double reading, double prediction) noexcept
{
    const auto current = (double) speed;

    if (std::abs (reading - 1.0) < nominalTolerance)
        reading = 1.0;

    // One mirrored reading is a misread direction. A second in a row is the record itself
    // turning the other way (or the channels being the other way round from the start), which
    // would otherwise be flipped back for as long as it keeps its speed.
    const auto mirrored = std::abs (reading) > mirrorMinimum && std::abs (reading - current) > mirrorDistance
                       && std::abs (current + reading) < mirrorTolerance;

    if (mirrored && ! lastReadingFlipped)
        reading = -reading;

    lastReadingFlipped = mirrored && ! lastReadingFlipped;

    // A fast reading while standing still is a misreading when it comes alone; when the next
    // reading agrees with it, the record has started at that speed (a record started faster
    // than nominal would otherwise never be followed from a standstill).
    const auto slowStart = std::abs (prediction) < slowSpeed && std::abs (current) < slowSpeed && std::abs (reading) > 1.0;
    const auto confirmed = slowStart && std::abs (reading - (double) lastSlowStartReading) < slowStartAgreement * std::abs (reading);
    lastSlowStartReading = slowStart ? (float) reading : 0.0f;

    if ((slowStart && ! confirmed) || std::abs (reading) > maximumReading)
        reading = prediction;

    return reading;
}

void TimecodeDecoder::loseSignal (int index, float level)
{
    speed = (float) (speed * decayFactor);
    addEvent (index, level);
    samplesSinceCrossing = 0.0f;
    armed = false;
}

void TimecodeDecoder::decayWithoutCrossings (int index, float level, int numSamples)
{
    if (samplesSinceCrossing < decayBlocks * (float) numSamples || armed || speed == 0.0f)
        return;

    const auto decayed = speed * decayFactor;

    // Signed: a backwards speed stops at its first step.
    speed = decayed < stoppedSpeed ? 0.0f : (float) decayed;
    samplesSinceCrossing = 0.0f;
    addEvent (index, level);
}

void TimecodeDecoder::updateHysteresis (float left, float right) noexcept
{
    if (left > leftMean + threshold)
        leftHigh = true;
    else if (left < leftMean - threshold)
        leftHigh = false;

    if (right > rightMean + threshold)
        rightHigh = true;
    else if (right < rightMean - threshold)
        rightHigh = false;

    previousLeft = left;
}

void TimecodeDecoder::addEvent (int index, float level)
{
    // At most one event per sample, and prepare reserved a block's worth.
    events.push_back ({ (float) index, speed, level });
}

//==============================================================================
void TimecodeDecoder::renderSpeedOutput (int numSamples)
{
    speedOutput.resize ((size_t) numSamples);
    auto event = events.cbegin();

    for (int i = 0; i < numSamples; ++i)
    {
        for (; event != events.cend() && (int) event->sampleIndex == i; ++event)
            setRampTarget (event->speed);

        speedOutput[(size_t) i] = outputRamp.getNextValue();
    }

    events.clear();

    if (controlFilterOn)
        controlFilter.processSamples (speedOutput.data(), numSamples);
}

void TimecodeDecoder::setRampTarget (float newTarget) noexcept
{
    if (! isApproximatelyEqual (newTarget, outputRamp.getTargetValue()))
        outputRamp.setTargetValue (newTarget);
}
