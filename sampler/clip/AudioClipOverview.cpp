/*
 * Condenses the clip's samples into a list of levels, one per stretch of `overviewResolution`
 * samples, and reads that list back for drawing. A full rebuild waits for the lock, while the
 * update made during a recording only tries it and patches the points it touches. Drawing may
 * itself start a rebuild when the points are too coarse for the requested width. Both writers take
 * their values from the same RMS helper, so patched and rebuilt points are on one scale.
 */
#include "sampler/clip/AudioClip.h"

float AudioClip::levelOfRange (int start, int numSamples) const noexcept
{
    // The mean of the two channels' RMS; a channel that is missing or marked clear counts 0.
    auto level = 0.0f;

    if (! samples.hasBeenCleared())
        for (int channel = 0; channel < juce::jmin (2, samples.getNumChannels()); ++channel)
            level += 0.5f * samples.getRMSLevel (channel, start, numSamples);

    // An RMS is not negative, so the jmax matters for NaN samples: a comparison with NaN is false,
    // and 0 is returned.
    return juce::jmax (0.0f, level);
}

void AudioClip::computeOverview (float samplesPerPoint)
{
    const auto length = samples.getNumSamples();

    // Written as a negated "greater than" so that a NaN resolution is turned away as well as 0 and
    // negative ones.
    if (! (samplesPerPoint > 0.0f) || busy || length == 0)
        return;

    const juce::ScopedLock sl (lock);
    // Rounded up, so a shorter last point covers the rest: 1000 samples at 300 per point give 4
    // points, the last from 900 with 100 samples.
    const auto numPoints = (int) std::ceil ((double) length / samplesPerPoint);

    overview.clearQuick();
    overview.ensureStorageAllocated (numPoints + 1);
    overviewCapacity = juce::jmax (overviewCapacity, numPoints + 1);

    for (int i = 0; i < numPoints; ++i)
    {
        const auto start = (int) ((double) i * samplesPerPoint);
        const auto count = (int) juce::jmin ((double) samplesPerPoint, (double) length - (double) start);
        overview.add (levelOfRange (start, count));
    }

    overviewResolution = samplesPerPoint;
    sendChangeMessage();
}

void AudioClip::reserveOverview (int numSamples)
{
    const juce::ScopedLock sl (lock);
    const auto resolution = overviewResolution > 0.0f ? overviewResolution : recordingResolution;
    // For example, 44100 samples at 512 per point need 87 points, and one spare makes 88.
    const auto numPoints = (int) std::ceil ((double) juce::jmax (0, numSamples) / resolution) + 1;

    overview.ensureStorageAllocated (numPoints);
    overviewCapacity = juce::jmax (overviewCapacity, numPoints);
}

void AudioClip::updateOverview (int startSample, int numSamples) noexcept
{
    const juce::ScopedTryLock sl (lock);

    if (! sl.isLocked())
    {
        // Done with the next call, together with its own range.
        const auto end = startSample + juce::jmax (0, numSamples);
        // An empty kept range must not take part in the minimum, or its start of 0 would stretch
        // the range back to the clip's beginning. Two misses of 1000..1512 and 1512..2024 are kept
        // as 1000..2024.
        missedStart = missedEnd > missedStart ? juce::jmin (missedStart, startSample) : startSample;
        missedEnd = juce::jmax (missedEnd, end);
        return;
    }

    if (missedEnd > missedStart)
    {
        refreshPoints (missedStart, missedEnd - missedStart);
        missedStart = missedEnd = 0;
    }

    refreshPoints (startSample, numSamples);
}

// Expects the caller to hold the lock, as `updateOverview` does.
void AudioClip::refreshPoints (int startSample, int numSamples) noexcept
{
    const auto length = samples.getNumSamples();

    if (length == 0)
        return;

    if (overviewResolution == 0.0f)
        overviewResolution = recordingResolution;

    const auto resolution = (double) overviewResolution;

    if (startSample < 0)
        startSample += length;

    const auto first = (int) std::floor ((double) startSample / resolution);
    // At least one point is refreshed, however short the block: 100 samples from 600 at 512 per
    // point recompute point 1.
    const auto numPoints = (int) juce::jmax ((double) numSamples / resolution, 1.0);

    for (int i = juce::jmax (0, first); i < first + numPoints; ++i)
    {
        const auto count = (int) juce::jmin (resolution, (double) length - (double) i * resolution);

        if (count <= 0)
            continue;

        const auto level = levelOfRange ((int) std::fmod ((double) i * resolution, (double) length), count);

        if (i < overview.size())
            overview.set (i, level);
        else if (overview.size() < overviewCapacity)
            overview.add (level);
    }
}

// This is more than a read: it can rebuild the overview, which takes the lock, allocates and
// announces a change.
float AudioClip::getLevel (int position, int samplesPerPixel)
{
    if (busy || samplesPerPixel <= 0)
        return 0.0f;

    const auto width = (float) samplesPerPixel;

    // The overview only ever becomes finer.
    if (overviewResolution == 0.0f || overviewResolution > width)
        computeOverview (width);

    // The resolution is still 0 here when the clip is empty, because the rebuild returned early;
    // the divisions below rely on this test.
    if (position < 0 || position > samples.getNumSamples() || overviewResolution <= 0.0f)
        return 0.0f;

    // Snaps to the start of the column, so that each position within it gives the same level: 1000
    // at a width of 300 becomes 900.
    if (width != overviewResolution)
        position -= position % samplesPerPixel;

    // Averages the column's points and three more after it, which smooths the drawing. A width of
    // 1024 at a resolution of 512 gives k = 5, so five points weigh a fifth each; points past the
    // end count as 0.
    const auto k = width / overviewResolution + 3.0f;
    auto sum = 0.0f;

    for (int i = 0; (float) i < k; ++i)
    {
        const auto index = (int) std::floor ((float) i + (float) position / overviewResolution);
        sum += (index < overview.size() ? overview.getUnchecked (index) : 0.0f) / k;
    }

    return sum;
}
