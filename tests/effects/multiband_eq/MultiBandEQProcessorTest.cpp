/*
 * Compares a four-band equaliser with a model computed from its own filter coefficients. The model
 * adds the complex responses of the bands, each scaled by its gain, and a sine run through
 * processBlock must come out at the same level. Another test pins those coefficients to the
 * expected designs, so the model cannot drift along with a wrong filter. The remaining tests
 * compare whole blocks, often byte for byte against a second equaliser, and cover level ramps, the
 * analyser's feed, non-finite input, odd block lengths and allocations.
 */
#include "effects/base/InternalEffectFactory.h"
#include "effects/multiband_eq/MultiBandEQProcessor.h"
#include "support/AllocationCounter.h"
#include "support/effects/TestSignals.h"

#include <gtest/gtest.h>

#include <array>
#include <complex>
#include <limits>

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    constexpr double twoPi = 6.283185307179586;

    using Gains = std::array<double, MultiBandEQBands::numBands>;

    /** An equaliser prepared at 48 kHz with the shared transport as play head. */
    class MultiBandEQTest  : public ::testing::Test
    {
    protected:
        void SetUp() override   { prepare (eq); }

        // Static so that tests can prepare further equalisers in exactly the way the fixture
        // prepares its own.
        static void prepare (MultiBandEQProcessor& processor)
        {
            processor.setPlayHead (&processor.shared->playHead);
            processor.prepareToPlay (sampleRate, blockSize);
        }

        MidiParam& parameter (MultiBandEQProcessor::ParameterIndex index)  { return eq.getEffectParameter (index); }

        void setLevels (std::initializer_list<float> decibels)
        {
            // Counts up from lowIndex, so it needs the four level parameters to follow one another
            // in band order. A shorter list leaves the remaining levels as they were.
            int index = MultiBandEQProcessor::lowIndex;

            for (const auto level : decibels)
                parameter ((MultiBandEQProcessor::ParameterIndex) index++).setUnitValue (level);
        }

        /** A biquad's complex response at frequency. */
        static std::complex<double> responseOf (const juce::dsp::IIR::Coefficients<float>::Ptr& c, double frequency)
        {
            // An empty slot filters nothing, so its response is 1. The lowest and highest bands
            // rely on this for the filter they lack.
            if (c == nullptr)
                return 1.0;

            // JUCE stores five values, b0, b1, b2, a1 and a2, already divided by a0, which is why
            // the denominator starts with a plain 1.
            const auto* k = c->getRawCoefficients();
            const auto z1 = std::polar (1.0, -twoPi * frequency / sampleRate);
            const auto z2 = z1 * z1;
            return ((double) k[0] + (double) k[1] * z1 + (double) k[2] * z2) / (1.0 + (double) k[3] * z1 + (double) k[4] * z2);
        }

        /** The magnitude the four bands sum to with these linear band gains. */
        double modelGain (double frequency, const Gains& gains) const
        {
            // The bands are added as complex numbers, because near a crossover their phases differ
            // and their magnitudes alone would sum to too much.
            std::complex<double> total;

            for (int band = 0; band < MultiBandEQBands::numBands; ++band)
                total += gains[(size_t) band] * responseOf (eq.bands.getLowPass (band), frequency)
                                              * responseOf (eq.bands.getHighPass (band), frequency);

            return std::abs (total);
        }

        /** Runs a sine through in blocks and returns the steady output level over input level. */
        static double measureGain (MultiBandEQProcessor& processor, double frequency, int channels = 2, int length = blockSize)
        {
            // At the default length, 60 blocks are 30720 samples or 0.64 s for filters and level
            // ramps to settle, and 30 blocks or 0.32 s are then measured.
            constexpr int settleBlocks = 60, measuredBlocks = 30;
            juce::MidiBuffer midi;
            double inSquares = 0.0, outSquares = 0.0;
            int t = 0;

            for (int block = 0; block < settleBlocks + measuredBlocks; ++block)
            {
                juce::AudioBuffer<float> buffer (channels, length);

                for (int i = 0; i < length; ++i, ++t)
                    for (int channel = 0; channel < channels; ++channel)
                        buffer.setSample (channel, i, (float) (0.5 * std::sin (twoPi * frequency * t / sampleRate)));

                const auto input = buffer;
                processor.processBlock (buffer, midi);

                if (block >= settleBlocks)
                    for (int i = 0; i < length; ++i)
                    {
                        // All input channels carry the same sine, so channel 0 stands for the
                        // input. The output is taken from the last channel, which is channel 1 in
                        // stereo and channel 0 in mono.
                        inSquares += juce::square ((double) input.getSample (0, i));
                        outSquares += juce::square ((double) buffer.getSample (channels - 1, i));
                    }
            }

            return std::sqrt (outSquares / inSquares);
        }

        static double toDecibels (double gain)    { return 20.0 * std::log10 (gain); }

        MultiBandEQProcessor eq;
    };

    // Includes the three crossover frequencies, 300, 1200 and 2200 Hz, where neighbouring bands
    // overlap most, and points between and beyond them.
    constexpr double probeFrequencies[] = { 40.0, 200.0, 300.0, 600.0, 1200.0, 1700.0, 2200.0, 4000.0, 12000.0 };
}

//==============================================================================
TEST_F (MultiBandEQTest, ANewEqualiserAndItsParameters)
{
    auto effect = createInternalEffect (5);
    ASSERT_NE (effect, nullptr);
    EXPECT_EQ (effect->getName(), "MultiBand EQ");
    EXPECT_EQ (effect->uniqueId, 5);
    ASSERT_EQ (effect->getParameters().size(), 7);

    EXPECT_EQ (parameter (MultiBandEQProcessor::mixIndex).getValueObject(), eq.mixParam.getValueObject());

    const char* levelNames[] = { "Low", "Mid", "Mid Hi", "Hi" };

    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE (levelNames[i]);
        auto& level = parameter ((MultiBandEQProcessor::ParameterIndex) (MultiBandEQProcessor::lowIndex + i));
        EXPECT_EQ (level.getName (100), levelNames[i]);
        EXPECT_EQ (level.getUnits(), "dB");
        EXPECT_EQ (level.getUnitValue(), 0.0f);
        EXPECT_FLOAT_EQ (level.getNormalisableRange().start, -80.0f);
        EXPECT_FLOAT_EQ (level.getNormalisableRange().end, 20.0f);
        // This skew puts 0 dB in the middle of the range: 80 of the 100 dB lie below it, and 0.8
        // to the power of 3.1063 is 0.5.
        EXPECT_NEAR (level.getNormalisableRange().skew, 3.1063f, 1.0e-4f);
        EXPECT_NEAR (level.getDefaultValue(), 0.8f, 1.0e-6f);
    }

    const struct { MultiBandEQProcessor::ParameterIndex index; const char* name; float value; } frequencies[] = {
        { MultiBandEQProcessor::freqLoIndex, "Freq Lo", 200.0f },
        { MultiBandEQProcessor::freqHiIndex, "Freq Hi", 8000.0f },
    };

    for (const auto& f : frequencies)
    {
        auto& frequency = parameter (f.index);
        EXPECT_EQ (frequency.getName (100), f.name);
        EXPECT_EQ (frequency.getUnits(), "Hz");
        EXPECT_FLOAT_EQ (frequency.getUnitValue(), f.value);
        EXPECT_FLOAT_EQ (frequency.getNormalisableRange().skew, 0.3f);
        EXPECT_FLOAT_EQ (frequency.getNormalisableRange().start, 20.0f);
        EXPECT_FLOAT_EQ (frequency.getNormalisableRange().end, 20000.0f);
    }
}

TEST_F (MultiBandEQTest, SlotsHoldTheFixedCrossovers)
{
    // Band 0 has no high-pass and band 3 no low-pass; the others are designed for 48 kHz.
    EXPECT_EQ (eq.bands.getHighPass (0), nullptr);
    EXPECT_EQ (eq.bands.getLowPass (3), nullptr);

    // Each crossover appears twice, as the low-pass of one band and the high-pass of the band
    // above it.
    const struct { int band; bool lowPass; double frequency; } slots[] = {
        { 0, true, 300.0 }, { 1, true, 1200.0 }, { 2, true, 2200.0 },
        { 1, false, 300.0 }, { 2, false, 1200.0 }, { 3, false, 2200.0 },
    };

    for (const auto& s : slots)
    {
        SCOPED_TRACE (testing::Message() << "band " << s.band << (s.lowPass ? " low-pass" : " high-pass"));
        // The reference comes from the same JUCE design functions at the fixture's rate, so the
        // coefficients can be compared exactly and not within a tolerance.
        const auto expected = s.lowPass ? juce::dsp::IIR::Coefficients<float>::makeLowPass (sampleRate, s.frequency, 1.11883)
                                        : juce::dsp::IIR::Coefficients<float>::makeHighPass (sampleRate, s.frequency, 1.11883);
        const auto actual = s.lowPass ? eq.bands.getLowPass (s.band) : eq.bands.getHighPass (s.band);
        ASSERT_NE (actual, nullptr);

        for (size_t i = 0; i < 5; ++i)
            EXPECT_EQ (actual->coefficients[(int) i], expected->coefficients[(int) i]) << i;
    }
}

// At 0 dB the output is the sum of the four filtered bands, which is not flat: a copy of the
// input would fail the model, and so would bands summed in magnitude rather than in phase.
TEST_F (MultiBandEQTest, UnitLevelsGiveTheSumOfTheFourBands)
{
    auto largestDeviation = 0.0;

    for (const auto frequency : probeFrequencies)
    {
        SCOPED_TRACE (frequency);
        const auto expected = toDecibels (modelGain (frequency, { 1.0, 1.0, 1.0, 1.0 }));
        EXPECT_NEAR (toDecibels (measureGain (eq, frequency)), expected, 0.1);
        largestDeviation = std::max (largestDeviation, std::abs (expected));
    }

    // Guards the test itself: if the model were flat, an equaliser that only copied its input
    // would pass every comparison above.
    EXPECT_GT (largestDeviation, 0.5);
}

TEST_F (MultiBandEQTest, BandLevelsScaleTheirBandsAndStopAtUnity)
{
    // The gains are the linear form of the levels: -80 dB is 1.0e-4, -20 dB is 0.1 and -6 dB is
    // 0.501187. The row with 20 dB expects 1.0 and not 10, since a level above 0 dB must not
    // amplify its band.
    const struct { std::initializer_list<float> decibels; Gains gains; double frequency; } cases[] = {
        { { -80.0f, 0.0f, 0.0f, 0.0f },   { 1.0e-4, 1.0, 1.0, 1.0 }, 40.0 },
        { { -80.0f, 0.0f, 0.0f, 0.0f },   { 1.0e-4, 1.0, 1.0, 1.0 }, 600.0 },
        { { 20.0f, 20.0f, 20.0f, 20.0f }, { 1.0, 1.0, 1.0, 1.0 },    1700.0 },
        { { 0.0f, -6.0f, 0.0f, -80.0f },  { 1.0, 0.501187, 1.0, 1.0e-4 }, 600.0 },
        { { 0.0f, 0.0f, 0.0f, -80.0f },   { 1.0, 1.0, 1.0, 1.0e-4 }, 12000.0 },
        { { 0.0f, 0.0f, -20.0f, 0.0f },   { 1.0, 1.0, 0.1, 1.0 },    1700.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.frequency << " Hz, low " << *c.decibels.begin() << " dB");
        // The same equaliser serves all cases, so each one starts with a ramp from the previous
        // levels; it is over long before measureGain starts to measure.
        setLevels (c.decibels);
        EXPECT_NEAR (toDecibels (measureGain (eq, c.frequency)), toDecibels (modelGain (c.frequency, c.gains)), 0.1);
    }
}

// DC passes the low band alone with unit gain, so a constant input shows the low band's level:
// a change ramps linearly over 480 samples (10 ms) across 128-sample blocks.
TEST_F (MultiBandEQTest, ALevelChangeRampsLinearlyOverTenMilliseconds)
{
    // A ramp of 480 samples is 3.75 of these blocks, so it has to carry on across block edges and
    // end inside the fourth block.
    constexpr int smallBlock = 128;
    juce::MidiBuffer midi;
    std::vector<float> output;

    auto runConstantBlocks = [&] (int numBlocks)
    {
        for (int b = 0; b < numBlocks; ++b)
        {
            juce::AudioBuffer<float> block (2, smallBlock);
            block.clear();

            for (int channel = 0; channel < 2; ++channel)
                juce::FloatVectorOperations::fill (block.getWritePointer (channel), 1.0f, smallBlock);

            eq.processBlock (block, midi);
            output.insert (output.end(), block.getReadPointer (0), block.getReadPointer (0) + smallBlock);
        }
    };

    // About 1.07 s of constant input brings the filters to rest at DC, so that the later change in
    // output comes from the level alone.
    runConstantBlocks (400);
    ASSERT_NEAR (output.back(), 1.0f, 1.0e-4f);
    output.clear();

    // This level is a linear gain of 0.5. Six blocks give 768 samples, 480 for the ramp and 288 to
    // show that it then holds.
    parameter (MultiBandEQProcessor::lowIndex).setUnitValue (-6.0206f);
    runConstantBlocks (6);

    // Halfway, at sample 240, the expected value is 1 - 0.5 * 240 / 480 = 0.75.
    for (int i = 0; i <= 480; i += 8)
        EXPECT_NEAR (output[(size_t) i], 1.0f - 0.5f * (float) i / 480.0f, 2.0e-4f) << i;

    for (size_t i = 480; i < output.size(); ++i)
        ASSERT_NEAR (output[i], 0.5f, 2.0e-4f) << i;
}

TEST_F (MultiBandEQTest, FreqLoAndFreqHiChangeNothing)
{
    MultiBandEQProcessor moved;
    prepare (moved);
    // The two frequencies are moved far from their defaults and even past each other, so any
    // influence on the filters would show in the noise.
    moved.getEffectParameter (MultiBandEQProcessor::freqLoIndex).setUnitValue (5000.0f);
    moved.getEffectParameter (MultiBandEQProcessor::freqHiIndex).setUnitValue (25.0f);

    juce::MidiBuffer midi;

    for (int b = 0; b < 20; ++b)
    {
        auto a = noiseBlock (blockSize, b);
        auto c = a;
        eq.processBlock (a, midi);
        moved.processBlock (c, midi);

        for (int channel = 0; channel < 2; ++channel)
            ASSERT_EQ (std::memcmp (a.getReadPointer (channel), c.getReadPointer (channel), sizeof (float) * blockSize), 0);
    }
}

TEST_F (MultiBandEQTest, TheAnalyserSeesTheOutput)
{
    juce::MidiBuffer midi;
    auto block = noiseBlock (blockSize, 3);
    // The FIFO is given room for more than one block before the processing that fills it.
    eq.analyser.captureFifo.setSize (4096);
    eq.processBlock (block, midi);

    std::vector<float> captured (blockSize);
    ASSERT_EQ (eq.analyser.captureFifo.read (captured.data(), blockSize), blockSize);
    // The block was processed in place, so it now holds the output; a capture taken from the input
    // would differ.
    EXPECT_EQ (std::memcmp (captured.data(), block.getReadPointer (0), sizeof (float) * blockSize), 0);
    EXPECT_EQ (eq.analyser.fftSize.load(), 8192);
}

//==============================================================================
TEST_F (MultiBandEQTest, MonoLongAndEmptyBlocksWork)
{
    // A mono block gets what channel 0 of a stereo block gets.
    MultiBandEQProcessor mono;
    prepare (mono);
    EXPECT_NEAR (measureGain (mono, 1700.0, 1), measureGain (eq, 1700.0, 2), 1.0e-6);

    // Blocks four times the prepared length, then an empty one.
    MultiBandEQProcessor longBlocks;
    prepare (longBlocks);
    EXPECT_NEAR (toDecibels (measureGain (longBlocks, 600.0, 2, 4 * blockSize)),
                 toDecibels (modelGain (600.0, { 1.0, 1.0, 1.0, 1.0 })), 0.1);

    juce::AudioBuffer<float> empty (2, 0);
    juce::MidiBuffer midi;
    longBlocks.processBlock (empty, midi);
}

TEST_F (MultiBandEQTest, ANonFiniteBlockIsSilencedAndLeavesNoTrace)
{
    MultiBandEQProcessor fresh;
    prepare (fresh);
    juce::MidiBuffer midi;

    // The noise leaves the filters of eq with a history, while silence leaves those of the other
    // equaliser at zero. Any history that outlives the bad block will then show as a difference.
    auto warm = noiseBlock (blockSize, 1);
    auto freshSilence = juce::AudioBuffer<float> (2, blockSize);
    freshSilence.clear();
    eq.processBlock (warm, midi);
    fresh.processBlock (freshSilence, midi);

    for (const auto bad : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() })
    {
        SCOPED_TRACE (bad);
        auto poisoned = noiseBlock (blockSize, 2);
        // One bad sample in channel 1 is enough: both channels must come out silent.
        poisoned.setSample (1, 100, bad);
        eq.processBlock (poisoned, midi);

        for (int channel = 0; channel < 2; ++channel)
            EXPECT_EQ (poisoned.getMagnitude (channel, 0, blockSize), 0.0f);

        // The filters start again from rest: the next block is what a fresh equaliser gives.
        auto next = noiseBlock (blockSize, 4);
        auto reference = next;
        eq.processBlock (next, midi);
        // By the second round this equaliser has filtered the previous reference block, so it is
        // brought back to rest before it serves as reference again.
        fresh.reset();
        fresh.bands.reset();
        fresh.processBlock (reference, midi);

        for (int channel = 0; channel < 2; ++channel)
            ASSERT_EQ (std::memcmp (next.getReadPointer (channel), reference.getReadPointer (channel), sizeof (float) * blockSize), 0);
    }
}

TEST (MultiBandEQUnprepared, ParameterChangesAndBlocksBeforeAnyPreparation)
{
    MultiBandEQProcessor eq;
    eq.getEffectParameter (MultiBandEQProcessor::lowIndex).setUnitValue (-30.0f);

    // No filters yet: every band passes the input at its level, and nothing crashes.
    juce::AudioBuffer<float> block (2, 64);
    block.clear();
    block.setSample (0, 3, 1.0f);
    // Calls the bands directly, with no prepareToPlay before it, so that the path without filters
    // is the one that runs.
    eq.bands.process (block);
    EXPECT_TRUE (std::isfinite (block.getSample (0, 3)));
}

TEST_F (MultiBandEQTest, BlocksUpToThePreparedLengthAllocateNothing)
{
    std::vector<juce::AudioBuffer<float>> blocks;

    // The lengths go up to the prepared 512 and include an empty block, in no steady order.
    for (const auto length : { 512, 1, 17, 300, 511, 0, 512, 64 })
        blocks.push_back (noiseBlock (length, length));

    auto poisoned = noiseBlock (blockSize, 9);
    poisoned.setSample (0, 7, std::numeric_limits<float>::quiet_NaN());
    blocks.push_back (poisoned);
    blocks.push_back (noiseBlock (blockSize, 10));

    juce::MidiBuffer midi;
    // Changed before counting starts, so that the level ramp itself runs inside the counted
    // blocks.
    parameter (MultiBandEQProcessor::midIndex).setUnitValue (-12.0f);

    // Created after the blocks, whose buffers allocate; from here on even the block with the NaN
    // must be handled without allocating.
    AllocationCounter counter;

    for (auto& block : blocks)
        eq.processBlock (block, midi);

    EXPECT_EQ (counter.getCount(), 0u);
}
