#pragma once

#include "effects/auto_filter/AutoFilterProcessor.h"

#include <array>
#include <atomic>

/** One echo of the "Delay": a stereo delay line, the block read back from it at the tap's time
    and offset, feedback into the line, and the tap's own band-pass filter, whose output is
    summed to mono and panned into the effect's output.

    Every gain change (feedback, pan, the crossfade after a time change) is a linear ramp over one
    block. The feedback is taken before the filter, so the filter colours only what is heard.

    Threads: `setTimes` may come from any thread (parameter listeners); the times are atomics the
    next block reads. Everything else runs on the audio thread, or before blocks run.
*/
class DelayTap
{
public:
    /** Where the tap starts before its times were first worked out (samples). */
    static constexpr double initialTimeSamples = 1000.0;

    /** What one block of the tap is played with. */
    struct BlockSettings
    {
        float level;            // tap gain × wet gain
        float wet;              // the wet gain, applied once more to the output
        float panProportion;    // 0 full left .. 1 full right
        float feedback;         // 0 .. 1
    };

    DelayTap();

    /** Sizes the line to `lineSeconds` at the rate (content dropped) and the work block to the
        block size; prepares the filter and reserves the filter's MIDI copy.
    */
    void prepare (double sampleRate, int blockSize, double lineSeconds);

    /** Makes the work block n samples long, keeping its content; grows only past the largest
        length seen (allocating then).
    */
    void setBlockLength (int n);

    void setTimes (double newTimeSamples, double newOffsetSamples) noexcept;
    double getTimeSamples() const noexcept          { return timeSamples.load(); }
    double getOffsetSamples() const noexcept        { return offsetSamples.load(); }

    int getLineLength() const noexcept              { return delayLine.getNumSamples(); }
    int getBlockLength() const noexcept             { return tapBlock.getNumSamples(); }

    /** Writes the block's input into the line at the write position. */
    void writeInput (const juce::AudioBuffer<float>& input) noexcept;

    /** Reads, feeds back, filters and adds the tap into output. A level below the audible
        threshold skips the tap: its write position stays, so the next input overwrites the same
        stretch of its line.
    */
    void process (juce::AudioBuffer<float>& output, const juce::MidiBuffer& midi, const BlockSettings& settings);

    void clearLine() noexcept                       { delayLine.clear(); }
    void clearBlock() noexcept                      { tapBlock.clear(); }

    /** The output ramps start again from silence. */
    void resetPanGains() noexcept                   { lastPanGain = {}; }

    AutoFilterProcessor filter;

private:
    /** The left and right gains of a pan position: −3 dB each at the centre, 0 and −24 dB at
        the sides.
    */
    static std::array<double, 2> panGains (float proportion) noexcept;

    /** The block at time samples before base; after a time change the new delay fades in while
        the old one fades out.
    */
    void readDelayed (int base, double time) noexcept;

    /** Adds the block, ramped from the last feedback gain, into the line at position. */
    void feedBack (int position, float feedback) noexcept;
    void addPanned (juce::AudioBuffer<float>& output, const std::array<double, 2>& targets) noexcept;

    juce::AudioBuffer<float> delayLine, tapBlock;
    juce::MidiBuffer filterMidi;

    double writePosition = 0.0;
    std::atomic<double> timeSamples { initialTimeSamples }, offsetSamples { 0.0 };
    double lastTimeSamples = initialTimeSamples;
    float lastFeedback = 0.0f;
    std::array<double, 2> lastPanGain {};

    JUCE_DECLARE_NON_COPYABLE (DelayTap)
};
