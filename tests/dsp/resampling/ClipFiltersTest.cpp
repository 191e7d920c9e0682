/*
 * Checks the resampler's work on whole buffers: an optional emphasis pair that tilts the spectrum
 * and tilts it back, and the length conversion with its low-pass. The emphasis is judged by the
 * level change of a sine. The conversion is compared with a separately built first-order low-pass,
 * which runs after interpolation when the buffer grows and on the input, in place, when it
 * shrinks.
 */
#include "dsp/resampling/VarispeedResampler.h"
#include "ReferenceLowPass.h"
#include "support/TestSignals.h"

#include <gtest/gtest.h>

namespace
{
    constexpr int sampleRate = 48000;


    /** The level change a chain gives a sine, in dB, measured after the filters settle. */
    float gainOfChain (bool preEmphasis, float frequency)
    {
        VarispeedResampler filters;
        filters.prepare (sampleRate);
        filters.emphasis = true;

        auto buffer = makeSine (2, sampleRate * 2, frequency, sampleRate, 0.5f);
        // The level is taken now because the filters work in place, and from the second of the two
        // seconds, the same stretch as afterwards.
        const auto before = buffer.getRMSLevel (0, sampleRate, sampleRate);

        if (preEmphasis)
            filters.applyPreEmphasis (buffer);
        else
            filters.applyDeEmphasis (buffer);

        return juce::Decibels::gainToDecibels (buffer.getRMSLevel (0, sampleRate, sampleRate) / before);
    }

}

TEST (ClipEmphasis, OffLeavesTheBufferBitIdentical)
{
    VarispeedResampler filters;
    filters.prepare (sampleRate);
    const auto original = makeNoise (2, 4096, 5);
    auto buffer = original;

    filters.applyPreEmphasis (buffer);
    filters.applyDeEmphasis (buffer);

    // Comparing bytes also catches a change that floats compare as equal, such as 0.0 turned into
    // -0.0.
    for (int channel = 0; channel < 2; ++channel)
        EXPECT_EQ (0, std::memcmp (buffer.getReadPointer (channel), original.getReadPointer (channel), sizeof (float) * 4096));
}

TEST (ClipEmphasis, PreEmphasisTiltsTowardsTheHighsAndDeEmphasisBack)
{
    EXPECT_LE (gainOfChain (true, 20.0f), -6.0f);
    EXPECT_NEAR (gainOfChain (true, 15000.0f), 9.0f, 0.5f);
    EXPECT_GE (gainOfChain (false, 20.0f), 6.0f);
    EXPECT_NEAR (gainOfChain (false, 15000.0f), -9.0f, 0.5f);
}

TEST (ClipConversion, GrowingFiltersTheOutputAtTheRatiosCutoff)
{
    VarispeedResampler filters;
    filters.prepare (sampleRate);
    auto input = makeNoise (2, 44100, 3);
    const auto original = input;
    juce::AudioBuffer<float> output (2, 48000);

    filters.resampleBuffer (input, output);

    // 44100 / 48000 = 0.91875 input samples per output sample. Half of that, 0.459375 of the rate,
    // puts the cutoff at 22050 Hz.
    EXPECT_FLOAT_EQ (filters.ratio, 0.91875f);
    EXPECT_EQ (0, std::memcmp (input.getReadPointer (0), original.getReadPointer (0), sizeof (float) * 44100));

    juce::LagrangeInterpolator interpolator;
    std::vector<float> interpolated (48000);
    // The ratio is a float widened to double, because its rounding adds up over 48000 steps.
    interpolator.process ((double) 0.91875f, original.getReadPointer (1), interpolated.data(), 48000, 44100, 0);
    const auto expected = lowPassed (interpolated.data(), 48000, 0.459375f * sampleRate, sampleRate);

    for (int i = 0; i < 48000; i += 7)
        ASSERT_NEAR (output.getSample (1, i), expected[(size_t) i], 1.0e-4f) << i;
}

TEST (ClipConversion, ShrinkingFiltersTheInputAtAQuarterOfTheRate)
{
    VarispeedResampler filters;
    filters.prepare (sampleRate);
    auto input = makeNoise (2, 96000, 4);
    const auto original = input;
    juce::AudioBuffer<float> output (2, 48000);

    filters.resampleBuffer (input, output);

    EXPECT_FLOAT_EQ (filters.ratio, 2.0f);
    // 96000 / 48000 = 2, so the cutoff is 12000 Hz. The expected signal needs the copy, as the
    // input now holds its filtered form.
    const auto expected = lowPassed (original.getReadPointer (0), 96000, sampleRate / 4.0f, sampleRate);

    for (int i = 0; i < 96000; i += 5)
        ASSERT_NEAR (input.getSample (0, i), expected[(size_t) i], 1.0e-5f) << i;
}
