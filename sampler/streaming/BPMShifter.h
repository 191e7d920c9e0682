#pragma once

#include "dsp/resampling/VarispeedResampler.h"

#include <soundtouch/SoundTouch.h>

/** The sample player's clip streamer: reads its source at a speed per output sample through the
    varispeed resampler, with a gain ramp that fades the audio in after a jump.
*/
class BPMShifter  : public soundtouch::SoundTouch
{
public:
    /** Speeds up to this fit the scratch span reserved at prepare; faster blocks grow it. */
    static constexpr int reservedSpeed = 16;

    BPMShifter() = default;

    /** Sizes the scratch span for blocks of up to maximumBlockSize samples at reservedSpeed and
        prepares the resampler. Allocates; message thread.
    */
    void prepareShifter (double sampleRate, int maximumBlockSize);

    /** Renders one output sample per speed into destination (added to what it holds), from the source
        around `readPosition`: copies the span of source the block reads into `scratchBuffer`
        through the gain ramp, then reads it with the resampler. `readPosition` is left to the
        caller. A block that does not move, or whose span lies wholly outside the source, renders
        nothing. No allocation for speeds up to reservedSpeed.
    */
    void renderVarispeedBlock (const float* speeds, int numSpeeds, juce::AudioBuffer<float>& destination) noexcept;

    //==============================================================================
    /** Where the next output sample is read, in source samples. */
    float readPosition = 0.0f;

    /** The audio being played (two channels); not owned, may be null. */
    juce::AudioBuffer<float>* sourceBuffer = nullptr;

    /** The output gain, ramped per copied source sample. */
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> gainRamp { 1.0f };

    /** The span of source prepared for the resampler. */
    juce::AudioBuffer<float> scratchBuffer;

    VarispeedResampler resampler;

private:
    struct Span;

    static bool findSpan (float position, const float* speeds, int numSpeeds, Span& span) noexcept;
    void copySpan (const juce::AudioBuffer<float>& source, const Span& span) noexcept;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BPMShifter)
};
