#include "effects/delay/DelayTap.h"

#include "dsp/blocks/RingBufferRoutines.h"

#include <cmath>

namespace
{
    constexpr int tapChannels = 2;

    /** A new tap's line and work block, so that it may run before being prepared. */
    constexpr int initialLineLength = 10240;
    constexpr int initialBlockLength = 512;

    /** A tap quieter than this (−100 dB) is not worth reading, filtering or mixing. */
    constexpr float audibleLevel = 0.00001f;

    /** The pan law's side attenuation: 3 dB × (2 × distance from the far side)³. */
    constexpr double panLawDb = 3.0;

    /** Room for a block's MIDI handed to the filter; a busier block grows it once. */
    constexpr size_t reservedMidiBytes = 2048;

    /** The RBJ band pass with constant 0 dB peak gain. */
    constexpr int bandPassFilterType = 4;

    /** position (samples, possibly negative or beyond the line) as an index into the line. */
    int ringIndex (double position, int length) noexcept
    {
        const auto index = (juce::int64) std::floor (position) % length;
        return (int) (index < 0 ? index + length : index);
    }
}

DelayTap::DelayTap()
{
    delayLine.setSize (tapChannels, initialLineLength);
    delayLine.clear();
    tapBlock.setSize (tapChannels, initialBlockLength);
    tapBlock.clear();

    filter.enabledParam.setUnitValue (1.0f);
    filter.setFilterType (bandPassFilterType);
    filter.presetTracking = false;
}

void DelayTap::prepare (double sampleRate, int blockSize, double lineSeconds)
{
    const auto lineLength = (int) (sampleRate * lineSeconds);

    if (delayLine.getNumSamples() != lineLength)
    {
        delayLine.setSize (tapChannels, lineLength);
        delayLine.clear();
        writePosition = 0.0;
    }

    if (tapBlock.getNumSamples() != blockSize)
    {
        tapBlock.setSize (tapChannels, blockSize);
        tapBlock.clear();
    }

    filterMidi.ensureSize (reservedMidiBytes);
    filter.prepareToPlay (sampleRate, blockSize);
}

void DelayTap::setBlockLength (int n)
{
    if (n != tapBlock.getNumSamples())
        tapBlock.setSize (tapChannels, n, true, true, true);
}

void DelayTap::setTimes (double newTimeSamples, double newOffsetSamples) noexcept
{
    // A unit that gives no finite time (0 Hz) counts as none; the block length raises it.
    timeSamples = std::isfinite (newTimeSamples) ? newTimeSamples : 0.0;
    offsetSamples = std::isfinite (newOffsetSamples) ? juce::jmax (0.0, newOffsetSamples) : 0.0;
}

void DelayTap::writeInput (const juce::AudioBuffer<float>& input) noexcept
{
    if (getLineLength() > 0)
        writeBlockToRing (delayLine, (int) writePosition, input, 1.0f, 1.0f);
}

void DelayTap::process (juce::AudioBuffer<float>& output, const juce::MidiBuffer& midi, const BlockSettings& settings)
{
    const auto n = tapBlock.getNumSamples();
    const auto length = getLineLength();

    if (settings.level < audibleLevel || length == 0 || n == 0)
        return;

    // A time shorter than the block is raised to it, and time plus offset stay within the line
    // less one block, so the read and the feedback never reach the block being written.
    const auto longest = (double) juce::jmax (n, length - n);
    const auto time = juce::jlimit ((double) n, longest, timeSamples.load());
    const auto offset = juce::jlimit (0.0, juce::jmax (0.0, longest - time), offsetSamples.load());

    const auto blockStart = writePosition;
    writePosition = ringIndex (blockStart + n, length);

    // The offset moves both the read and the feedback back from where this block was written.
    const auto base = ringIndex (blockStart - offset, length);
    readDelayed (base, time);
    feedBack (base, settings.feedback);

    filterMidi.clear();
    filterMidi.data.addArray (midi.data.begin(), midi.data.size());
    filter.processBlock (tapBlock, filterMidi);

    const auto pan = panGains (settings.panProportion);
    const auto gain = (double) settings.wet * settings.level;
    addPanned (output, { gain * pan[0], gain * pan[1] });
}

std::array<double, 2> DelayTap::panGains (float proportion) noexcept
{
    const auto side = [] (double distance) { return std::pow (10.0, -panLawDb * distance * distance * distance / 20.0); };
    const auto p = (double) juce::jlimit (0.0f, 1.0f, proportion);
    return { side (2.0 * p), side (2.0 - 2.0 * p) };
}

void DelayTap::readDelayed (int base, double time) noexcept
{
    const auto length = getLineLength();
    const auto unchanged = time == lastTimeSamples;

    copyRingToBlock (tapBlock, delayLine, ringIndex (base - time, length), unchanged ? 1.0f : 0.0f, 1.0f);

    if (! unchanged)
    {
        addRingToBlock (tapBlock, delayLine, ringIndex (base - lastTimeSamples, length), 1.0f, 0.0f);
        lastTimeSamples = time;
    }
}

void DelayTap::feedBack (int position, float feedback) noexcept
{
    addBlockToRing (delayLine, position, tapBlock, lastFeedback, feedback);
    lastFeedback = feedback;
}

void DelayTap::addPanned (juce::AudioBuffer<float>& output, const std::array<double, 2>& targets) noexcept
{
    const auto n = tapBlock.getNumSamples();

    for (int c = 0; c < juce::jmin (tapChannels, output.getNumChannels()); ++c)
    {
        const auto start = (float) lastPanGain[(size_t) c];
        const auto end = (float) targets[(size_t) c];

        // The tap is summed to mono: both of its channels go into each output channel.
        for (int source = 0; source < tapChannels; ++source)
            output.addFromWithRamp (c, 0, tapBlock.getReadPointer (source), n, start, end);

        lastPanGain[(size_t) c] = targets[(size_t) c];
    }
}
