/*
 * Keeps play mode, loop switch, measure count and tempo ratio in agreement, and places a loop so
 * that it lines up with the host's bars. applyPlayMode settles mode and loop switch for the
 * current clip and calls engageStretch when the host tempo is followed. engageStretch takes a
 * loop's ratio from playbackRatio and moves the player with startAtSyncedPosition, which seeks to
 * the shifter.blockPosition that syncedStartPosition computes. The measure count set by
 * setBarsFromLength or setLengthInBars feeds both the ratio and that position.
 */
#include "sampler/SamplePlayer.h"

#include "params/model/SamplesPerBar.h"
#include "sampler/SampleTiming.h"

namespace
{
    // A clip shorter than this share of a measure cannot loop.
    constexpr double shortestLoopMeasures = 0.8;

    // The tempo a clip's length is folded into when its measures are counted.
    constexpr double slowestFold = 80.0, fastestFold = 180.0;
    constexpr int maximumFolds = 40;

    // Chasing a target: the speed that closes the distance in a quarter second, and the
    // distances beyond which the player jumps instead.
    constexpr double chaseSeconds = 0.25, jumpSpeed = 32.0, jumpChaseSpeed = 4.0, chaseSpeed = 16.0;

    // The envelope's attack and release in free and gated play, in ms.
    constexpr float shortestEnvelopeMs = 0.1f, longestEnvelopeMs = 6000.0f;

    double finiteRatioOrOne (double ratio) noexcept
    {
        // Limiting alone would not do: a NaN passes through comparisons, and a ratio of zero or
        // less has no meaning as a speed.
        if (! std::isfinite (ratio) || ratio <= 0.0)
            return 1.0;

        return juce::jlimit (BPMShifter::minimumTempoRatio, BPMShifter::maximumTempoRatio, ratio);
    }
}

//==============================================================================
juce::String SamplePlayer::getPlayModeName (int mode)
{
    static const char* const names[] { "Loop", "Sample", "Drum", "Track" };
    return juce::isPositiveAndBelow (mode, (int) std::size (names)) ? names[mode] : "";
}

void SamplePlayer::setLooping (bool on)
{
    if (isLooping() == on)
        return;

    playMode = on ? loopMode : freeMode;
    setValueOf (loopIndex, on ? 1.0f : 0.0f);
    velocityGain = 1.0f;

    if (valueOf (followTempoIndex) != 0.0f && on && started.load())
        setValueOf (tempoRatioIndex, (float) playbackRatio());
}

void SamplePlayer::setPlayMode (int mode)
{
    mode = juce::jlimit ((int) loopMode, (int) trackMode, mode);
    playMode = mode;
    setLooping (mode == loopMode);
}

void SamplePlayer::cyclePlayMode()
{
    switch (playMode.load())
    {
        case loopMode:
            playMode = freeMode;
            setLooping (false);
            break;

        case freeMode:
            playMode = gatedMode;
            setLooping (false);
            break;

        case gatedMode:
        {
            // With 88200 samples per measure a clip needs 70560 samples to be offered loop mode; a
            // shorter one goes on to free play.
            const auto canLoop = clipLength() >= shortestLoopMeasures * samplesPerMeasure();
            playMode = canLoop ? loopMode : freeMode;
            setLooping (canLoop);
            break;
        }

        default:
            break;
    }

    applyPlayMode();
    post (refreshWork);
}

void SamplePlayer::applyPlayMode()
{
    if (sampleRate.load() == 0.0)
        return;

    // A long clip is forced into track mode with looping off. The other branch leaves track mode
    // again when a shorter clip has taken its place.
    if (isLongClip())
    {
        playMode = trackMode;
        setValueOf (loopIndex, 0.0f);
    }
    else
    {
        if (playMode.load() == trackMode)
            playMode = freeMode;

        // The loop switch wins over the stored mode.
        if (isLooping())
            playMode = loopMode;

        const auto mode = playMode.load();

        if (mode == loopMode)
        {
            setValueOf (loopIndex, 1.0f);
            syncedStartPosition();
            envelopeEnabled = false;
        }
        else
        {
            // Gated play needs the envelope, so it is switched on there; free play keeps whatever
            // was set before, and loop mode switches it off.
            envelopeEnabled = envelopeEnabled.load() || mode == gatedMode;

            // A restore running on another thread writes these ranges itself and applies the
            // play mode again on the message thread when it ends. Only tried: this may run inside
            // a value object's announcement, which holds that object's listener lock.
            const juce::ScopedTryLock sl (getParameterStateLock());

            if (sl.isLocked())
                for (auto index : { attackIndex, releaseIndex })
                    param (index)->setRange (shortestEnvelopeMs, longestEnvelopeMs);
        }
    }

    // While the player is held its speed belongs to the hand, so stretching is not engaged.
    if (valueOf (followTempoIndex) != 0.0f && ! isHeld())
        engageStretch();
}

//==============================================================================
double SamplePlayer::playbackRatio() const noexcept
{
    const auto tempo = hostTempo();

    if (tempo == 0.0 || ! std::isfinite (tempo))
        return 1.0;

    if (playMode.load() == trackMode)
    {
        const auto track = trackTempo.load();
        return track > 0.0 ? finiteRatioOrOne (tempo / track) : 1.0;
    }

    if (clipLength() == 0 || ! isLooping() || recording.load())
        return 1.0;

    // Clip length over the length its measures have at the host tempo. A clip of 176400 samples
    // counted as 2 measures plays at 1.25 when a bar takes 70560 samples. A measure count of zero
    // gives an infinite ratio, which finiteRatioOrOne turns into 1.
    auto ratio = (double) clipLength() / ((double) valueOf (measuresIndex) * samplesPerBar (sampleRate.load(), getCurrentPosition()));

    if (linkedDeck != nullptr)
        if (const auto semitones = linkedDeck->getPlaySpeedSemitones(); semitones != 0.0f)
            ratio *= SampleTiming::semitoneRatio (semitones);

    return finiteRatioOrOne (ratio);
}

float SamplePlayer::estimateClipTempo() const noexcept
{
    if (isLongClip())
        return 0.0f;

    return SampleTiming::tempoFromLength (clipLength(), (int) sampleRate.load());
}

void SamplePlayer::setBarsFromLength (int lengthInSamples)
{
    // Zero stands for the length of the loaded clip.
    if (lengthInSamples == 0)
        lengthInSamples = clipLength();

    const auto rate = sampleRate.load();

    if (lengthInSamples <= 0 || rate <= 0.0)
        return;

    // Starts from the tempo the clip would have as a single measure of four beats, then doubles or
    // halves both numbers together. A clip of 8 seconds gives 30, then 60, then 120 with 4
    // measures; one of half a second gives 480, then 240, then 120 with a quarter measure. A
    // doubled tempo ends below 160, so the second loop never undoes the first.
    auto measures = 1.0, tempo = 240.0 / (lengthInSamples / rate);

    for (int fold = 0; tempo < slowestFold && fold < maximumFolds; ++fold)
    {
        measures *= 2.0;
        tempo *= 2.0;
    }

    for (int fold = 0; tempo > fastestFold && fold < maximumFolds; ++fold)
    {
        measures *= 0.5;
        tempo *= 0.5;
    }

    setValueOf (measuresIndex, (float) measures);
    loopStart = 0.0f;
    loopEnd = 1.0f;
}

void SamplePlayer::setLengthInBars (float measures)
{
    // A count of zero is refused because playbackRatio divides by it.
    if (measures == 0.0f || ! std::isfinite (measures) || getPlayHead() == nullptr)
        return;

    setValueOf (measuresIndex, measures);

    if (valueOf (followTempoIndex) != 0.0f && ! isBusyOrLoading())
        engageStretch();
}

void SamplePlayer::engageStretch()
{
    // Setting the stretch parameter below can lead back here through the MIDI adaptor; with the
    // value already at 1 that nested call returns at once.
    if (isBusyOrLoading() || valueOf (stretchIndex) == 1.0f)
        return;

    setValueOf (stretchIndex, 1.0f);
    setValueOf (speedIndex, 1.0f);
    setValueOf (pitchIndex, 0.0f);
    copyRateOffset();

    if (clipLength() > 0 && ! recording.load() && getPlayHead() != nullptr)
    {
        if (isLongClip())
        {
            const auto track = trackTempo.load();
            setValueOf (tempoRatioIndex, track > 0.0 ? (float) finiteRatioOrOne (hostTempo() / track) : 1.0f);
        }
        else if (! isLooping())
        {
            setValueOf (tempoRatioIndex, 1.0f);
        }
        else
        {
            setValueOf (tempoRatioIndex, (float) playbackRatio());

            if (valueOf (followTempoIndex) != 0.0f)
                startAtSyncedPosition (0);
        }
    }

    if (isLooping() || isLongClip())
        startAtSyncedPosition (0);
}

// Only computes the position and stores it in shifter.blockPosition; the seek is left to
// startAtSyncedPosition.
void SamplePlayer::syncedStartPosition() noexcept
{
    if (! isLooping())
    {
        shifter.blockPosition = 0.0f;
        return;
    }

    const auto position = getCurrentPosition();
    const auto beats = (double) valueOf (measuresIndex) * CustomPlayHead::numeratorOf (position);
    const auto quarterNotes = CustomPlayHead::quarterNotesOf (position);

    // Written as a negation so that a NaN is caught along with zero and negative counts.
    if (! (beats > 0.0) || ! std::isfinite (quarterNotes))
    {
        shifter.blockPosition = 0.0f;
        return;
    }

    // Two measures of four beats make 8: at quarter note 21 the remainder is 5, the fraction
    // 0.625, and a clip of 176400 samples starts at 110250.
    auto fraction = std::fmod (quarterNotes, beats) / beats;

    // Before the song's start the remainder is negative: -2 of 8 gives -0.25, which becomes 0.75.
    if (fraction < 0.0)
        fraction += 1.0;

    shifter.blockPosition = (float) std::floor (fraction * clipLength());
}

void SamplePlayer::startAtSyncedPosition (int) noexcept
{
    if (clipLength() == 0)
        return;

    // Without host tempo, or with a long clip, the seek uses the block position as it stands.
    if (valueOf (followTempoIndex) != 0.0f && ! isLongClip())
        syncedStartPosition();

    seekAtBlock ((double) shifter.blockPosition);
}

double SamplePlayer::loopPhase() const noexcept
{
    // loopStart is a share of the clip, so this is the start counted in measures; its fraction is
    // the place within a measure. A start of 0.375 in 4 measures is 1.5, so the phase is 0.5.
    const auto phase = (double) loopStart.load() * valueOf (measuresIndex);
    return phase - std::floor (phase);
}

void SamplePlayer::toggleArmed() noexcept
{
    if (clipLength() == 0)
        return;

    armed = ! armed.load();
    meterNode.outputRms.fill (0.0f);
    meterNode.outputPeak.fill (0.0f);

    if (armed.load())
        post (focusWork);
}

void SamplePlayer::chasePosition (double target) noexcept
{
    const auto rate = sampleRate.load();

    if (shared->deviceSetup.bufferSize == 0 || rate <= 0.0 || ! std::isfinite (target))
        return;

    // At 44100 Hz a quarter second is 11025 samples, so a distance of 22050 gives speed 2. Beyond
    // 352800 samples the speed would pass 32, so the player seeks to the target and its speed is
    // limited to 4. In between, the speed stops at 16 and the chase takes longer.
    const auto c = (target - (double) shifter.readPosition) / (rate * chaseSeconds);

    if (c < -jumpSpeed || c > jumpSpeed)
    {
        setValueOf (speedIndex, (float) juce::jlimit (-jumpChaseSpeed, jumpChaseSpeed, c));
        seekAtBlock (target);
    }
    else
    {
        setValueOf (speedIndex, (float) juce::jlimit (-chaseSpeed, chaseSpeed, c));
    }
}

bool SamplePlayer::isHeld() const noexcept
{
    // A linked deck decides alone; holdFlag counts only without one.
    return linkedDeck != nullptr ? linkedDeck->isDeckTouched() : holdFlag.load();
}

void SamplePlayer::copyRateOffset() noexcept
{
    // The shifter follows no rate offset of its own; the offset returns to none.
    setValueOf (rateOffsetIndex, 0.0f);
}
