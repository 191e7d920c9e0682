/*
 * Drives a BitCrusherProcessor through the modulation rig and checks its parameters, its crushing
 * arithmetic, its scope queues, its saved state and its handling of bad input. The signal tests
 * start from makeCrusher(), which neutralises the crusher, then turn one or two controls with
 * set() so that the output can be predicted by hand. Blocks are processed in place, so whatever is
 * compared later must be copied or kept apart first. Inputs are mostly multiples of small powers
 * of two, which 24-bit quantising leaves exact, so a difference comes from the control under test.
 */
#include "effects/base/InternalEffectFactory.h"
#include "effects/bit_crusher/BitCrusherProcessor.h"
#include "effects/bit_crusher/GaussianNoise.h"
#include "support/CountedChanges.h"
#include "support/MessagePump.h"
#include "support/effects/BadBlockRun.h"
#include "support/effects/TempoSweepAllocations.h"
#include "support/effects/TestSignals.h"
#include "support/oscillators/ModulationTestRig.h"

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

namespace
{
    using Index = BitCrusherProcessor::ParameterIndex;

    class BitCrusherTest  : public ModulationTestRig
    {
    protected:
        /** No noise, 24 bits, no rate reduction, the image as it is: a crusher that passes
            multiples of 1/64 unchanged until a test turns a control.
        */
        std::unique_ptr<BitCrusherProcessor> makeCrusher()
        {
            auto crusher = std::make_unique<BitCrusherProcessor>();
            crusher->setPlayHead (&hostPlayHead);
            crusher->prepareToPlay (sampleRate, blockSize);
            // A new crusher starts with noise at -60, 2 bits and a spread of 150, so these three
            // have to be moved. "Rate Redux" already starts at 1, and the noise mode stays at its
            // initial 1 unless a test sets it.
            set (*crusher, Index::noiseIndex, -100.0f);
            set (*crusher, Index::bitsIndex, 24.0f);
            set (*crusher, Index::spreadIndex, 100.0f);
            return crusher;
        }

        /** Stores the value as a loaded state does: exactly, without the control's mapping. */
        static void set (BitCrusherProcessor& crusher, Index index, float value)
        {
            crusher.getEffectParameter (index).getValueObject()->setValue (value);
        }

        /** A stereo block whose samples are given per channel. */
        static juce::AudioBuffer<float> blockOf (const std::vector<float>& left, const std::vector<float>& right)
        {
            // The length is taken from the left vector alone, so the right one must hold at least
            // as many samples.
            juce::AudioBuffer<float> block (2, (int) left.size());

            for (int i = 0; i < (int) left.size(); ++i)
            {
                block.setSample (0, i, left[(size_t) i]);
                block.setSample (1, i, right[(size_t) i]);
            }

            return block;
        }

        static void process (BitCrusherProcessor& crusher, juce::AudioBuffer<float>& block)
        {
            juce::MidiBuffer midi;
            crusher.processBlock (block, midi);
        }
    };
}

//==============================================================================
TEST_F (BitCrusherTest, ANewBitCrusherHasItsParametersAndComesFromTheFactory)
{
    BitCrusherProcessor fresh;
    EXPECT_EQ (fresh.getName(), "BitCrusher");
    EXPECT_EQ (fresh.uniqueId, 17);

    // The order is the contract: entry i must be the parameter at ParameterIndex i. The filter's
    // nine linked controls sit between "Noise Mode" and "Spread", which makes fifteen.
    const char* names[] = { "Enabled", "Mix", "Noise", "Bits", "Rate Redux", "Noise Mode",
                            "Filter Enabled", "Filter Mix", "Filter Freq", "Filter Res", "Filter LFO Freq",
                            "Filter LFO %", "Filter Warp", "Filter Phase", "Spread" };
    ASSERT_EQ (fresh.ObjectWithParamArray::getNumParameters(), 15);

    for (int i = 0; i < 15; ++i)
        EXPECT_EQ (fresh.getEffectParameter ((Index) i).getName (100), names[i]);

    EXPECT_FLOAT_EQ (fresh.getEffectParameter (Index::noiseIndex).getUnitValue(), -60.0f);
    EXPECT_FLOAT_EQ (fresh.getEffectParameter (Index::bitsIndex).getUnitValue(), 2.0f);
    EXPECT_FLOAT_EQ (fresh.getEffectParameter (Index::rateReduxIndex).getUnitValue(), 1.0f);
    EXPECT_FLOAT_EQ (fresh.getEffectParameter (Index::noiseModeIndex).getUnitValue(), 1.0f);
    EXPECT_FLOAT_EQ (fresh.getEffectParameter (Index::spreadIndex).getUnitValue(), 150.0f);
    // JUCE raises the proportion of the range to the power of the skew, so each skew fixes the
    // value at the middle of the control. For bits, 0.5 to the power 1 / 0.5335 is about 0.273,
    // and 2 + 0.273 * 22 gives 8 bits. For the rate, 0.0452 of the way from 1 to 200 gives 10. The
    // noise control has its middle 70 % of the way up its range.
    EXPECT_NEAR (fresh.getEffectParameter (Index::noiseIndex).getNormalisableRange().skew, 1.9434f, 1.0e-3f);
    EXPECT_NEAR (fresh.getEffectParameter (Index::bitsIndex).getNormalisableRange().skew, 0.5335f, 1.0e-3f);
    EXPECT_NEAR (fresh.getEffectParameter (Index::rateReduxIndex).getNormalisableRange().skew, 0.2239f, 1.0e-3f);

    // The linked filter controls share the inner filter's values.
    fresh.getEffectParameter ((Index) (Index::firstFilterIndex + AutoFilterProcessor::resIndex)).setUnitValue (1.7f);
    EXPECT_FLOAT_EQ (fresh.filter.getEffectParameter (AutoFilterProcessor::resIndex).getUnitValue(), 1.7f);

    ASSERT_EQ (fresh.getParameterGroups().size(), 1);
    EXPECT_EQ (fresh.getParameterGroups()[0].name, "Filter");
    // The group runs from "Filter Mix" to "Filter Phase"; "Filter Enabled" at index 6 stays
    // outside it.
    EXPECT_EQ (fresh.getParameterGroups()[0].firstIndex, 7);
    EXPECT_EQ (fresh.getParameterGroups()[0].lastIndex, 13);

    // The factory must map the same id that uniqueId reports to this class; the cast gives null
    // for any other type.
    auto made = createInternalEffect (17);
    ASSERT_NE (dynamic_cast<BitCrusherProcessor*> (made.get()), nullptr);
}

TEST_F (BitCrusherTest, TwoBitsCutEachSampleTowardsZeroToQuarters)
{
    auto crusher = makeCrusher();
    // Two bits give steps of a quarter. Cutting towards zero turns -0.3 into -0.25, where rounding
    // down would give -0.5, and turns -0.2499 into 0. In the same way 0.99 is 3.96 steps, of which
    // 3 remain: 0.75.
    set (*crusher, Index::bitsIndex, 2.0f);

    const std::vector<float> in { 0.3f, -0.3f, 0.2f, -0.2499f, 0.0f, 0.99f, -0.75f, 0.5f };
    const std::vector<float> expected { 0.25f, -0.25f, 0.0f, 0.0f, 0.0f, 0.75f, -0.75f, 0.5f };
    auto block = blockOf (in, in);
    process (*crusher, block);

    for (size_t i = 0; i < in.size(); ++i)
        for (int c = 0; c < 2; ++c)
            EXPECT_FLOAT_EQ (block.getSample (c, (int) i), expected[i]) << in[i];
}

// "Rate Redux" 4 holds x0, x4 and x8; each block starts its groups again.
TEST_F (BitCrusherTest, RateReductionHoldsEveryNthSampleWithinEachBlock)
{
    auto crusher = makeCrusher();
    set (*crusher, Index::rateReduxIndex, 4.0f);

    // The first pass runs with exactly 4 and the second with the value just below it. Cutting that
    // value to a whole number would give 3 and hold samples 0, 3, 6 and 9 instead.
    for (int b = 0; b < 2; ++b)
    {
        std::vector<float> in;

        // The second block holds 11/64 to 20/64, so a value held over from the first block would
        // show up as a mismatch.
        for (int i = 0; i < 10; ++i)
            in.push_back ((float) (b * 10 + i + 1) / 64.0f);

        auto block = blockOf (in, in);
        process (*crusher, block);

        // Stored a hair below 4, as a skewed control's round trip can leave it, it is still 4.
        set (*crusher, Index::rateReduxIndex, 3.9999998f);

        // For each output sample, the index of the input it repeats. Ten is not a multiple of
        // four, so the last group has just two samples, and the next block still begins with its
        // own sample 0.
        const int held[] = { 0, 0, 0, 0, 4, 4, 4, 4, 8, 8 };

        for (int i = 0; i < 10; ++i)
            EXPECT_FLOAT_EQ (block.getSample (0, i), in[(size_t) held[i]]) << b << " " << i;
    }
}

// Noise at −100 dB is none in either mode; following a silent signal it vanishes; otherwise it
// is there, the same on both sides.
TEST_F (BitCrusherTest, NoiseIsAddedOnlyWhenItHasALevelAndSomethingToFollow)
{
    struct Case { float noiseDb; float mode; bool heard; };
    // The third case has the loudest noise of all but follows a silent input, so it must add
    // nothing; the fourth does not follow and is heard over the same silence.
    const Case cases[] { { -100.0f, 0.0f, false }, { -100.0f, 1.0f, false }, { 0.0f, 1.0f, false }, { -20.0f, 0.0f, true } };

    for (const auto& test : cases)
    {
        SCOPED_TRACE (juce::String (test.noiseDb) + " mode " + juce::String (test.mode));
        auto crusher = makeCrusher();
        set (*crusher, Index::noiseIndex, test.noiseDb);
        set (*crusher, Index::noiseModeIndex, test.mode);

        double sum = 0.0;

        for (int b = 0; b < 8; ++b)
        {
            auto block = constantBlock (0.0f);
            process (*crusher, block);
            sum += block.getRMSLevel (0, 0, blockSize);

            // Exact equality holds because both channels get the same noise value. Independent
            // noise per channel would fail here even at the same level.
            for (int i = 0; i < blockSize; ++i)
                ASSERT_EQ (block.getSample (0, i), block.getSample (1, i));
        }

        // The silent cases demand exactly zero: at -100 dB the noise has to be off, not merely
        // very quiet.
        if (test.heard)
            EXPECT_GT (sum, 1.0e-3);
        else
            EXPECT_EQ (sum, 0.0);
    }
}

TEST_F (BitCrusherTest, SpreadScalesTheSideAndKeepsTheMid)
{
    struct Case { float spread; float left; float right; float expectedLeft; float expectedRight; };
    // With 0.5 and 0.25 the mid is 0.375 and the side 0.125. A spread of 200 doubles the side to
    // 0.25, giving 0.625 and 0.125, while 0 removes it and leaves 0.375 on both sides.
    const Case cases[] {
        { 150.0f, 0.25f, 0.25f, 0.25f, 0.25f },      // L = R has no side to widen
        { 100.0f, 0.5f, 0.25f, 0.5f, 0.25f },
        { 0.0f, 0.5f, 0.25f, 0.375f, 0.375f },        // mono
        { 200.0f, 0.5f, 0.25f, 0.625f, 0.125f },      // side doubled
    };

    for (const auto& test : cases)
    {
        SCOPED_TRACE (test.spread);
        auto crusher = makeCrusher();
        set (*crusher, Index::spreadIndex, test.spread);

        auto block = blockOf (std::vector<float> (16, test.left), std::vector<float> (16, test.right));
        process (*crusher, block);
        EXPECT_FLOAT_EQ (block.getSample (0, 9), test.expectedLeft);
        EXPECT_FLOAT_EQ (block.getSample (1, 9), test.expectedRight);
    }
}

// Blocks of 25 samples hand samples 0 and 10, then 5 and 15 of the next block to the scope.
TEST_F (BitCrusherTest, TheScopeTakesEveryTenthSampleFromTheCarriedPhase)
{
    auto crusher = makeCrusher();

    for (int b = 0; b < 2; ++b)
    {
        std::vector<float> in;

        // Each sample carries its position in the whole run, divided by 64, so a value read from
        // the queue tells which sample was taken: 30/64 is sample 5 of the second block.
        for (int i = 0; i < 25; ++i)
            in.push_back ((float) (25 * b + i) / 64.0f);

        auto block = blockOf (in, in);
        process (*crusher, block);
    }

    for (auto& fifo : crusher->scopeFifos)
    {
        std::vector<float> pushed (8, -1.0f);
        // More is requested than is queued, so the returned count shows how many samples were
        // pushed. The assertion comes first because the entries beyond that count are not results.
        ASSERT_EQ (fifo.read (pushed.data(), 8), 4);
        EXPECT_EQ (pushed[0], 0.0f / 64.0f);
        EXPECT_EQ (pushed[1], 10.0f / 64.0f);
        EXPECT_EQ (pushed[2], 30.0f / 64.0f);
        EXPECT_EQ (pushed[3], 40.0f / 64.0f);
    }
}

TEST_F (BitCrusherTest, GaussianNoiseIsRepeatableAndNormal)
{
    // The odd length makes the last sample half of a pair, and the five-sample run ends the same
    // way.
    std::vector<float> a (100001), b (100001), shorter (5);
    GaussianNoise::fill (a.data(), (int) a.size(), 321);
    GaussianNoise::fill (b.data(), (int) b.size(), 321);
    GaussianNoise::fill (shorter.data(), (int) shorter.size(), 321);
    EXPECT_EQ (a, b);

    // An odd length drops the last sine term: the pairs before it are the same.
    for (size_t i = 0; i < shorter.size(); ++i)
        EXPECT_EQ (shorter[i], a[i]);

    double sum = 0.0, squares = 0.0;

    for (const auto x : a)
    {
        sum += x;
        squares += (double) x * x;
    }

    // For 100001 independent normal values the mean has a standard error of about 0.003 and the
    // deviation one of about 0.002, so 0.01 leaves room for both. The fixed seed makes the result
    // the same on each run.
    const auto mean = sum / (double) a.size();
    EXPECT_NEAR (mean, 0.0, 0.01);
    EXPECT_NEAR (std::sqrt (squares / (double) a.size() - mean * mean), 1.0, 0.01);

    const auto seed = GaussianNoise::seedFromClock();
    EXPECT_GE (seed, 0);
    EXPECT_LE (seed, 999);
}

//==============================================================================
TEST_F (BitCrusherTest, TheFilterTravelsInItsChildAndLoadingResetsTheCrushRanges)
{
    auto crusher = makeCrusher();
    crusher->filter.getEffectParameter (AutoFilterProcessor::resIndex).setUnitValue (1.25f);

    juce::ValueTree tree ("BitCrusher");
    crusher->saveExtraState (tree);
    // The state nests twice: a "filter" child wraps the filter's own "AutoFilter" tree.
    EXPECT_EQ (tree.getChildWithName ("filter").getChild (0).getType().toString(), "AutoFilter");

    auto restored = makeCrusher();
    auto& bits = restored->getEffectParameter (Index::bitsIndex);
    auto& rate = restored->getEffectParameter (Index::rateReduxIndex);
    // Both ranges are moved away from their defaults, and the rate is stored at 500, above even
    // the default maximum, to show what loading does to each.
    bits.setFullRange (4.0f, 8.0f);
    rate.setFullRange (10.0f, 20.0f);
    rate.getValueObject()->setValue (500.0f);

    CountedChanges changes (*restored);
    restored->restoreExtraState (tree);
    EXPECT_FLOAT_EQ (restored->filter.getEffectParameter (AutoFilterProcessor::resIndex).getUnitValue(), 1.25f);

    for (const auto& [parameter, lowest, highest] : { std::tuple { &bits, 2.0f, 24.0f }, std::tuple { &rate, 1.0f, 200.0f } })
    {
        EXPECT_EQ (parameter->getNormalisableRange().start, lowest);
        EXPECT_EQ (parameter->getNormalisableRange().end, highest);
        EXPECT_EQ (parameter->getValueObject()->getCurrentRange().end, highest);
    }

    // The stored 500 is now read as 200, the top of the range that loading brought back.
    EXPECT_FLOAT_EQ (rate.getUnitValue(), 200.0f);
    // The notification may arrive through the message queue, so messages are pumped until it has
    // been counted.
    EXPECT_TRUE (pumpMessagesUntil ([&] { return changes.count > 0; }));

    // A state without the child leaves the filter as it is.
    restored->restoreExtraState (juce::ValueTree ("BitCrusher"));
    EXPECT_FLOAT_EQ (restored->filter.getEffectParameter (AutoFilterProcessor::resIndex).getUnitValue(), 1.25f);
}

TEST_F (BitCrusherTest, BadBlocksStaySilentOrFiniteAndSteadyBlocksDoNotAllocate)
{
    auto crusher = makeCrusher();
    set (*crusher, Index::noiseIndex, -10.0f);
    set (*crusher, Index::noiseModeIndex, 1.0f);
    EXPECT_TRUE (finiteThroughBadBlocks (*crusher, blockSize));

    // A non-finite block comes out silent, and the next one is clean again.
    auto poisoned = noiseBlock (blockSize, 3);
    // Only one sample of the right channel is infinite, yet the magnitude below covers both
    // channels: the whole block must be silenced.
    poisoned.setSample (1, 5, std::numeric_limits<float>::infinity());
    process (*crusher, poisoned);
    EXPECT_EQ (poisoned.getMagnitude (0, blockSize), 0.0f);

    // The bad block must leave nothing behind that could spoil or mute this one.
    auto clean = noiseBlock (blockSize, 4);
    process (*crusher, clean);
    EXPECT_TRUE (allFinite (clean));
    EXPECT_GT (clean.getMagnitude (0, blockSize), 0.0f);

    auto steady = makeCrusher();
    set (*steady, Index::noiseIndex, -10.0f);
    EXPECT_EQ (allocationsWhileTempoMoves (*this, *steady, 20), 0u);

    // Without a device rate the block passes unchanged.
    shared->deviceSetup.sampleRate = 0.0;
    auto block = noiseBlock (blockSize, 6);
    // Copied first, because processing overwrites the block. Noise is still set to -10 dB on this
    // crusher, so an unchanged sample shows that the crushing was skipped.
    const auto input = block;
    process (*crusher, block);
    EXPECT_EQ (block.getSample (1, 200), input.getSample (1, 200));
}

// The panel's reader empties the scope queues while blocks run.
TEST_F (BitCrusherTest, TheScopeIsReadWhileBlocksRun)
{
    auto crusher = makeCrusher();
    set (*crusher, Index::noiseIndex, -20.0f);
    std::atomic<bool> done { false };
    std::atomic<int> read { 0 };

    // The thread captures the locals by reference and must be joined before they go. Nothing
    // between here and join() may return early, as an ASSERT does: destroying a joinable
    // std::thread ends the program.
    std::thread panel ([&]
    {
        std::vector<float> samples (256);

        while (! done.load())
            for (auto& fifo : crusher->scopeFifos)
                read += fifo.read (samples.data(), (int) samples.size());
    });

    for (int b = 0; b < 200; ++b)
    {
        auto block = noiseBlock (blockSize, b);
        process (*crusher, block);
    }

    done = true;
    panel.join();

    // Whatever the reader left is still queued.
    std::vector<float> rest (1024);
    // The panel thread has been joined, so this thread is now the only reader. The total depends
    // on scheduling and is only required to be above zero.
    for (auto& fifo : crusher->scopeFifos)
        read += fifo.read (rest.data(), (int) rest.size());

    EXPECT_GT (read.load(), 0);
}
