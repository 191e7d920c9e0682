/*
 * Runs sines and noise through HarmonicGenerator block by block and judges the output by its
 * spectrum, by exact comparison with the input or by the allocations made. The order is set first,
 * then prepare is called with the largest expected block, then process works in place. Sine tests
 * discard the first samples, because the resamplers and filters need time to settle.
 */
#include "dsp/harmonics/HarmonicGenerator.h"
#include "support/AllocationCounter.h"
#include "support/effects/SignalComponents.h"
#include "support/effects/TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr double toneHz = 1000.0;
    constexpr int blockSize = 512;

    /** Channel 0 of a full-scale 1 kHz sine run through the generator in blocks of blockLength,
        from sample `start` on (the blocks before it let the resamplers and the filter settle).
    */
    std::vector<float> harmonicOfTone (HarmonicGenerator& generator, int blockLength, int start, int length)
    {
        std::vector<float> output;

        // Whole blocks are processed, so the last may run past the wanted range. With start 10240,
        // length 4800 and blocks of 512, 30 blocks give 15360 samples, of which 10240 to 15039 are
        // kept.
        for (int position = 0; position < start + length; position += blockLength)
        {
            // Passing the position keeps the sine's phase continuous from block to block; a jump
            // there would add components of its own.
            auto block = sineBlock (toneHz, sampleRate, blockLength, position);
            generator.process (block);

            for (int i = 0; i < blockLength; ++i)
                if (position + i >= start && position + i < start + length)
                    output.push_back (block.getSample (0, i));
        }

        return output;
    }

    // At 0 Hz the amplitude is a signed offset. Elsewhere its sign is ignored, and 0.0 marks a
    // component that must be absent.
    struct Component
    {
        double frequency, amplitude;
    };

    struct HarmonicCase
    {
        int order;
        std::vector<Component> components;
    };

    // 2 sin² = 1 − cos 2ωt; 4 sin³ = 3 sin ωt − sin 3ωt; 8 sin⁴ − 8 sin² = cos 4ωt − 1;
    // 16 sin⁵ − 20 sin³ = 5 sin ωt + sin 5ωt.
    const HarmonicCase harmonicCases[] {
        { 2, { { 0.0,  1.0 }, { 2000.0, 1.0 }, { 1000.0, 0.0 } } },
        { 3, { { 1000.0, 3.0 }, { 3000.0, 1.0 }, { 2000.0, 0.0 } } },
        { 4, { { 0.0, -1.0 }, { 4000.0, 1.0 }, { 2000.0, 0.0 } } },
        { 5, { { 1000.0, 5.0 }, { 5000.0, 1.0 }, { 3000.0, 0.0 } } },
    };

    /** 5 % of the harmonic's unit amplitude, also the allowance for a component that should be absent. */
    constexpr double tolerance = 0.05;
}

TEST (HarmonicGenerator, UnitSineGivesTheComponentsOfItsChebyshevPolynomial)
{
    for (const auto& testCase : harmonicCases)
    {
        // A new generator for each order, so that no filter state is carried over from the
        // previous one.
        HarmonicGenerator generator;
        generator.setOrder (testCase.order);
        generator.prepare (blockSize);

        // 4800 samples are exactly 100 cycles of the tone.
        const auto output = harmonicOfTone (generator, blockSize, 20 * blockSize, 4800);

        for (const auto& component : testCase.components)
        {
            const auto measured = componentAmplitude (output, component.frequency, sampleRate);
            // An offset can be negative, as the -1 of order 4, so its sign is compared. At other
            // frequencies only the size is measured.
            const auto expected = component.frequency == 0.0 ? component.amplitude : std::abs (component.amplitude);
            // The allowance grows with components above 1: the 5.0 of order 5 may be off by 0.25,
            // while an absent component must stay within 0.05.
            EXPECT_NEAR (measured, expected, tolerance * juce::jmax (1.0, std::abs (expected)))
                << "order " << testCase.order << " at " << component.frequency << " Hz";
        }
    }
}

TEST (HarmonicGenerator, OrdersOutsideTwoToFiveLeaveTheBlockUnchanged)
{
    for (const auto order : { 0, 1, 6, -3 })
    {
        HarmonicGenerator generator;
        generator.setOrder (order);
        generator.prepare (blockSize);

        // Adding 10 keeps the second argument positive and different for each order: 10, 11, 16
        // and 7.
        const auto input = noiseBlock (blockSize, order + 10);
        auto block = input;
        generator.process (block);

        // The equality is exact, so a block sent through the resamplers at unity gain would fail
        // as well.
        for (int channel = 0; channel < block.getNumChannels(); ++channel)
            for (int i = 0; i < blockSize; ++i)
                ASSERT_EQ (block.getSample (channel, i), input.getSample (channel, i)) << "order " << order;
    }
}

TEST (HarmonicGenerator, ShorterBlocksResizeTheWorkAreaAndKeepTheHarmonic)
{
    for (int order = HarmonicGenerator::lowestOrder; order <= HarmonicGenerator::highestOrder; ++order)
    {
        HarmonicGenerator generator;
        generator.setOrder (order);
        generator.prepare (blockSize);

        harmonicOfTone (generator, blockSize, 0, 4 * blockSize);
        // The work area holds 2 * order samples for each input sample: 3072 for order 3 at 512,
        // and 1536 once the blocks shrink to 256. The size is that of the latest block, not of the
        // prepared one.
        EXPECT_EQ (generator.getWorkBuffer().getNumSamples(), 2 * order * blockSize);

        // After the switch the resamplers start again; the harmonic is back once they settle.
        const auto output = harmonicOfTone (generator, 256, 4800, 4800);
        EXPECT_EQ (generator.getWorkBuffer().getNumSamples(), 2 * order * 256);

        for (const auto sample : output)
            ASSERT_TRUE (std::isfinite (sample));

        EXPECT_NEAR (componentAmplitude (output, toneHz * order, sampleRate), 1.0, tolerance) << "order " << order;
    }
}

TEST (HarmonicGenerator, OddBlocksStayFiniteAndExtraChannelsPass)
{
    HarmonicGenerator generator;
    generator.setOrder (5);
    generator.prepare (blockSize);

    // The lengths include odd ones, a single sample, no samples, no channels and 700, which
    // exceeds the prepared 512. One generator takes them in turn without being prepared again, so
    // its state must survive each change.
    for (const auto& [channels, length] : std::vector<std::pair<int, int>> { { 1, 17 }, { 3, 511 }, { 2, 0 }, { 0, 64 }, { 2, 1 }, { 2, 700 } })
    {
        const auto input = noiseBlock (length, length, channels);
        auto block = input;
        generator.process (block);

        for (int channel = 0; channel < channels; ++channel)
            for (int i = 0; i < length; ++i)
            {
                ASSERT_TRUE (std::isfinite (block.getSample (channel, i)));

                // Channels from maximumChannels on are not processed, and must come back exactly
                // as they went in.
                if (channel >= HarmonicGenerator::maximumChannels)
                    ASSERT_EQ (block.getSample (channel, i), input.getSample (channel, i));
            }
    }
}

TEST (HarmonicGenerator, PreparedLengthsAllocateNothing)
{
    HarmonicGenerator generator;
    generator.setOrder (4);
    generator.prepare (blockSize);

    // A full-length block first, then the shorter ones a host may send.
    std::vector<juce::AudioBuffer<float>> blocks;

    for (const auto length : { 512, 100, 512, 1, 333 })
        blocks.push_back (noiseBlock (length, length));

    // Created after the blocks are filled, since building those allocates. From here to the check,
    // process is the only work done.
    AllocationCounter counter;

    for (auto& block : blocks)
        generator.process (block);

    EXPECT_EQ (counter.getCount(), 0u);
}
