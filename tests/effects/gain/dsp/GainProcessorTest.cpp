/*
 * Runs blocks of ones through the gain processor, so that each output sample is the gain applied
 * to it. The fixture prepares a fresh processor for each test, and its first block ramps up from
 * silence. Tests that need a settled gain therefore run blocks first.
 */
#include "effects/base/InternalEffectFactory.h"
#include "effects/gain/GainProcessor.h"

#include <gtest/gtest.h>

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;

    class GainProcessorTest  : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            gain.setPlayHead (&gain.shared->playHead);
            gain.prepareToPlay (sampleRate, blockSize);
        }

        // The cast makes the call use the base class's getParameter, which hands back a MidiParam;
        // index 0 is the gain in decibels.
        MidiParam& parameter()      { return *static_cast<ObjectWithParamArray&> (gain).getParameter (0); }

        /** Runs a block of ones and returns it. */
        juce::AudioBuffer<float> runOnes()
        {
            juce::AudioBuffer<float> block (2, blockSize);
            juce::MidiBuffer midi;

            for (int channel = 0; channel < 2; ++channel)
                juce::FloatVectorOperations::fill (block.getWritePointer (channel), 1.0f, blockSize);

            gain.processBlock (block, midi);
            return block;
        }

        // The ramp would reach `to` one sample after the block: from 0 to 1, the last sample
        // expects 511 / 512, about 0.998. A failed ASSERT leaves only this helper, not the calling
        // test.
        static void expectRamp (const juce::AudioBuffer<float>& block, float from, float to)
        {
            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < blockSize; ++i)
                    ASSERT_NEAR (block.getSample (channel, i), from + (to - from) * (float) i / (float) blockSize, 1.0e-4f)
                        << "channel " << channel << " sample " << i;
        }

        GainProcessor gain;
    };

    TEST_F (GainProcessorTest, TheFirstBlockFadesInAndTheNextPasses)
    {
        expectRamp (runOnes(), 0.0f, 1.0f);
        expectRamp (runOnes(), 1.0f, 1.0f);
    }

    TEST_F (GainProcessorTest, DecibelsBecomeLinearGains)
    {
        struct Case { float decibels; double linear; };

        // -6 dB is 10 ^ (-6 / 20) = 0.50119. The bottom value, -100 dB, must give a true 0 and not
        // 0.00001, which the tolerance of 1.0e-9 would reject.
        for (const auto& c : { Case { -100.0f, 0.0 }, Case { -99.9f, 1.0116e-5 }, Case { 24.0f, 15.849 }, Case { -6.0f, 0.50119 } })
        {
            parameter().setUnitValue (c.decibels);
            // The first block ramps to the new gain and the second runs at it throughout.
            runOnes();
            runOnes();
            EXPECT_NEAR (gain.getPreviousGain(), c.linear, c.linear * 1.0e-3 + 1.0e-9) << c.decibels;
        }

        parameter().setUnitValue (-100.0f);
        runOnes();
        const auto silent = runOnes();
        EXPECT_EQ (silent.getMagnitude (0, blockSize), 0.0f);
    }

    TEST_F (GainProcessorTest, AChangeRampsOverTheNextBlock)
    {
        runOnes();
        runOnes();
        parameter().setUnitValue (-6.0f);
        expectRamp (runOnes(), 1.0f, 0.50119f);
    }

    TEST_F (GainProcessorTest, TheDefaultIsZeroDecibelsOnALinearScale)
    {
        // 0.8064516 is 100 / 124, the straight-line place of 0 dB between -100 and 24 dB, whereas
        // the range's own skewed mapping puts 0 dB at 0.5.
        EXPECT_NEAR (parameter().getDefaultValue(), 0.8064516f, 1.0e-6f);
        EXPECT_NEAR (parameter().getNormalisableRange().convertFrom0to1 (0.5f), 0.0f, 1.0e-3f);
        EXPECT_EQ (parameter().getLabel(), "dB");
    }
}
