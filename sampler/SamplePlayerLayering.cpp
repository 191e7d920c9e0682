/*
 * Writes incoming audio into the clip, either as a layer over what it holds or as a new take, and
 * turns a finished take into an ordinary clip. writeRecordedBlock passes each block to
 * writeTakeBlock while a take runs, and otherwise mixes it into the clip as long as layering is on
 * or fading out. During a take clip.samples only refers to recordingReserve, which startRecording
 * and topUpRecordingReserve allocate ahead of the writer; finishTake then gives the clip its own
 * buffer. Both kinds of writing advance shifter.recordWritePosition, and buffers the audio
 * callback uses are exchanged under the callback lock.
 */
#include "sampler/SamplePlayer.h"

#include "params/model/SamplesPerBar.h"
#include "sampler/SampleTiming.h"
#include "platform/MessageThreadQuery.h"

namespace
{
    // The layer fades in (out) by this much per written sample.
    constexpr float stackFadeStep = 0.001f;

    // The overview is refreshed over this many times the samples a layer wrote.
    constexpr int overviewSpan = 10;
}

void SamplePlayer::setStacking (bool on) noexcept
{
    // Layering writes into the clip's buffer: never while the clip thread fills it, and never
    // into an empty one (making room would allocate).
    if (on && (clip.isBusy() || clip.isThreadRunning() || clipLength() == 0))
        return;

    if (recording.load())
    {
        // A take in progress only remembers the request. finishTake or handleLoopFinished collects
        // it with exchange (false), so it is applied once.
        stackAfterRecording = on;
        return;
    }

    if (on)
    {
        started = true;
        armed = true;
        // The layer starts where the clip is being read, so new sound lands on what is heard at
        // that moment.
        shifter.recordWritePosition = shifter.readPosition.get();
    }

    stacking = on;

    // Only values that differ are written: a changed stack parameter can lead back here through
    // the MIDI adaptor, and the comparison lets that nested call end.
    for (auto index : { (int) recordIndex, (int) stackIndex })
        if ((valueOf (index) != 0.0f) != on)
            setValueOf (index, on ? 1.0f : 0.0f);

    post (refreshWork);
}

// The block is cleared on every path, so the caller gets silence back once the input has been
// used.
void SamplePlayer::writeRecordedBlock (juce::AudioBuffer<float>& block) noexcept
{
    const auto n = block.getNumSamples();
    const auto length = clipLength();

    if (recording.load())
    {
        writeTakeBlock (block);
        block.clear();
        return;
    }

    // A fade still above zero keeps the mixing going after layering is switched off, so the layer
    // ends without a click.
    if (n == 0 || length == 0 || ! (stacking.load() || stackFade > 0.0f))
    {
        block.clear();
        return;
    }

    const auto layering = stacking.load();
    const auto rate = juce::jlimit ((double) BPMShifter::minimumTempoRatio, (double) BPMShifter::maximumTempoRatio,
                                    (double) valueOf (tempoRatioIndex));
    // The block is spread over as many clip samples as playback passes in the same time. At a
    // ratio of 1.5, 512 input samples fill 768 clip samples, and g = 4 reads input position 2.667,
    // interpolated between samples 2 and 3.
    const auto a = (int) std::ceil ((double) n * rate);
    const auto kept = layering ? juce::jlimit (0.0f, 1.0f, valueOf (layerFeedbackIndex)) : 1.0f;
    const auto start = (int) std::floor (shifter.recordWritePosition);

    for (int g = 0; g < a; ++g)
    {
        // Adding length before the second remainder keeps the index valid for a negative sum: -3
        // in a clip of 1000 samples becomes 997.
        const auto target = ((start + g) % length + length) % length;
        const auto source = (double) g / (double) a * (double) n;
        const auto i0 = juce::jlimit (0, n - 1, (int) source);
        const auto i1 = juce::jmin (n - 1, i0 + 1);
        const auto t = (float) (source - (double) i0);

        // A full fade takes 1000 written samples. With a feedback of 0.6 and the fade at 0.5 the
        // old audio is scaled by 0.8. Once layering is off, kept is 1, so the old audio stays at
        // full level while the input fades out.
        stackFade = juce::jlimit (0.0f, 1.0f, stackFade + (layering ? stackFadeStep : -stackFadeStep));
        const auto oldScale = 1.0f - stackFade * (1.0f - kept);

        for (int channel = 0; channel < 2; ++channel)
        {
            const auto* in = block.getReadPointer (channel);
            auto* clipSamples = clip.samples.getWritePointer (channel);
            const auto fresh = in[i0] + t * (in[i1] - in[i0]);
            clipSamples[target] = fresh * stackFade + clipSamples[target] * oldScale;
        }
    }

    clip.updateOverview (start, overviewSpan * a);
    shifter.recordWritePosition = (float) (((start + a) % length + length) % length);
    block.clear();
}

//==============================================================================
void SamplePlayer::startRecording()
{
    // The take's memory is allocated below, so a call from another thread is posted and returns
    // before any state is touched.
    if (! isMessageThread())
    {
        post (startTakeWork);
        return;
    }

    if (recording.load() || sampleRate.load() <= 0.0)
        return;

    clip.clearClip();
    const auto measure = juce::jmax (1, samplesPerMeasure());

    // The take's room is made here, so that the audio thread only moves the clip's end within it.
    recordingReserve.setSize (2, reservedRecordingMeasures * measure, false, true, false);
    recordingCapacity = recordingReserve.getNumSamples();
    recordedLength = 0;
    topUpAsked = false;

    {
        // The audio callback must not run between the change of the clip's buffer and the shifter
        // being pointed at it.
        const juce::ScopedLock sl (getCallbackLock());
        referToReserve (measure);
        shifter.setShifterSource (&clip.samples);
    }

    clip.reserveOverview (recordingCapacity.load());
    setValueOf (measuresIndex, 1.0f);
    setValueOf (tempoRatioIndex, 1.0f);
    setValueOf (pitchIndex, 0.0f);
    setValueOf (rateOffsetIndex, 0.0f);

    auto start = 0;

    if (isLooping())
    {
        const auto x = SampleTiming::measurePhase (getCurrentPosition()) * measure;
        // The take starts one device buffer before the current place in the measure, wrapped into
        // the measure. With 88200 samples per measure and a buffer of 512, phase 0.25 gives 21538
        // and phase 0 gives 87688.
        start = (int) (x - shared->deviceSetup.bufferSize + measure) % measure;
    }

    recordStart = start;
    shifter.readPosition = (float) start;
    shifter.recordWritePosition = (float) start;
    // Raised only after the room and the positions are set, because writeRecordedBlock relies on
    // them as soon as it sees the flag.
    recording = true;

    if (isLooping())
    {
        started = true;
        armed = true;
    }

    focus();
    post (refreshWork);
}

void SamplePlayer::writeTakeBlock (const juce::AudioBuffer<float>& block) noexcept
{
    const auto n = block.getNumSamples();
    const auto measure = juce::jmax (1, samplesPerMeasure());
    const auto position = (int) shifter.recordWritePosition;
    // With measures of 88200 samples, a block of 512 at position 87600 reaches 88212 with the
    // margin, so the length grows to 176400.
    auto length = clip.samples.getNumSamples();

    // Whole measures more whenever a block comes within 100 samples of the end.
    while (n + position + 100 >= length)
        length += measure;

    if (length > recordingCapacity.load())
    {
        recordButtonWhileRecording();   // the room made for the take is used up
        return;
    }

    if (length != clip.samples.getNumSamples())
        referToReserve (length);

    // The exchange lets one request through; further blocks post nothing until
    // topUpRecordingReserve clears the flag.
    if (recordingCapacity.load() - length <= topUpMarginMeasures * measure && ! topUpAsked.exchange (true))
        post (topUpWork);

    // A mono block has its single channel copied to both sides of the clip.
    for (int channel = 0; channel < 2; ++channel)
        clip.samples.copyFrom (channel, position, block, juce::jmin (channel, block.getNumChannels() - 1), 0, n);

    // Counts the measure being written, starting at 1. With a start of 21538, position 110000 lies
    // 88462 samples on, which is measure 2.
    setValueOf (measuresIndex, (float) ((position - recordStart.load()) / measure + 1));
    clip.updateOverview (position, 2 * n);
    shifter.recordWritePosition = (float) (position + n);
    // Updated after the samples are in place, since topUpRecordingReserve copies up to this count.
    recordedLength = position + n;
}

// Makes clip.samples a view that owns no memory, so the length can change without copying. The
// reserve must outlive the view.
void SamplePlayer::referToReserve (int length) noexcept
{
    clip.samples.setDataToReferTo (recordingReserve.getArrayOfWritePointers(), 2, length);
}

void SamplePlayer::topUpRecordingReserve()
{
    if (! recording.load())
        return;

    // The larger room is made and filled with what the take holds so far outside the lock; only
    // the blocks written meanwhile are copied while the audio thread waits.
    const auto measure = juce::jmax (1, samplesPerMeasure());
    juce::AudioBuffer<float> larger (2, recordingCapacity.load() + reservedRecordingMeasures * measure);
    larger.clear();
    const auto copied = recordedLength.load();

    for (int channel = 0; channel < 2; ++channel)
        larger.copyFrom (channel, 0, recordingReserve, channel, 0, copied);

    clip.reserveOverview (larger.getNumSamples());

    {
        const juce::ScopedLock sl (getCallbackLock());
        const auto written = recordedLength.load();

        for (int channel = 0; channel < 2; ++channel)
            larger.copyFrom (channel, copied, recordingReserve, channel, copied, written - copied);

        std::swap (recordingReserve, larger);
        recordingCapacity = recordingReserve.getNumSamples();
        // The view still points into the old reserve and must be redirected before the lock is
        // released. The old memory, now in larger, is freed only when the method ends, outside the
        // lock.
        referToReserve (clip.samples.getNumSamples());
        topUpAsked = false;
    }
}

void SamplePlayer::takeOverRecording()
{
    // The clip gets a buffer of its own, and the take's room is given back.
    juce::AudioBuffer<float> own;
    own.makeCopyOf (clip.samples);

    {
        const juce::ScopedLock sl (getCallbackLock());
        clip.samples = std::move (own);
        shifter.setShifterSource (&clip.samples);
    }

    // The reserve may go only now that the clip no longer refers to it.
    releaseRecordingReserve();
}

void SamplePlayer::releaseRecordingReserve()
{
    recordingReserve.setSize (0, 0);
    recordingCapacity = 0;
}

void SamplePlayer::recordButtonWhileRecording() noexcept
{
    if (stacking.load())
    {
        recording = false;
        stacking = false;
    }
    else if (isLooping())
    {
        // A looping take is not cut here: recording stays on and only the wish to stop at the
        // measure's end is noted.
        stopAtMeasureEnd = true;
        displayState = recordingStoppedState;
    }
    else
    {
        stopRecording();
    }

    meterNode.outputRms.fill (0.0f);
    meterNode.outputPeak.fill (0.0f);
}

void SamplePlayer::stopRecording() noexcept
{
    // Of several stop requests only the one that finds the flag set posts the finishing work, so a
    // take is finished once.
    if (! recording.exchange (false))
        return;

    stopAtMeasureEnd = false;
    post (finishTakeWork);
}

void SamplePlayer::finishTake()
{
    takeOverRecording();
    const auto measure = juce::jmax (1, samplesPerMeasure());
    const auto written = (int) shifter.recordWritePosition;

    if (isLooping())
    {
        // A looping take becomes whole measures: the renderer folds what ran over the last
        // whole measure back onto the start and trims the rest.
        const auto whole = written - written % measure;

        // With measures of 88200 samples, 200000 written samples give whole = 176400, a loop of
        // two measures. A take shorter than one measure is trimmed below instead. This branch
        // leaves the pending stack request and the change message to handleLoopFinished.
        if (whole > 0 && whole < clip.samples.getNumSamples())
        {
            const auto measures = (int) std::floor ((double) whole / measure + 0.5);
            renderer.regionStart = recordStart.load();
            renderer.regionEnd = written;
            renderer.loopLength = juce::jmax (measure, measures * measure);
            started = false;
            armed = false;
            renderer.startThread();
            return;
        }
    }

    {
        const juce::ScopedLock sl (getCallbackLock());
        // At least one sample is kept, even if nothing was written.
        clip.samples.setSize (2, juce::jlimit (1, clip.samples.getNumSamples(), written), true, true, true);
        shifter.setShifterSource (&clip.samples);
        started = false;
        armed = false;
    }

    clip.computeOverview (AudioClip::recordingResolution);

    if (stackAfterRecording.exchange (false))
        setStacking (true);

    sendChangeMessage();
}

void SamplePlayer::handleLoopFinished()
{
    {
        const juce::ScopedLock sl (getCallbackLock());
        shifter.setShifterSource (&clip.samples);
    }

    setValueOf (tempoRatioIndex, 1.0f);
    setValueOf (rateOffsetIndex, 0.0f);
    setValueOf (loopIndex, 1.0f);

    const auto position = getCurrentPosition();
    const auto measure = samplesPerBar (sampleRate.load(), position);
    // The measure count comes from the finished loop's length, and play then enters at the host's
    // place within the measure.
    setValueOf (measuresIndex, (float) (clipLength() / measure));
    loopStart = 0.0f;
    loopEnd = 1.0f;
    playMode = loopMode;
    stopAtMeasureEnd = false;
    play (SampleTiming::measurePhase (position) * measure, 1.0f);

    if (stackAfterRecording.exchange (false))
        setStacking (true);

    sendChangeMessage();
}
