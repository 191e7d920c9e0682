/*
 * Runs the compressor's audio path, from level detection to the shaped output. `prepareInternal`
 * sizes every buffer and must come first; `processInternal` then cuts the input into pieces that
 * fit them. For each piece a detection signal is split off and filtered, the detectors turn it
 * into one gain per sample, and those gains are multiplied onto the main signal after it has
 * passed the lookahead ring. Make-up gain and shapers follow, and a check for non-finite output
 * resets the state. Settings are read once per piece, while the detectors, the ring and the gain
 * glides carry over from piece to piece.
 */
#include "effects/compressor/CompressorProcessor.h"

#include "dsp/blocks/BufferViews.h"
#include "dsp/blocks/RingBufferRoutines.h"

namespace
{
    /** The lookahead ring holds half a second, far beyond the longest lookahead (10 ms). */
    constexpr double ringSeconds = 0.5;

    /** The make-up gain glides over half a second, slow enough not to pump. */
    constexpr double makeupRampSeconds = 0.5;

    /** At or below this a gain in dB is silence. */
    constexpr float silentDb = -100.0f;

    /** Automatic release times are held within these (ms). */
    constexpr double shortestAutoRelease = 0.005;
    constexpr double longestAutoRelease = 5000.0;

    /** The automatic release time per unit of crest factor (ms). */
    constexpr double autoReleasePerCrest = 20.0;

    /** History levels are held below this linear value (+26 dB). */
    constexpr float historyCeiling = 20.0f;

    /** A time constant in ms as a one-pole coefficient; 0 (no smoothing) for no time. */
    double coefficientFor (double milliseconds, double sampleRate) noexcept
    {
        // 10 ms at 48 kHz gives exp (-1000 / 480000), about 0.9979. After 480 samples the distance
        // left to the target is 1/e of what it was, about 37 %.
        const auto product = milliseconds * sampleRate;
        return product > 0.0 ? std::exp (-1000.0 / product) : 0.0;
    }

    float historyDb (float v) noexcept
    {
        // Zero, a negative number and a NaN all fail the comparison and read as -100 dB.
        return v > 0.0f ? juce::jmax (20.0f * std::log10 (juce::jmin (v, historyCeiling)), silentDb) : silentDb;
    }

    float decibelsToLinear (float db) noexcept
    {
        // -6 dB gives about 0.501. From -100 dB down the result is exactly 0, so a reduction of
        // 100 dB or more mutes the sample.
        return db > silentDb ? std::pow (10.0f, db * 0.05f) : 0.0f;
    }

    /** How far the shapers moved a peak, as a share of where it was: 0 … 1, 0 for silence. */
    float peakShareMoved (float before, float after) noexcept
    {
        // A peak moved from 0.8 to 0.6 gives 0.25. The test for a zero peak avoids a division by
        // zero.
        const auto share = before > 0.0f ? std::abs (before - after) / before : 0.0f;
        return std::isfinite (share) ? juce::jlimit (0.0f, 1.0f, share) : 0.0f;
    }

    // The cubic reaches exactly ±1 at x = ±1 with a slope of 0, so it joins the flat part without
    // a corner. Small samples come out 1.5 times as large; 0.5 becomes 0.6875.
    float softClip (float x) noexcept        { return x > 1.0f ? 1.0f : (x < -1.0f ? -1.0f : 1.5f * x - 0.5f * x * x * x); }
    float saturate (float x) noexcept        { return x / std::sqrt (x * x + 1.0f); }
    float tanhSaturate (float x) noexcept    { return std::tanh (x); }
}

//==============================================================================
void CompressorProcessor::prepareInternal (double sampleRate, int maximumBlockSize)
{
    const auto ringLength = juce::jmax (1, (int) (ringSeconds * sampleRate));
    // `setSize` may reuse the old storage here and does not clear it, hence the explicit clear.
    lookaheadRing.setSize (2, ringLength, false, false, true);
    lookaheadRing.clear();
    ringWritePosition = 0;

    const auto longestBlock = juce::jmax (1, maximumBlockSize);
    filterStage.prepareToPlay (sampleRate, longestBlock);
    detectionBuffer.setSize (2, longestBlock, false, false, true);
    midSideBuffer.setSize (2, longestBlock, false, false, true);
    // Four channels, the widest main bus that `isBusesLayoutSupported` accepts.
    scratchBuffer.setSize (4, longestBlock, false, false, true);
    // A piece may exceed neither the buffers sized for one block nor the ring it is written to in
    // one go.
    largestPiece = juce::jmin (longestBlock, ringLength);

    for (auto& detector : detectors)
        detector.gains.assign ((size_t) longestBlock, 0.0f);

    // `parameterValueChanged` returns early while there is no sample rate, so values set before
    // now have not reached the cached copies. The latency below is computed from them and has to
    // follow.
    copyCachedSettings();
    refreshKnee();
    feedbackMode = valueOf (feedbackModeIndex) != 0.0f;

    for (auto& makeup : makeupGains)
    {
        makeup.setRampLength ((int) (makeupRampSeconds * sampleRate));
        // Playback begins at the target gain instead of gliding to it for half a second.
        makeup.jumpToTarget();
    }

    resetDetector();
    updateLatency();
}

int CompressorProcessor::getLookaheadSamples() const noexcept
{
    return lookaheadSamplesFor (lookaheadMs.load(), getSampleRate());
}

int CompressorProcessor::lookaheadSamplesFor (float milliseconds, double sampleRate) noexcept
{
    // Fractions are cut off: 5 ms at 44100 Hz is 220.5 samples and gives 220. The ring delay and
    // the reported latency both use this result, so they agree.
    return (int) (milliseconds * sampleRate * 0.001);
}

void CompressorProcessor::processInternal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    // `largestPiece` is 0 until `prepareInternal` has sized the buffers.
    if (enabledParam.getUnitValue() == 0.0f || largestPiece == 0)
        return;

    // Pieces no longer than the prepared block and the ring keep every buffer within its size.
    processInPieces (buffer, largestPiece, [this, &midi] (juce::AudioBuffer<float>& piece) { processPiece (piece, midi); });
}

void CompressorProcessor::processPiece (juce::AudioBuffer<float>& block, juce::MidiBuffer& midi)
{
    const auto numSamples = block.getNumSamples();
    const auto settings = readBlockSettings (block.getNumChannels());

    // The input is measured ahead of the pre-gain, so automatic make-up aims at the level that
    // came in, without the pre-gain.
    measureInput (block, settings.detectionChannel);
    applyPreGain (block);
    splitDetection (block, settings);

    auto detection = viewOf (detectionBuffer, 2, numSamples);

    if (valueOf (filterEnabledIndex) != 0.0f)
        filterStage.processBlock (detection, midi);

    // The detector works on the undelayed signal and the gains go onto the delayed one, so a gain
    // change can begin before the peak that causes it.
    runDetector (numSamples, settings);
    applyLookahead (block);
    applyGains (block, settings);

    // A mono block uses channel 0 for both halves. The level is taken after the detector's gains
    // but before make-up and shapers.
    const auto last = juce::jmin (1, block.getNumChannels() - 1);
    outputLevel = 0.5f * block.getRMSLevel (last, 0, numSamples) + 0.5f * block.getRMSLevel (0, 0, numSamples);

    applyMakeup (block, settings);
    applyShapers (block);

    // Auditioning replaces the finished output with the filtered detection signal; in mid/side
    // mode that is mid on the left and side on the right.
    if (audition.load())
        for (int channel = 0; channel < juce::jmin (2, block.getNumChannels()); ++channel)
            block.copyFrom (channel, 0, detection, channel, 0, numSamples);

    // The check comes before the output meters, so they read the cleared block and not a NaN.
    recoverIfNotFinite (block);
    measureOutput (block, settings.detectionChannel);
}

CompressorProcessor::BlockSettings CompressorProcessor::readBlockSettings (int numChannels) const noexcept
{
    BlockSettings settings {};

    // The side-chain pair is channels 2 and 3: only a four-channel block carries both.
    settings.sidechain = numChannels >= 4 && valueOf (sidechainIndex) != 0.0f;
    settings.detectionChannel = settings.sidechain ? 2 : 0;
    // Mid/side processing writes channel 1, so it needs at least two channels.
    settings.midSide = midSideMode.load() && numChannels >= 2;
    settings.autoRelease = valueOf (autoReleaseIndex) != 0.0f;
    settings.usePeak = valueOf (usePeakIndex) != 0.0f;
    settings.stereoLink = proportionOf (stereoLinkIndex);
    settings.attack = coefficientFor (attackMs.load(), getSampleRate());
    settings.release = coefficientFor (releaseMs.load(), getSampleRate());
    settings.curve = currentCurve();

    const auto rate = historyRate.load();
    // `jlimit` lets a NaN through, and the rate is later a divisor whose result is converted to an
    // integer.
    settings.historyRate = std::isfinite (rate) ? juce::jlimit (slowestHistoryRate, fastestHistoryRate, rate) : defaultHistoryRate;

    const auto position = shared->playHead.getPosition();
    // History moves only while the transport plays; a host that gives no position counts as
    // stopped.
    settings.historyRunning = position.hasValue() && position->getIsPlaying();
    return settings;
}

void CompressorProcessor::measureInput (const juce::AudioBuffer<float>& block, int d) noexcept
{
    for (int j = 0; j < 2; ++j)
        inputLevels[(size_t) j] = d + j < block.getNumChannels() ? block.getRMSLevel (d + j, 0, block.getNumSamples()) : 0.0f;

    inputLevel = 0.5f * (inputLevels[0] + inputLevels[1]);
}

void CompressorProcessor::measureOutput (const juce::AudioBuffer<float>& block, int d) noexcept
{
    for (int j = 0; j < 2; ++j)
        channelOutputLevels[(size_t) j] = d + j < block.getNumChannels() ? block.getRMSLevel (d + j, 0, block.getNumSamples()) : 0.0f;
}

void CompressorProcessor::applyPreGain (juce::AudioBuffer<float>& block) noexcept
{
    const auto gain = decibelsToLinear (valueOf (preGainIndex));
    // The ramp from the previous piece's gain to the new one avoids a step at the piece boundary.
    block.applyGainRamp (0, block.getNumSamples(), lastPreGain, gain);
    lastPreGain = gain;
}

void CompressorProcessor::splitDetection (const juce::AudioBuffer<float>& block, const BlockSettings& settings) noexcept
{
    const auto d = settings.detectionChannel;
    const auto* a = block.getReadPointer (d);
    // A block without a second detection channel uses the first one twice, which makes the side 0.
    const auto* b = block.getReadPointer (d + 1 < block.getNumChannels() ? d + 1 : d);
    auto* det0 = detectionBuffer.getWritePointer (0);
    auto* det1 = detectionBuffer.getWritePointer (1);
    const auto unlinked = 1.0f - settings.stereoLink;

    for (int i = 0; i < block.getNumSamples(); ++i)
    {
        const auto mid = 0.5f * (a[i] + b[i]);
        const auto side = 0.5f * (b[i] - a[i]);

        if (settings.midSide)
        {
            det0[i] = mid;
            det1[i] = side;
        }
        else
        {
            // With a = 0.8 and b = 0.4, mid is 0.6 and side -0.2. At link 0 the detectors get 0.8
            // and 0.4 back, at half link 0.7 and 0.5, and at full link both get 0.6 and so react
            // alike.
            det0[i] = mid - side * unlinked;
            det1[i] = mid + side * unlinked;
        }
    }
}

//==============================================================================
void CompressorProcessor::runDetector (int numSamples, const BlockSettings& settings) noexcept
{
    const juce::ScopedNoDenormals noDenormals;
    // One release coefficient serves both channels in turn. Automatic release overwrites it
    // whenever the window holds a signal; in silence the last value stays in force, also across to
    // the second channel.
    auto release = settings.release;

    for (int j = 0; j < 2; ++j)
    {
        detectChannel (j, detectionBuffer.getReadPointer (j), numSamples, settings, release);
        detectorLevel[(size_t) j] = detectors[(size_t) j].envelope;
    }
}

// Each sample updates a decaying peak and a sliding RMS window, smooths one of them into the
// envelope and turns that into a gain. Channel `j` keeps its own state, and its gains stay in
// `detector.gains` until `applyGains` uses them.
void CompressorProcessor::detectChannel (int j, const float* samples, int numSamples,
                                         const BlockSettings& settings, double& release) noexcept
{
    auto& detector = detectors[(size_t) j];
    const auto length = juce::jlimit (1, maximumWindow, (int) windowLength.load());

    // Compared with the whole number of samples, so that a fractional window does not restart
    // the ring every block. The ring's storage is reserved for the longest window.
    if (detector.windowLength != length)
    {
        // The constructor reserved `maximumWindow` entries, so this assignment allocates nothing
        // on the audio thread. The zeros count as silence until the window has filled once.
        detector.window.assign ((size_t) length, 0.0f);
        detector.windowLength = length;
        detector.writeIndex = 0;
        detector.sum = 0.0f;
    }

    // The peak's fall is tied to the window: a length of 256 keeps about 0.9961 per sample, and a
    // length of 1 keeps nothing, so the peak is then the sample's own magnitude.
    const auto decay = 1.0f - 1.0f / (float) length;
    const auto sampleRate = getSampleRate();
    const auto historyPeriod = (int) (sampleRate / settings.historyRate);
    // These decide which direction counts as attack: a rising level for the first pair of modes, a
    // falling one for the second. In a mode outside the four the envelope follows the level
    // without smoothing.
    const auto rising = settings.curve.mode == downwardCompression || settings.curve.mode == upwardExpansion;
    const auto falling = settings.curve.mode == upwardCompression || settings.curve.mode == downwardExpansion;
    const auto feedback = feedbackMode.load();

    for (int i = 0; i < numSamples; ++i)
    {
        const auto magnitude = std::abs (samples[i]);
        detector.peak = magnitude > detector.peak ? magnitude : decay * detector.peak;

        const auto e = feedback ? magnitude * detector.envelope : magnitude;
        auto& slot = detector.window[(size_t) detector.writeIndex];
        // The oldest square leaves the sum as the new one enters, so the cost does not grow with
        // the window. Rounding can push the sum slightly below 0, and the limit keeps the square
        // root real.
        detector.sum = juce::jmax (0.0f, detector.sum - slot + e * e);
        slot = e * e;
        detector.writeIndex = (detector.writeIndex + 1) % length;
        const auto rms = std::sqrt (detector.sum / (float) length);

        // The release follows the crest factor: a peak four times the RMS gives 80 ms. The test
        // for a positive RMS avoids a division by zero.
        if (settings.autoRelease && rms > 0.0f)
            release = coefficientFor (juce::jlimit (shortestAutoRelease, longestAutoRelease, autoReleasePerCrest * detector.peak / rms), sampleRate);

        const auto level = settings.usePeak ? detector.peak : rms;
        const auto attacking = (rising && level > detector.envelope) || (falling && level < detector.envelope);
        const auto k = (rising || falling) ? (float) (attacking ? settings.attack : release) : 0.0f;
        // With the envelope at 0.2, the level at 0.6 and k = 0.9, the result is 0.6 + 0.9 × (0.2 -
        // 0.6) = 0.24. A k of 0 jumps straight to the level.
        detector.envelope = level + k * (detector.envelope - level);

        const auto reduction = settings.curve.reduction (detector.envelope);
        // The reduction is in dB and positive when the level is to fall: 6 gives a gain of about
        // 0.5, a negative one raises the level. A reduction of 0 gives exactly 1 without the power
        // function.
        const auto gain = reduction == 0.0f ? 1.0f : decibelsToLinear (-reduction);
        detector.gains[(size_t) i] = gain;

        // Sample rates below the history rate keep no history.
        if (historyPeriod > 0)
        {
            // The counter runs on while the transport is stopped; only the writing waits for it to
            // play.
            detector.meterCounter = (detector.meterCounter + 1) % historyPeriod;

            if (detector.meterCounter == 0 && settings.historyRunning)
                pushHistory (j, rms, gain);
        }
    }
}

// Each call adds one point to all three histories of the channel, which keeps them aligned in
// time. The output is the detected level times the gain, not a measurement of the block.
void CompressorProcessor::pushHistory (int channel, float rms, float gain) noexcept
{
    const auto input = historyDb (rms), gainDb = historyDb (gain), output = historyDb (gain * rms);
    inputHistoryFifo[(size_t) channel].write (&input, 1);
    gainHistoryFifo[(size_t) channel].write (&gainDb, 1);
    outputHistoryFifo[(size_t) channel].write (&output, 1);
}

//==============================================================================
void CompressorProcessor::applyLookahead (juce::AudioBuffer<float>& block) noexcept
{
    const auto ringLength = lookaheadRing.getNumSamples();
    const auto delay = juce::jmin (getLookaheadSamples(), ringLength - 1);

    // Writing first lets a delay of 0 read back the block just written.
    writeBlockToRing (lookaheadRing, ringWritePosition, block, 1.0f, 1.0f);
    // The added ring lengths keep the remainder positive: with a ring of 24000, position 100 and a
    // delay of 480, the read starts at 23620.
    copyRingToBlock (block, lookaheadRing, (10 * ringLength + ringWritePosition - delay) % ringLength, 1.0f, 1.0f);
    ringWritePosition = (ringWritePosition + block.getNumSamples()) % ringLength;
}

void CompressorProcessor::applyGains (juce::AudioBuffer<float>& block, const BlockSettings& settings) noexcept
{
    if (settings.midSide)
    {
        applyMidSideGains (block);
        return;
    }

    for (int channel = 0; channel < block.getNumChannels(); ++channel)
        juce::FloatVectorOperations::multiply (block.getWritePointer (channel), detectors[(size_t) (channel % 2)].gains.data(), block.getNumSamples());
}

void CompressorProcessor::applyMidSideGains (juce::AudioBuffer<float>& block) noexcept
{
    // Mid and side come from the delayed main pair, so that the lookahead and the main signal
    // hold here as they do without mid/side.
    const auto numSamples = block.getNumSamples();
    auto* left = block.getWritePointer (0);
    auto* right = block.getWritePointer (1);
    auto* mid = midSideBuffer.getWritePointer (0);
    auto* side = midSideBuffer.getWritePointer (1);

    for (int i = 0; i < numSamples; ++i)
    {
        mid[i] = 0.5f * (left[i] + right[i]);
        side[i] = 0.5f * (right[i] - left[i]);
    }

    const std::pair<float*, int> routes[] { { mid, midRouting.load() }, { side, sideRouting.load() } };

    // The routing value is itself the detector index. `splitDetection` gave mid to the first
    // detector and side to the second; any other routing leaves that signal at its level.
    for (const auto& [samples, routing] : routes)
        if (routing == byMidDetector || routing == bySideDetector)
            juce::FloatVectorOperations::multiply (samples, detectors[(size_t) routing].gains.data(), numSamples);

    for (int i = 0; i < numSamples; ++i)
    {
        // With left 0.8 and right 0.4, mid is 0.6 and side -0.2. Halving only the side gives 0.7
        // and 0.5: the width shrinks and the middle stays.
        left[i] = mid[i] - side[i];
        right[i] = mid[i] + side[i];
    }
}

void CompressorProcessor::applyMakeup (juce::AudioBuffer<float>& block, const BlockSettings& settings) noexcept
{
    const auto numSamples = block.getNumSamples();

    if (proportionOf (autoMakeupIndex) > 0.0f)
    {
        for (int j = 0; j < 2; ++j)
        {
            const auto channel = settings.detectionChannel + j;

            // A missing or silent channel offers no level to compare, so its glide keeps the
            // former target.
            if (channel >= block.getNumChannels() || block.hasBeenCleared())
                continue;

            // An input at 0.2 RMS that now stands at 0.1 gets a target of 2, which brings back its
            // level.
            if (const auto rms = block.getRMSLevel (channel, 0, numSamples); rms != 0.0f)
                makeupGains[(size_t) j].setTarget (inputLevels[(size_t) j] / rms);
        }
    }
    else
    {
        const auto postGain = decibelsToLinear (valueOf (postGainIndex));

        for (auto& makeup : makeupGains)
            makeup.setTarget (postGain);
    }

    for (int j = 0; j < 2; ++j)
    {
        // The glide advances even without a matching channel, so both keep the same timing.
        const auto span = makeupGains[(size_t) j].advance (numSamples);

        if (j < block.getNumChannels())
            block.applyGainRamp (j, 0, numSamples, span.start, span.end);
    }
}

void CompressorProcessor::applyShapers (juce::AudioBuffer<float>& block) noexcept
{
    using Shape = float (*) (float) noexcept;
    const std::pair<ParameterIndex, Shape> shapers[] {
        { softClipIndex, &softClip }, { saturationIndex, &saturate }, { tanhSaturationIndex, &tanhSaturate }
    };

    const auto numChannels = block.getNumChannels();
    const auto numSamples = block.getNumSamples();
    // A negative value means that no shaper has run yet; a real peak is at least 0.
    auto peakBefore = -1.0f;

    for (const auto& [index, shape] : shapers)
    {
        const auto* object = getEffectParameter (index).getValueObject();

        if (! (object->isSwitchedOn() || object->isSecondSwitchOn()) || valueOf (index) <= 0.0f)
            continue;

        // Taken once, before the first active shaper, so `shaperLevel` covers the whole chain.
        if (peakBefore < 0.0f)
            peakBefore = block.getMagnitude (0, numSamples);

        // The active shapers run in series, each blending p of its shaped signal with 1 - p of its
        // input. At 50 % saturation a sample of 1 becomes 0.5 + 0.5 × 0.707, about 0.854.
        const auto p = proportionOf (index);
        auto scratch = viewOf (scratchBuffer, numChannels, numSamples);

        for (int channel = 0; channel < numChannels; ++channel)
        {
            const auto* in = block.getReadPointer (channel);
            auto* out = scratch.getWritePointer (channel);

            // The shaped copy must be complete before the block itself is scaled down below.
            for (int i = 0; i < numSamples; ++i)
                out[i] = shape (in[i]);
        }

        block.applyGain (1.0f - p);

        for (int channel = 0; channel < juce::jmin (2, numChannels); ++channel)
            block.addFrom (channel, 0, scratch, channel, 0, numSamples, p);
    }

    shaperLevel = peakBefore < 0.0f ? 0.0f : peakShareMoved (peakBefore, block.getMagnitude (0, numSamples));
}

//==============================================================================
void CompressorProcessor::recoverIfNotFinite (juce::AudioBuffer<float>& block) noexcept
{
    auto finite = true;

    // One NaN or infinity anywhere in a channel carries into its RMS, so a single test per channel
    // is enough.
    for (int channel = 0; channel < block.getNumChannels(); ++channel)
        finite = finite && std::isfinite (block.getRMSLevel (channel, 0, block.getNumSamples()));

    if (finite)
        return;

    // Every state that a NaN or an infinity reached is cleared, so the next block starts afresh.
    block.clear();
    lookaheadRing.clear();
    resetDetector();
    filterStage.reset();
    inputLevels = {};
    inputLevel = 0.0f;
    outputLevel = 0.0f;

    const auto postGain = decibelsToLinear (valueOf (postGainIndex));

    for (auto& makeup : makeupGains)
    {
        // A glide that is still finite keeps its target; a spoilt one falls back to the post gain.
        // Both then jump, so no glide continues from a bad value.
        if (! std::isfinite (makeup.getCurrentValue()) || ! std::isfinite (makeup.getTargetValue()))
            makeup.setTarget (postGain);

        makeup.jumpToTarget();
    }
}

void CompressorProcessor::resetDetector() noexcept
{
    for (auto& detector : detectors)
    {
        detector.window.clear();
        // `detectChannel` works with a length of at least 1, so 0 makes it rebuild the window on
        // its next call.
        detector.windowLength = 0;
        detector.writeIndex = 0;
        detector.sum = 0.0f;
        detector.peak = 0.0f;
        detector.envelope = 0.0f;
        // The gains are zeroed but keep their size, because the detector writes into them without
        // growing them.
        std::fill (detector.gains.begin(), detector.gains.end(), 0.0f);
    }
}
