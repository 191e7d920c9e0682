/*
 * Records the input into a ring one measure long, cuts a faded grain out of that ring and loops
 * the grain back into the block at a smoothed rate. Each block first follows the measure length
 * and carries out the waiting requests, then runs in chunks. A chunk is recorded before it is
 * changed; after that come the dry gate, the grain, the tail of a cut grain and the level match.
 * `grainStart`, `grainLength` and `grainReadPosition` tie the steps together: a rebuild copies
 * audio from the start position, and rendering moves the read position through the copy.
 */
#include "effects/stutter/StutterProcessor.h"

#include "dsp/blocks/BlockChecks.h"
#include "dsp/blocks/RingBufferRoutines.h"
#include "effects/measure_buffers/MeasurePhase.h"

#include <cmath>

namespace
{
    // The rings and scratch buffers have two channels whatever the block has; `renderGrain` writes
    // back just the channels that both have.
    constexpr int stutterChannels = 2;

    /** Rate changes and the input's gate ramp over 10 ms, the level match over 1 ms. */
    constexpr double rampSeconds = 0.01;
    constexpr double levelRampSeconds = 0.001;

    /** Grains fade in and out over 1 ms at least. */
    constexpr double shortestFadeSeconds = 0.001;

    /** The tail of a cut grain lasts 1/20 s. */
    constexpr int tailsPerSecond = 20;

    /** Playback rates stay within two octaves either way. */
    constexpr float slowestRate = 0.25f, fastestRate = 4.0f;

    /** The level match keeps its gain while the output is this quiet, and never lifts above 16. */
    constexpr float silentOutput = 1.0e-6f;
    constexpr float largestLevelMatch = 16.0f;

    /** The history keeps about this many samples a measure. */
    constexpr int historyPerMeasure = 1000;

    /** A start this far into its window (as a share) snaps on to the next window. */
    constexpr double snapForward = 0.8;

    /** Copies count samples of a ring (looping) from ringPosition on into dest from destStart. */
    void copyLooped (juce::AudioBuffer<float>& dest, int destStart, int count,
                     const juce::AudioBuffer<float>& ring, int ringLength, int ringPosition) noexcept
    {
        if (ringLength <= 0 || count <= 0)
            return;

        // The double modulo also brings negative positions into the ring: -3 in a ring of 10
        // becomes 7.
        ringPosition = ((ringPosition % ringLength) + ringLength) % ringLength;
        const auto channels = juce::jmin (dest.getNumChannels(), ring.getNumChannels());

        while (count > 0)
        {
            // Each piece ends at the ring's end at the latest. With a ring of 10, position 7 and
            // count 25, the pieces are 3, 10, 10 and 2.
            const auto piece = juce::jmin (count, ringLength - ringPosition);

            for (int channel = 0; channel < channels; ++channel)
                dest.copyFrom (channel, destStart, ring, channel, ringPosition, piece);

            destStart += piece;
            count -= piece;
            ringPosition = 0;
        }
    }

    /** The samples of a quantity of one of the grain controls, given its unit. */
    double samplesFor (const MidiParam& parameter, int measureLength, double sampleRate) noexcept
    {
        const auto value = (double) parameter.getUnitValue();
        const auto units = parameter.getUnits();

        // A synced value may sit a rounding step off the grid point it was set to.
        if (units == "meas")
            return parameter.getValueObject()->quantise (value) * measureLength;

        // 50 ms at 48 kHz are 2400 samples. A value in any other unit is returned below as it is.
        if (units == "ms")
            return value * sampleRate / 1000.0;

        return value;
    }
}

//==============================================================================
void StutterProcessor::prepareInternal (double sampleRate, int maximumBlockSize)
{
    const auto rate = juce::jmax (1.0, sampleRate);
    maximumChunk = juce::jmax (1, maximumBlockSize);

    resampler.prepare ((int) rate);
    fadeTail.prepare ((int) rate / tailsPerSecond);

    const auto reserved = (int) std::ceil (ReservedMeasure::reservedSeconds * rate);
    recordBuffer.reserve (stutterChannels, reserved);
    halfSnapshot.reserve (stutterChannels, reserved);
    recordBuffer.setLength (juce::jmax (ReservedMeasure::shortestMeasure, shared->getSamplesPerMeasure()));
    publishedLength = recordBuffer.getLength();

    // The grain holds half a measure read at the fastest rate, and its closing sample.
    grainBuffer.reserve (stutterChannels, reserved * 2 + 2);
    grainLength = juce::jmax (1, recordBuffer.getLength() / 2);
    grainBuffer.setLength (grainLength);
    // `grainView` owns no samples: it refers to the ring's memory with the present grain length,
    // so it is pointed there again after each `setLength`.
    grainView.setDataToReferTo (grainBuffer.getRing().getArrayOfWritePointers(), stutterChannels, grainLength);
    grainView.clear();

    // At the fastest rate, 4, a chunk of n samples reads at most 4 n + 2 samples (see
    // `renderGrain`); the buffer holds twice that. For 512 samples this is 2050, doubled to 4100.
    readBuffer.setSize (stutterChannels, 2 * (4 * maximumChunk + 2));
    readBuffer.clear();
    renderBuffer.setSize (stutterChannels, maximumChunk);
    renderBuffer.clear();
    rates.assign ((size_t) maximumChunk, 1.0f);

    // Resetting a smoother by step count also ends a running ramp at its target, so the gate and
    // the level match keep the state they were heading for.
    rateSmoother.reset ((int) std::floor (rampSeconds * rate));
    dryGate.reset ((int) std::floor (rampSeconds * rate));
    levelMatch.reset ((int) std::floor (levelRampSeconds * rate));
    // The rate starts at its target; otherwise the first grain would glide in from the previous
    // rate.
    rateSmoother.setCurrentAndTargetValue (rateTarget());
}

void StutterProcessor::processInternal (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    if (maximumChunk == 0 || buffer.getNumSamples() == 0 || buffer.getNumChannels() == 0)
        return;

    // A NaN or infinity that got into the ring would come back with every repeat, so the block is
    // silenced before it is recorded. Waiting requests stay set for the next good block.
    if (! isBlockFinite (buffer, buffer.getNumChannels()))
    {
        buffer.clear();
        resetAfterBadInput();
        return;
    }

    if (! followMeasure())
        return;

    carryOutRequests();

    const auto phase = measurePhase (shared->getCurrentPosition());

    // Blocks longer than prepared (or than the measure) run in pieces, each at its place.
    const auto chunkLength = juce::jmin (maximumChunk, recordBuffer.getLength());

    for (int start = 0; start < buffer.getNumSamples(); start += chunkLength)
    {
        // The chunk refers to the caller's memory, so the work is done in place. With a chunk
        // length of 512, a block of 1200 runs as 512, 512 and 176.
        juce::AudioBuffer<float> chunk (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start,
                                        juce::jmin (chunkLength, buffer.getNumSamples() - start));
        processChunk (chunk, phase, start);
    }

    // Published after the last chunk, so the negative position that `fillReadBuffer` sets for a
    // moment is not seen outside.
    publishedReadPosition = grainReadPosition;
}

bool StutterProcessor::followMeasure() noexcept
{
    // The lower limit keeps the length usable as a divisor in the modulo operations that follow.
    const auto measure = juce::jmax (ReservedMeasure::shortestMeasure, shared->getSamplesPerMeasure());
    const auto previous = recordBuffer.getLength();

    if (! recordBuffer.setLength (measure))
        return false;

    publishedLength = measure;

    if (measure != previous)
    {
        // The recorded audio belongs to the old measure; the grain is cut again from the new one.
        grainLength = juce::jmax (1, measure / 2);
        grainBuffer.setLength (grainLength);
        grainView.setDataToReferTo (grainBuffer.getRing().getArrayOfWritePointers(), stutterChannels, grainLength);
        grainView.clear();
        // A start beyond the new measure wraps into it: 90000 becomes 42000 when the measure
        // shrinks to 48000.
        grainStart = getGrainStart() % measure;
        // With the position at zero, the next rebuild writes no tail from the grain that was just
        // cleared.
        grainReadPosition = 0.0;
    }

    return true;
}

void StutterProcessor::carryOutRequests() noexcept
{
    // `exchange` takes and clears a request in one step, so one made meanwhile waits for the next
    // block. The gate opens before the starts below, because a grain started in the same block may
    // close it again.
    if (pendingDryOpen.exchange (false))
        dryGate.setTargetValue (1.0f);

    if (pendingLiveStart.exchange (false))
        startGrainAt (atRecordPosition);

    // Changes made between two blocks collapse into the latest one. Position 1.0 gives the full
    // length, which the modulo turns into 0.
    if (const auto position = pendingPosition.exchange (noPosition); position >= 0.0f)
    {
        const auto length = recordBuffer.getLength();
        startGrainAt ((int) ((double) length * position) % length);
    }

    // This follows the two starts because their rebuild writes the fade tail from the old read
    // position; zeroing it earlier would end the old grain abruptly.
    if (pendingRestart.exchange (false))
        grainReadPosition = 0.0;

    // Only the fades changed, so the grain is cut again without a tail and playback goes on where
    // it was.
    if (pendingRebuild.exchange (false))
        rebuildGrain (false);
}

void StutterProcessor::processChunk (juce::AudioBuffer<float>& block, double phase, int offset) noexcept
{
    rateSmoother.setTargetValue (rateTarget());

    // The same sum as in `rebuildGrain`, so a change of "Size", "Freq" or the measure shows as a
    // different length: 12000 samples at rate 2 need 24001. While the stutter is off the rebuild
    // returns at once, and the difference is taken up after it is switched on.
    if ((int) std::ceil (grainLengthSamples() * rateSmoother.getTargetValue()) + 1 != grainLength)
        rebuildGrain (true);

    // Measured here because the gate and the grain change the block below.
    const auto inputLevel = stereoRms (block);

    // Recording and history come before the gate, so a closed gate does not silence the material
    // for later grains.
    record (block, phase, offset);
    feedHistory (block);
    applyRamp (block, dryGate);

    if (isOn())
        renderGrain (block);

    // Runs with the stutter off too, so that a tail already begun can fade out.
    fadeTail.mixTail (block);
    matchLevel (block, inputLevel);
}

//==============================================================================
void StutterProcessor::record (const juce::AudioBuffer<float>& block, double phase, int offset) noexcept
{
    auto& ring = recordBuffer.getBuffer();
    const auto length = recordBuffer.getLength();
    const auto n = block.getNumSamples();

    // The place comes from the song's phase and not from the previous block, so recording follows
    // jumps of the play head. With length 96000, phase 0.25 and offset 512 it is 24512.
    recordPosition = (int) ((juce::int64) ((double) length * phase) + offset) % length;
    writeBlockToRing (ring, recordPosition, block, 1.0f, 1.0f);
    recordPosition = (n + recordPosition) % length;

    // A half of the measure was completed in this block: the panel gets it whole.
    halfSnapshot.takeCompletedHalf (ring, length, recordPosition);
}

void StutterProcessor::feedHistory (const juce::AudioBuffer<float>& block) noexcept
{
    // A measure of 96000 gives a step of 96. Below 1000 samples the division gives 0, which the
    // modulo and the loop could not use.
    const auto step = juce::jmax (1, recordBuffer.getLength() / historyPerMeasure);
    const auto n = block.getNumSamples();
    const auto* input = block.getReadPointer (0);

    for (auto i = historyPhase % step; i < n; i += step)
        historyFifo.write (input + i, 1);

    historyPhase = (n + historyPhase) % step;
}

void StutterProcessor::renderGrain (juce::AudioBuffer<float>& block) noexcept
{
    const auto n = block.getNumSamples();
    // The whole part of the position picks the first sample copied into `readBuffer`; the
    // resampler gets this remainder.
    const auto fraction = (float) (grainReadPosition - std::floor (grainReadPosition));

    double rateSum = 0.0;

    for (int i = 0; i < n; ++i)
    {
        rates[(size_t) i] = rateSmoother.getNextValue();
        rateSum += rates[(size_t) i];
    }

    // Kept so that a grain cut off later fades out at the speed it was playing.
    lastRate = rates[(size_t) n - 1];

    // Covers the distance read plus one closing sample: 512 samples at rate 1.5 from fraction 0.25
    // reach 768.25, so 770 are read.
    const auto readLength = juce::jmin (readBuffer.getNumSamples(), (int) std::ceil (rateSum + fraction) + 1);
    fillReadBuffer (readLength, rateSum);

    juce::AudioBuffer<float> source (readBuffer.getArrayOfWritePointers(), stutterChannels, readLength);
    juce::AudioBuffer<float> rendered (renderBuffer.getArrayOfWritePointers(), stutterChannels, n);
    rendered.clear();
    resampler.readVarispeed (source, rendered, rates.data(), n, fraction);

    // Wraps at the grain's end: 23900 + 768 in a grain of 24001 gives 667. After a move the sum
    // can fall just below zero, since `rest` counts from the whole part of the position: from
    // 900.75 in a grain of 1000, a read of 99.5 gives -100 + 99.5, held to 0.
    grainReadPosition = juce::jmax (0.0, std::fmod (rateSum + grainReadPosition, (double) grainLength));

    const auto gate = gateMode.load();

    for (int channel = 0; channel < juce::jmin (stutterChannels, block.getNumChannels()); ++channel)
    {
        if (gate)
            block.copyFrom (channel, 0, rendered, channel, 0, n);
        else
            block.addFrom (channel, 0, rendered, channel, 0, n);
    }
}

void StutterProcessor::fillReadBuffer (int readLength, double rateSum) noexcept
{
    readBuffer.clear (0, readLength);
    const auto& move = getEffectParameter (moveIndex);

    // With "Move" at zero the same cut keeps looping. Any other value cuts the grain again at its
    // end; in "%" the start stays put, but the new cut takes in what has been recorded there
    // since.
    if (move.getUnitValue() == 0.0f || grainReadPosition + rateSum < grainLength)
    {
        copyLooped (readBuffer, 0, readLength, grainView, grainLength, (int) grainReadPosition);
        return;
    }

    // The grain ends in this block: its rest, then the next grain from its start. A grain made
    // shorter since the read position passed its new end has no rest.
    const auto rest = juce::jlimit (0, readLength, grainLength - (int) grainReadPosition);
    copyLooped (readBuffer, 0, rest, grainView, grainLength, (int) grainReadPosition);

    if (move.getUnits() == "meas")
    {
        const auto length = recordBuffer.getLength();
        // The sum can lie more than a measure below zero, hence the double modulo. With length
        // 96000, grain 48000, move -4 and start 6000 it is -90000, which wraps to 6000.
        const auto moved = (juce::int64) (grainLengthSamples() * move.getUnitValue()) + getGrainStart() + length;
        grainStart = (int) (((moved % length) + length) % length);
    }

    // The old grain has played through its own fade-out, so zeroing the position first keeps the
    // rebuild from adding a tail.
    grainReadPosition = 0.0;
    rebuildGrain (true);
    copyLooped (readBuffer, rest, readLength - rest, grainView, grainLength, 0);

    // The block's read goes on into the new grain where the old one ended, so the position
    // after the block counts only what was read of the new one.
    grainReadPosition = -(double) rest;
}

//==============================================================================
void StutterProcessor::startGrainAt (int position) noexcept
{
    const auto length = recordBuffer.getLength();
    const auto grain = grainLengthSamples();

    // Integer division: in a measure of 96000 the limit is 375, and a grain of exactly 375 is
    // refused too.
    if (grain <= length / shortestGrainDivision)
        return;

    const auto window = juce::jmax (1.0, windowLengthSamples());

    if (position == atRecordPosition)
        position = recordPosition;

    const auto start = getGrainStart();

    // A position inside the stretch the present grain was cut from leaves that grain running.
    if (position >= start && position <= start + (int) (grain * rateSmoother.getTargetValue()))
        return;

    // With a window of 12000, position 20000 is 0.67 into its window and goes back to 12000, while
    // 22000 is 0.83 in and goes on to 24000. Going on past the end of the measure wraps to its
    // start.
    const auto offset = position % juce::jmax (1, (int) window);
    position = offset / window > snapForward ? (int) (position - offset + window) % length
                                             : position - offset;

    // Stored before the rebuild, which reads the start from here.
    grainStart = position;
    rebuildGrain (true);

    if (gateMode.load())
        dryGate.setTargetValue (0.0f);
}

void StutterProcessor::rebuildGrain (bool withTail) noexcept
{
    if (! isOn())
        return;

    // The tail has to be taken before the copy below overwrites the old grain in `grainView`.
    if (withTail && grainReadPosition > 0.0)
    {
        fadeTail.writeFadeTail (grainReadPosition, grainView, 1.0f, lastRate);
        grainReadPosition = 0.0;
    }

    // "Size" is a playing time, so the stretch cut grows with the rate: 12000 samples at rate 2
    // take 24000 from the ring. The target rate is used, so a gliding rate does not ask for a new
    // cut in each chunk.
    const auto cut = (int) std::ceil (grainLengthSamples() * rateSmoother.getTargetValue());

    if (cut + 1 <= 0)
        return;

    grainLength = juce::jmin (cut + 1, grainBuffer.getReservedLength());
    grainBuffer.setLength (grainLength);
    grainView.setDataToReferTo (grainBuffer.getRing().getArrayOfWritePointers(), stutterChannels, grainLength);
    // A copy, so recording over the same place leaves the running grain as it is.
    copyLooped (grainView, 0, grainLength, recordBuffer.getBuffer(), recordBuffer.getLength(), getGrainStart());

    const auto fadeShare = getEffectParameter (fadeIndex).getProportion();
    const auto shortest = (int) (getSampleRate() * shortestFadeSeconds);
    // Each fade takes at most half the grain, so the two cannot overlap. A grain of 24001 with
    // "Fade" at 50 % gets 6000 samples at either end; at 48 kHz the minimum is 48. The ramps are
    // written into the copy, which is why a new fade needs a new cut.
    const auto fade = juce::jmin (grainLength / 2, juce::jmax ((int) (fadeShare * grainLength * 0.5f), shortest));

    for (int channel = 0; channel < stutterChannels; ++channel)
    {
        grainView.applyGainRamp (channel, 0, fade, 0.0f, 1.0f);
        grainView.applyGainRamp (channel, grainLength - fade, fade, 1.0f, 0.0f);
    }
}

//==============================================================================
void StutterProcessor::matchLevel (juce::AudioBuffer<float>& block, float inputLevel) noexcept
{
    if (dynamicsMode.load())
    {
        // Measured before the gain is applied, so the match does not chase its own result. Input
        // 0.2 over output 0.05 gives 4; over 0.01 it would be 20 and is held to 16.
        const auto outputLevel = stereoRms (block);

        // A silent output keeps the gain it has: the ratio would be unbounded.
        if (outputLevel >= silentOutput)
            levelMatch.setTargetValue (juce::jmin (largestLevelMatch, inputLevel / outputLevel));
    }

    applyRamp (block, levelMatch);
}

// The grain keeps its start and length but stays silent until it is next cut.
void StutterProcessor::resetAfterBadInput() noexcept
{
    recordBuffer.clear();
    halfSnapshot.clear();
    grainView.clear();
    readBuffer.clear();
    resampler.reset();
    fadeTail.prepare (fadeTail.getTailLength());
    grainReadPosition = 0.0;
    publishedReadPosition = 0.0;
}

bool StutterProcessor::isOn() const noexcept
{
    return getEffectParameter (enabledIndex).getUnitValue() != 0.0f;
}

double StutterProcessor::grainLengthSamples() const noexcept
{
    // Uses the published length, an atomic, because this may be called from any thread while the
    // audio thread changes the ring.
    return samplesFor (getEffectParameter (sizeIndex), publishedLength.get(), getSampleRate());
}

double StutterProcessor::windowLengthSamples() const noexcept
{
    return samplesFor (getEffectParameter (windowIndex), publishedLength.get(), getSampleRate());
}

float StutterProcessor::rateTarget() const noexcept
{
    const auto& freq = getEffectParameter (freqIndex);
    const auto value = freq.getUnitValue();
    // 12 semitones give 2, 150 % gives 1.5. The check below is needed because a NaN would pass
    // through `jlimit`.
    const auto rate = freq.getUnits() == "semis" ? std::pow (2.0f, value / 12.0f) : value / 100.0f;
    return std::isfinite (rate) ? juce::jlimit (slowestRate, fastestRate, rate) : 1.0f;
}

float StutterProcessor::stereoRms (const juce::AudioBuffer<float>& block) noexcept
{
    const auto n = block.getNumSamples();

    if (block.getNumChannels() < 2)
        return block.getRMSLevel (0, 0, n);

    // The mean of the two channel levels, not the level of both together: 0.4 and silence give
    // 0.2. Further channels are not counted.
    return 0.5f * block.getRMSLevel (0, 0, n) + 0.5f * block.getRMSLevel (1, 0, n);
}

void StutterProcessor::applyRamp (juce::AudioBuffer<float>& block, juce::LinearSmoothedValue<float>& gain) noexcept
{
    const auto before = gain.getCurrentValue();
    // The smoother advances once for the whole block, so all channels get the same ramp. It runs
    // straight from the first to the last gain; a ramp that would end inside the block is spread
    // over its full length.
    const auto after = gain.skip (block.getNumSamples());

    for (int channel = 0; channel < block.getNumChannels(); ++channel)
        block.applyGainRamp (channel, 0, block.getNumSamples(), before, after);
}
