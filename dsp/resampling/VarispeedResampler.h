#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

/** Reads stereo audio at a speed that may change every output sample, forwards or backwards,
    and converts whole buffers between lengths.

    The output is linearly interpolated between two source samples. A first-order low-pass per
    channel keeps aliasing down: reading faster than normal, every source sample passed over goes
    through it before interpolation; reading at normal speed or slower, the interpolated output
    goes through it. The filter is designed for `ratio` and redesigned in place only when the
    speed has moved by at least `redesignStep`.

    Between calls of `readVarispeed` the object keeps its ratio, fraction, sample pairs and filter
    states, so blocks join without a seam when the caller passes the returned position back as the
    next start position. One thread at a time: the audio thread for `readVarispeed`, a worker
    thread for `resampleBlock` and `resampleBuffer` (both honour a `juce::Thread` exit request).

    It also holds the two emphasis chains of the clip streamer: three shelving stages per channel
    at the RIAA corners, low shelves for the pre-emphasis and high shelves for the de-emphasis.
*/
class VarispeedResampler
{
public:
    static constexpr int numChannels = 2;

    /** Speeds closer together than this share one filter design. */
    static constexpr float redesignStep = 0.005f;

    /** Speeds slower than this never redesign the filter (a stopped or barely moving read). */
    static constexpr float minimumDesignSpeed = 0.01f;

    /** Above this ratio the source is filtered before interpolation, at or below it afterwards. */
    static constexpr float fastThreshold = 1.0001f;

    VarispeedResampler();

    /** Clears `fraction`; with a rate other than 0 also stores it, designs for speed 1 and
        resets. Allocates nothing after the first call.
    */
    void prepare (int newSampleRate);

    /** Clears the fraction, both sample pairs and every filter state (anti-alias and shelves). */
    void reset() noexcept;

    /** Designs the anti-alias low-pass for reading at r times normal speed (r > 0): the cutoff is
        half the rate divided by r when faster, half the rate times r when slower; within 0.0001
        of 1 the filters pass the signal unchanged. Writes into the existing coefficient set.
    */
    void setRatio (float r) noexcept;

    /** Adds to destination one output sample per speed, read from source from startPosition on
        (source samples advanced per output sample; negative reads backwards), and returns the new
        read position. Samples outside the source read as 0; a non-finite speed or start counts
        as 0. Runs with denormals flushed to zero.
    */
    float readVarispeed (const juce::AudioBuffer<float>& source, juce::AudioBuffer<float>& destination,
                         const float* speeds, int numSpeeds, float startPosition) noexcept;

    /** Fills destination from the whole of source at ratio = source length / destination length,
        by linear interpolation; filters source in place first when shrinking, destination
        afterwards when growing.
    */
    void resampleBlock (juce::AudioBuffer<float>& source, juce::AudioBuffer<float>& destination);

    /** The same conversion for whole clips, with Lagrange interpolation: channels 0 and 1 of
        output (already sized) are filled from input; input may be filtered in place.
    */
    void resampleBuffer (juce::AudioBuffer<float>& input, juce::AudioBuffer<float>& output);

    /** The low-shelf chain (lows down, highs up), when `emphasis` is on. */
    void applyPreEmphasis (juce::AudioBuffer<float>& buffer) noexcept;

    /** The high-shelf chain, the mirror tilt, when `emphasis` is on. */
    void applyDeEmphasis (juce::AudioBuffer<float>& buffer) noexcept;

    //==============================================================================
    /** Position between the two current source samples, 0..1, in the reading direction. */
    float fraction = 0.0f;

    /** The speed the anti-alias filter is designed for (always positive). */
    float ratio = 1.0f;

    /** The rate given to `prepare`; 0 until then. */
    float sampleRate = 0.0f;

    /** Whether the anti-alias filters are used. */
    bool antiAlias = true;

    /** Whether the emphasis chains do anything. */
    bool emphasis = false;

    float previousSample[numChannels] {}, currentSample[numChannels] {};

    using Coefficients = juce::dsp::IIR::Coefficients<float>;
    using Filter = juce::dsp::IIR::Filter<float>;

    /** The anti-alias design both filters share; redesigns overwrite its values. */
    Coefficients::Ptr antiAliasCoefficients;
    Filter antiAliasFilters[numChannels];

    /** The RIAA corner frequencies of the emphasis stages, lowest first. */
    static constexpr float emphasisCorners[] = { 50.0f, 500.0f, 2122.0f };
    static constexpr int numEmphasisStages = 3;

    Filter lowShelfFilters[numEmphasisStages][numChannels];
    Filter highShelfFilters[numEmphasisStages][numChannels];

private:
    struct Cursor;

    void designShelves();
    void consume (const juce::AudioBuffer<float>& source, int numChannelsToRead, Cursor& cursor, juce::int64 last) noexcept;
    float interpolate (const juce::AudioBuffer<float>& source, int channel, const Cursor& cursor) noexcept;
    void catchUp (const juce::AudioBuffer<float>& source, int numChannelsToRead, Cursor& cursor, float lastSpeed) noexcept;
    void shiftIntoPair (int channel, float sample) noexcept;
    float filterSample (int channel, float sample) noexcept;
    void filterInPlace (juce::AudioBuffer<float>& buffer) noexcept;
    float beginConversion (juce::AudioBuffer<float>& input, const juce::AudioBuffer<float>& output);
    void finishConversion (juce::AudioBuffer<float>& output, float r) noexcept;
    static void applyChain (Filter (&stages)[numEmphasisStages][numChannels], juce::AudioBuffer<float>& buffer) noexcept;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VarispeedResampler)
};
