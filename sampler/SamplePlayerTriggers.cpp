/*
 * Turns the trigger events gathered for a block into starts, stops and recording actions of the
 * player. handleTriggers takes launch events before play point events, and the starts they ask for
 * become pending triggers in the shifter, which applyVelocity reads and so has to follow. A
 * looping clip is not started there: its launch only changes whether it is armed, and
 * quantiseLaunch brings the started flag into line at a fitting point of the measure. Resets,
 * takes and view refreshes are posted rather than run in place.
 */
#include "sampler/SamplePlayer.h"

#include "sampler/SampleTiming.h"

namespace
{
    // Two launch presses closer than this are a double tap.
    constexpr juce::uint32 doubleTapMs = 300;

    // Holding the launch trigger for a time in this window resets a looping player.
    constexpr juce::uint32 longPressFromMs = 2000, longPressToMs = 2500;

    // Play point events this far before the block are stale.
    constexpr int oldestEventTime = -10000;

    // The repeat slice's length is counted at this tempo when the clip gives none.
    constexpr double fallbackTempo = 120.0;
}

/** The measure arithmetic of one block, in samples. */
struct SamplePlayer::BlockTiming
{
    int measure;        // samples in a measure
    int phase;          // how far into its measure the block starts
    double advance;     // how far the block moves the play position
    double loopPhase;   // where the loop start lies within its measure
};

//==============================================================================
void SamplePlayer::addPendingTrigger (double start, int time, float velocity) noexcept
{
    // A time before the block is clamped to its first sample; the launch and play point handlers
    // make up for the lateness by moving the start forward.
    shifter.addTrigger ({ (float) start, (float) juce::jmax (0, time), velocity });
}

// Repeats a slice that begins where the play position stood when the repeat was switched on, by
// adding a trigger whenever the position leaves the slice.
void SamplePlayer::runRepeat (int numSamples) noexcept
{
    if (valueOf (repeatIndex) <= 0.0f)
    {
        repeatAnchor = -1.0;
        return;
    }

    if (repeatAnchor < 0.0)
        repeatAnchor = (double) shifter.readPosition;

    auto tempo = (double) estimateClipTempo();

    if (tempo <= 0.0)
        tempo = fallbackTempo;

    // The parameter is a share of a four-beat measure, which lasts 240 / tempo seconds: 0.25 at
    // tempo 120 and 48000 Hz gives 0.25 / 0.5 * 48000 = 24000 samples.
    const auto length = (double) valueOf (repeatLengthIndex) / (tempo / 240.0) * sampleRate.load();

    // Written this way round, the test also turns away NaN. A slice shorter than a sample would
    // retrigger on sample after sample.
    if (! (length >= 1.0))
        return;

    auto p = (double) shifter.readPosition;

    for (int i = 0; i < numSamples; ++i, p += 1.0)
    {
        // A position behind the anchor restarts the slice too. With anchor 1000 and length 24000,
        // a block that starts at 24900 triggers at i = 100.
        if (p < repeatAnchor || p >= repeatAnchor + length)
        {
            addPendingTrigger (repeatAnchor, i, 1.0f);
            p = repeatAnchor;
        }
    }
}

//==============================================================================
void SamplePlayer::handleTriggers() noexcept
{
    // A gated release stops the player only after all events are handled, so it also ends a start
    // made in the same block.
    auto stopAtEnd = false;

    // The play trigger's events first, then the launch trigger's.
    for (auto source : { (int) playIndex, (int) launchIndex })
        for (int i = 0; i < numBlockEvents; ++i)
            if (blockEvents[(size_t) i].source == source)
                handleLaunchEvent (blockEvents[(size_t) i], stopAtEnd);

    checkLongPress();

    for (int i = 0; i < numBlockEvents; ++i)
        if (blockEvents[(size_t) i].source >= firstPlayPointIndex && blockEvents[(size_t) i].source < firstPlayPointIndex + numPlayPoints)
            handlePlayPointEvent (blockEvents[(size_t) i], stopAtEnd);

    numBlockEvents = 0;

    if (stopAtEnd)
        stop();
}

void SamplePlayer::handleLaunchEvent (const TriggerEventQueue::Event& event, bool& stopAtEnd) noexcept
{
    const auto length = (double) clipLength();
    // An unset play point counts as 0, and a late event starts further in: point 0.25 of 48000
    // samples with time -100 gives 12000 + 100 = 12100.
    const auto start = (double) juce::jmax (0.0f, playPoint (0)) * length - (double) juce::jmin (0, event.time);

    if (doubleTapEnabled.load() && isLooping() && event.value > 0.0f)
    {
        const auto now = clock();

        // The unsigned difference stays right when the millisecond counter wraps. The time is
        // stored after a double tap as well, so a quick third tap counts as another one.
        if (now - lastTriggerTime < doubleTapMs)
        {
            const auto layering = displayState.load() == layeringState && isPlaying();
            setValueOf (recordIndex, layering ? 0.0f : 1.0f);
            setStacking (! layering);
        }

        lastTriggerTime = now;
    }

    if (event.value == 0.0f)
    {
        if (playMode.load() == gatedMode)
            stopAtEnd = true;

        return;
    }

    if (recording.load())
    {
        recordButtonWhileRecording();
        return;
    }

    if (! hasAudioInBlock())
    {
        if (armToRec)
            post (startTakeWork);

        return;
    }

    if (displayState.load() == layeringState && isPlaying())
        stacking = false;

    const auto loaded = clipLength() > 0;

    if (! isLooping())
    {
        // A press on a long clip that is playing stops it instead of starting it over.
        if (isLongClip() && isPlaying())
        {
            stop();
        }
        else if (loaded && event.value > 0.0f)
        {
            addPendingTrigger (start, event.time, event.value);
            retriggerEnvelope (false);
            post (focusWork);
        }
    }
    else if (loaded && event.value > 0.0f)
    {
        // Nothing is heard to change yet: quantiseLaunch and quantiseStop act on the armed flag.
        toggleArmed();
    }
}

void SamplePlayer::handlePlayPointEvent (const TriggerEventQueue::Event& event, bool& stopAtEnd) noexcept
{
    const auto index = event.source - firstPlayPointIndex;
    const auto point = playPoint (index);

    // A negative play point is unset. Its first event, even a release or a stale one, stores the
    // current position there and plays nothing.
    if (point < 0.0f)
    {
        setPlayPoint (index, position());
        post (refreshWork);
        return;
    }

    if (event.time < oldestEventTime)
        return;

    if (event.value != 0.0f)
    {
        addPendingTrigger ((double) point * clipLength() - (double) juce::jmin (0, event.time), event.time, event.value);
        retriggerEnvelope (true);
    }
    else if (playMode.load() == gatedMode)
    {
        stopAtEnd = true;
    }
}

void SamplePlayer::checkLongPress() noexcept
{
    if (valueOf (launchIndex) <= 0.0f || playMode.load() != loopMode)
        return;

    const auto held = clock() - launchPressTime.load();

    if (held <= longPressFromMs || held >= longPressToMs)
        return;

    // Clearing the launch parameter makes the first test above fail from now on, so the same press
    // cannot ask for a reset once loading is over.
    if (isBusyOrLoading())
    {
        setValueOf (launchIndex, 0.0f);
        return;
    }

    // Emptying the clip waits for its thread: the message thread does it, and the player stays
    // silent until then.
    resetPending = true;
    post (resetWork);
}

//==============================================================================
void SamplePlayer::applyVelocity() noexcept
{
    const auto mode = playMode.load();
    const auto& triggers = shifter.getPendingTriggers();

    if (triggers.isEmpty() || isLooping() || isLongClip() || clipLength() == 0 || (mode != freeMode && mode != gatedMode))
        return;

    // The last trigger decides. In gated mode velocities 0.8 then 0 leave nothing to start, while
    // 0 then 0.8 starts at 0.8; in free mode a zero is passed over.
    auto wanted = -1.0f;

    for (const auto& trigger : triggers)
    {
        if (trigger.velocity != 0.0f)
        {
            wanted = trigger.velocity;
        }
        else if (mode == gatedMode)
        {
            started = false;
            releaseEnvelope();
            wanted = -1.0f;
        }
    }

    if (wanted >= 0.0f)
    {
        velocityGain = velocityToGain (wanted);
        retriggerEnvelope (true);
    }
}

void SamplePlayer::quantiseLaunch (int numSamples) noexcept
{
    const auto measure = samplesPerMeasure();

    // quantiseStop relies on this test too, as it takes remainders by the measure.
    if (measure <= 0)
        return;

    const BlockTiming timing { measure,
                               (int) ((double) measure * SampleTiming::measurePhase (getCurrentPosition())),
                               numSamples * (double) valueOf (speedIndex) * shifter.getAdvanceScale(),
                               loopPhase() * measure };

    if (recording.load() && stopAtMeasureEnd.load())
    {
        // The take ends a sixteenth of a measure past the phase in recordStart. With a measure of
        // 96000, a start at 95000 and an advance of 512, k is 101000, so the phase is lifted by
        // one measure and phases 5000 to 5512 stop the take.
        const auto k = (double) recordStart.load() + measure / 16;
        const auto l = (double) (k + timing.advance >= measure ? timing.phase + measure : timing.phase);

        if (k <= l && l <= k + timing.advance)
            stopRecording();
    }

    const auto length = clipLength();
    const auto loopStartSample = (double) loopStart.load() * length;

    // Entrance type 0 starts an armed loop in this very block; otherwise the start waits for the
    // block in which the measure reaches the loop start's phase.
    if (entranceType.load() == 0)
    {
        if (isLooping() && ! started.load() && armed.load())
        {
            shifter.seekShifter (loopStartSample, 1.0);
            started = true;
            retriggerEnvelope (true);
            post (refreshWork);
        }
    }
    else if (timing.loopPhase <= timing.phase && timing.phase <= timing.loopPhase + timing.advance)
    {
        if (isLooping() && armed.load() && ! started.load() && hasAudioInBlock())
        {
            started = true;
            shifter.blockPosition = (float) timing.phase;
            engageStretch();
            retriggerEnvelope (true);
            // A long clip follows the armed flag both ways here, so its stop waits for the same
            // point as its start.
            post (refreshWork);
        }
        else if (isLongClip() && armed.load() != started.load())
        {
            started = armed.load();

            if (started.load())
            {
                shifter.seekShifter (loopStartSample, 1.0);
                shifter.blockPosition = (float) loopStartSample;
                retriggerEnvelope (true);
            }
            else
            {
                releaseEnvelope();
            }

            post (refreshWork);
        }
    }

    quantiseStop (timing);
}

void SamplePlayer::quantiseStop (const BlockTiming& timing) noexcept
{
    const auto length = (juce::int64) clipLength();

    if (length == 0 || ! isPlaying())
        return;

    // The remainder wraps a loop end of 1.0 to sample 0, where the read position lands after the
    // last sample.
    auto r = ((juce::int64) ((double) length * loopEnd.load())) % length;
    auto q = (juce::int64) shifter.readPosition;

    if (entranceType.load() == 1)
    {
        r %= timing.measure;
        q %= timing.measure;
    }

    // The test spans a whole block's advance because the read position rarely falls exactly on r:
    // with r = 0 and an advance of 512, positions 0 to 512 end the loop.
    if (isLooping() && q >= r && (double) r + timing.advance >= (double) q && started.load() && ! armed.load())
    {
        started = false;
        releaseEnvelope();
        post (refreshWork);
    }
}
