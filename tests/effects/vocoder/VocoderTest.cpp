/*
 * Checks a pitch-shifting vocoder by feeding it tones and noise in blocks of chosen lengths. A
 * helper builds a prepared instance, another cuts a long input into blocks and joins the outputs
 * again, so whole streams can be compared regardless of how they were divided. The central rule is
 * that the block size changes only the delay, by the latency the effect reports, and not the
 * signal. Other tests cover the transform size, which output each channel gets, odd rates and
 * lengths, and allocations while processing.
 */
#include "effects/base/InternalEffectFactory.h"
#include "effects/vocoder/Vocoder.h"
#include "support/AllocationCounter.h"
#include "support/effects/SignalComponents.h"
#include "support/effects/TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
    constexpr double sampleRate = 48000.0;

    /** A vocoder prepared at a block size, the shared transport as its play head. */
    std::unique_ptr<Vocoder> preparedVocoder (int blockSize, float semitones = 0.0f)
    {
        auto vocoder = std::make_unique<Vocoder>();
        vocoder->setPlayHead (&vocoder->shared->playHead);
        vocoder->getEffectParameter (Vocoder::pitchShiftIndex).setUnitValue (semitones);
        vocoder->prepareToPlay (sampleRate, blockSize);
        return vocoder;
    }

    /** The effect's output for the whole input, fed in blocks of the given lengths (repeated). */
    juce::AudioBuffer<float> render (Vocoder& vocoder, const juce::AudioBuffer<float>& input, std::vector<int> lengths)
    {
        juce::AudioBuffer<float> output (input.getNumChannels(), input.getNumSamples());
        juce::MidiBuffer midi;

        for (int start = 0, next = 0; start < input.getNumSamples(); ++next)
        {
            const auto length = juce::jmin (lengths[(size_t) next % lengths.size()], input.getNumSamples() - start);
            juce::AudioBuffer<float> block (input.getNumChannels(), length);

            for (int channel = 0; channel < input.getNumChannels(); ++channel)
                block.copyFrom (channel, 0, input, channel, start, length);

            vocoder.processBlock (block, midi);

            for (int channel = 0; channel < input.getNumChannels(); ++channel)
                output.copyFrom (channel, start, block, channel, 0, length);

            start += length;
        }

        return output;
    }

    std::vector<float> channelSamples (const juce::AudioBuffer<float>& buffer, int channel, int start, int length)
    {
        const auto* samples = buffer.getReadPointer (channel, start);
        return { samples, samples + length };
    }

    /** A 1 kHz tone on channel 0 and, when asked, noise on channel 1. */
    juce::AudioBuffer<float> toneInput (int length, bool noiseOnChannel1)
    {
        auto input = sineBlock (1000.0, sampleRate, length);

        if (noiseOnChannel1)
            input.copyFrom (1, 0, noiseBlock (length, 5), 0, 0, length);

        return input;
    }
}

TEST (Vocoder, ParametersAndTransformSizes)
{
    auto created = createInternalEffect (Vocoder::effectTypeNumber);
    ASSERT_NE (created, nullptr);
    EXPECT_EQ (created->getName(), "Vocoder");

    Vocoder vocoder;
    auto& mix = vocoder.getEffectParameter (Vocoder::mixIndex);
    auto& shift = vocoder.getEffectParameter (Vocoder::pitchShiftIndex);
    EXPECT_EQ (mix.getName (32), "Mix");
    EXPECT_EQ (mix.getValueObject(), vocoder.mixParam.getValueObject());
    EXPECT_EQ (shift.getName (32), "Pitch Shift");
    // Read before the setValue calls below, which move the parameter. Its normalised range maps 0
    // to -24, 0.5 to 0 and 1 to 24 semitones.
    EXPECT_EQ (shift.getUnitValue(), 0.0f);
    EXPECT_FLOAT_EQ (shift.getDefaultValue(), 0.5f);
    EXPECT_EQ (shift.getLabel(), "semis");
    shift.setValue (0.0f);
    EXPECT_FLOAT_EQ (shift.getUnitValue(), -24.0f);
    shift.setValue (1.0f);
    EXPECT_FLOAT_EQ (shift.getUnitValue(), 24.0f);

    // The transform is the block size rounded up to a power of two, so 480 gives 512 and 128 stays
    // as it is. One instance is prepared again for each size.
    const std::pair<int, int> sizes[] { { 512, 512 }, { 480, 512 }, { 1000, 1024 }, { 128, 128 } };

    for (const auto& [blockSize, transformSize] : sizes)
    {
        vocoder.prepareToPlay (sampleRate, blockSize);
        EXPECT_EQ (vocoder.getTransformSize(), transformSize) << blockSize;
    }
}

TEST (Vocoder, ATonesStrongestPeakMovesByTheShift)
{
    struct Case
    {
        float semitones;
        double expectedHz;
    };

    // The target is 1000 × 2^(semitones / 12), so 7 semitones give 1498 Hz.
    const Case cases[] { { 0.0f, 1000.0 }, { 12.0f, 2000.0 }, { -12.0f, 500.0 }, { 7.0f, 1498.0 }, { 24.0f, 4000.0 } };

    for (const auto& testCase : cases)
    {
        auto vocoder = preparedVocoder (512, testCase.semitones);
        const auto output = render (*vocoder, toneInput (28 * 512, false), { 512 });

        // After 20 blocks: the next eight.
        const auto measured = strongestFrequency (channelSamples (output, 0, 20 * 512, 8 * 512), sampleRate, 100.0, 10000.0, 10.0);
        // Two per cent is finer than the transform's own bins: at 500 Hz it allows 10 Hz, while
        // 48000 / 512 is 93.75 Hz. A shift that only moved whole bins would miss some of the
        // targets.
        EXPECT_NEAR (measured, testCase.expectedHz, 0.02 * testCase.expectedHz) << testCase.semitones << " semitones";
    }
}

TEST (Vocoder, BothOutputsCarryChannelZerosShiftAndChannelOneIsIgnored)
{
    // Two instances with equal settings differ only in what channel 1 receives, so their outputs
    // must match bit for bit.
    auto plain = preparedVocoder (512, 7.0f);
    auto noisy = preparedVocoder (512, 7.0f);
    const auto fromTone = render (*plain, toneInput (8 * 512, false), { 512 });
    const auto withNoise = render (*noisy, toneInput (8 * 512, true), { 512 });

    float level = 0.0f;

    for (int i = 0; i < fromTone.getNumSamples(); ++i)
    {
        ASSERT_EQ (withNoise.getSample (0, i), fromTone.getSample (0, i)) << i;
        ASSERT_EQ (withNoise.getSample (1, i), withNoise.getSample (0, i)) << i;
        level = juce::jmax (level, std::abs (fromTone.getSample (0, i)));
    }

    // Rules out that the comparisons above passed on silence.
    EXPECT_GT (level, 0.1f);
}

TEST (Vocoder, AnyBlockSizeGivesTheSameStreamDelayedByTheReportedLatency)
{
    const auto input = noiseBlock (40 * 512, 11);
    auto reference = preparedVocoder (512, 5.0f);
    EXPECT_EQ (reference->getLatencySamples(), 0);
    const auto expected = render (*reference, input, { 512 });

    struct Case
    {
        int preparedSize;
        std::vector<int> lengths;
        int latency;
    };

    // 480 blocks leave up to 96 samples of a 128-sample hop unfinished; blocks at multiples of
    // the hop none. A block longer than prepared is processed in pieces.
    const Case cases[] {
        { 480, { 480 }, 96 },
        { 384, { 384 }, 0 },
        { 512, { 1536, 640, 512 }, 0 },
        { 500, { 500 }, 124 },
    };

    for (const auto& testCase : cases)
    {
        auto vocoder = preparedVocoder (testCase.preparedSize, 5.0f);
        // The streams are comparable only if both instances use the same transform size, hence no
        // case is prepared at a size that rounds to anything but 512.
        ASSERT_EQ (vocoder->getTransformSize(), 512);
        ASSERT_EQ (vocoder->getLatencySamples(), testCase.latency);

        const auto output = render (*vocoder, input, testCase.lengths);

        for (int i = 0; i + testCase.latency < input.getNumSamples(); ++i)
        {
            ASSERT_NEAR (output.getSample (0, i + testCase.latency), expected.getSample (0, i), 1.0e-5f)
                << "prepared " << testCase.preparedSize << " at " << i;
        }

        // The samples ahead of the delayed stream have to be exact zeros.
        for (int i = 0; i < testCase.latency; ++i)
            ASSERT_EQ (output.getSample (0, i), 0.0f);
    }
}

TEST (Vocoder, OddBlocksChannelCountsAndRatesStayFinite)
{
    auto vocoder = preparedVocoder (512, -24.0f);
    juce::MidiBuffer midi;

    // The same vocoder takes all of these in turn, so the 17 samples of the first block leave a
    // hop unfinished for the next. The empty block must do no harm, and 5000 samples are far more
    // than the 512 prepared.
    for (const auto& [channels, length] : std::vector<std::pair<int, int>> { { 1, 17 }, { 3, 511 }, { 2, 0 }, { 2, 1 }, { 2, 5000 } })
    {
        const auto input = noiseBlock (length, length, channels);
        auto block = input;
        vocoder->processBlock (block, midi);

        for (int channel = 0; channel < channels; ++channel)
            for (int i = 0; i < length; ++i)
            {
                ASSERT_TRUE (std::isfinite (block.getSample (channel, i)));

                // Channels after the second are passed through untouched.
                if (channel >= 2)
                    ASSERT_EQ (block.getSample (channel, i), input.getSample (channel, i));
            }
    }

    // Prepares with a rate of zero and tiny block sizes, then sends 64 samples, more than any of
    // them announced.
    for (const auto blockSize : { 0, 1, 3 })
    {
        vocoder->prepareToPlay (0.0, blockSize);
        auto block = noiseBlock (64, blockSize);
        vocoder->processBlock (block, midi);

        for (int i = 0; i < 64; ++i)
            ASSERT_TRUE (std::isfinite (block.getSample (0, i))) << blockSize;
    }
}

TEST (Vocoder, SteadyBlocksAllocateNothing)
{
    auto vocoder = preparedVocoder (512, 3.0f);
    // The noise is made before the counter exists, so only processBlock is counted. There is no
    // warm-up: the very first block must not allocate either.
    std::vector<juce::AudioBuffer<float>> blocks;

    for (int i = 0; i < 12; ++i)
        blocks.push_back (noiseBlock (512, i));

    juce::MidiBuffer midi;
    AllocationCounter counter;

    for (auto& block : blocks)
        vocoder->processBlock (block, midi);

    EXPECT_EQ (counter.getCount(), 0u);
}
