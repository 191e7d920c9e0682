/*
 * Runs an automator block by block against a simulated transport and compares the parameter's
 * value after each block with the wave expected from base, range, rate and skew. The wave tests
 * work at 120 bpm in 4/4, where the default rate of one measure gives a two-second cycle. Others
 * check the rate formula alone, how settings and tempo reach the generator, and what the host sees
 * while automation plays.
 */
#include "AutomatorTestSupport.h"

#include <algorithm>
#include <cmath>

namespace
{
    using AutomatorTest = AutomatorFixture;

    /** Times (s) at which the values rise through level, interpolated between blocks. */
    std::vector<double> risingCrossings (const std::vector<float>& values, float level, int blocksPerSecond)
    {
        std::vector<double> times;

        for (size_t i = 1; i < values.size(); ++i)
        {
            const auto before = values[i - 1], after = values[i];

            // The strict test on one side only counts a value lying exactly on the level once, and
            // it makes after greater than before, so the division is never by zero. With 0.4 at
            // index 9 and 0.6 at index 10, level 0.5 is crossed at 9.5 blocks.
            if (before < level && after >= level)
                times.push_back (((double) i - 1.0 + (level - before) / (after - before)) / blocksPerSecond);
        }

        return times;
    }

    //==============================================================================
    TEST_F (AutomatorTest, OneMeasureAt120BpmIn44RepeatsEveryTwoSeconds)
    {
        automator().setBaseValue (0.5f);
        automator().setEnabled (true);

        // Six seconds hold three cycles, enough for two rising crossings even if the start on the
        // level itself is not counted as one.
        const auto values = run (6 * blocksPerSecond);
        const auto crossings = risingCrossings (values, 0.5f, blocksPerSecond);

        ASSERT_GE (crossings.size(), 2u);

        for (size_t i = 1; i < crossings.size(); ++i)
            EXPECT_NEAR (crossings[i] - crossings[i - 1], 2.0, 0.001);

        // A whole period later the same value, half a period later its mirror about the base.
        constexpr int period = 2 * blocksPerSecond;

        // Adding to k instead of subtracting from size() avoids unsigned wrap-around if there were
        // fewer values than one period.
        for (size_t k = 0; k + period < values.size(); ++k)
        {
            EXPECT_NEAR (values[k + period], values[k], 1.0e-3f);
            EXPECT_NEAR (values[k + period / 2] - 0.5f, 0.5f - values[k], 1.0e-3f);
        }

        // Range 50 swings the proportion by a quarter either way.
        EXPECT_NEAR (*std::max_element (values.begin(), values.end()), 0.75f, 1.0e-3f);
        EXPECT_NEAR (*std::min_element (values.begin(), values.end()), 0.25f, 1.0e-3f);
    }

    TEST (AutomatorRate, CyclesPerSecond)
    {
        // The rate is tempo / 60 / beats / measures: 120 bpm in 4/4 is 0.5 measures a second, so a
        // quarter measure gives 2 cycles. 1/256 measure is the shortest length still calculated,
        // giving 128; anything shorter, zero or negative gives a fixed 1/256 cycle per second
        // instead of a huge or negative rate.
        const struct { double measures, tempo, beats, expected; } cases[] = {
            { 1.0,           120.0, 4.0, 0.5 },
            { 0.25,          120.0, 4.0, 2.0 },
            { 0.5,           60.0,  3.0, 60.0 / 180.0 / 0.5 },
            { 1.0,           0.0,   4.0, 0.5 },          // tempo 0 counts as 120
            { 1.0,           120.0, 0.0, 0.5 },          // a bar of 0 beats as 4
            { 1.0 / 256.0,   120.0, 4.0, 128.0 },
            { 1.0 / 512.0,   120.0, 4.0, 1.0 / 256.0 },  // below 1/256 measure
            { 0.0,           120.0, 4.0, 1.0 / 256.0 },
            { -1.0,          120.0, 4.0, 1.0 / 256.0 },
        };

        for (const auto& c : cases)
            EXPECT_DOUBLE_EQ (ParameterAutomator::cyclesPerSecond (c.measures, c.tempo, c.beats), c.expected)
                << c.measures << " measures at " << c.tempo << " bpm, " << c.beats << " beats";
    }

    TEST_F (AutomatorTest, RangeZeroStaysAtTheBase)
    {
        automator().getRange().setValue (0.0f);
        automator().setBaseValue (0.3f);
        automator().setEnabled (true);

        for (const auto v : run (3 * blocksPerSecond))
            ASSERT_FLOAT_EQ (v, 0.3f);
    }

    TEST_F (AutomatorTest, FullRangeAboveAHighBaseClipsAtOne)
    {
        automator().getRange().setValue (100.0f);
        automator().setBaseValue (0.9f);
        automator().setEnabled (true);

        // Four seconds are two whole cycles, so no part of the wave is counted more often than
        // another and the share of clipped blocks is meaningful.
        const auto values = run (4 * blocksPerSecond);
        const auto atOne = std::count (values.begin(), values.end(), 1.0f);

        // Clipped whenever the wave is above 0.2: (π - 2 asin 0.2) / 2π of the time.
        const auto expectedShare = (juce::MathConstants<double>::pi - 2.0 * std::asin (0.2)) / juce::MathConstants<double>::twoPi;
        // The share comes to about 0.436. The tolerance is needed because the wave is sampled only
        // once per block.
        EXPECT_NEAR ((double) atOne / (double) values.size(), expectedShare, 0.02);
        EXPECT_LE (*std::max_element (values.begin(), values.end()), 1.0f);
        // Range 100 swings by a half either way, so the low side reaches 0.9 - 0.5 = 0.4 while the
        // high side, 1.4, is cut off.
        EXPECT_NEAR (*std::min_element (values.begin(), values.end()), 0.4f, 1.0e-3f);
    }

    TEST_F (AutomatorTest, ASkewedTargetReceivesTheSkewedProportion)
    {
        parameter->getValueObject()->setSkew (0.5);
        // Without any swing the proportion is exactly the base, which leaves the skew as the only
        // thing that can change the result.
        automator().getRange().setValue (0.0f);
        automator().setBaseValue (0.25f);
        automator().setEnabled (true);

        run (1);
        // A skew of 0.5 raises the proportion to the power 1 / 0.5, so 0.25 becomes 0.0625. The
        // ends 0 and 1 stay put under any such power, as the last two checks confirm.
        EXPECT_FLOAT_EQ (parameter->getUnitValue(), 0.0625f);

        EXPECT_FLOAT_EQ (parameter->applySkew (0.0f), 0.0f);
        EXPECT_FLOAT_EQ (parameter->applySkew (1.0f), 1.0f);
    }

    TEST_F (AutomatorTest, TheValueSpreadsOverTheCurrentRangeInUnits)
    {
        // A proportion equal to the old value in units must still land in the right place.
        auto wide = makeParameter ("Depth", 0.0f, 100.0f);
        wide->setTransportSource (&transport);
        wide->setUnitValue (0.25f);

        auto& wideAutomator = wide->getOrCreateAutomator();
        wideAutomator.getRange().setValue (0.0f);
        wideAutomator.setBaseValue (0.25f);
        wideAutomator.setEnabled (true);
        wideAutomator.process (blockSize, &playHead);

        // The base is a proportion of the range, so 0.25 of 0..100 is 25.
        EXPECT_FLOAT_EQ (wide->getUnitValue(), 25.0f);
    }

    TEST_F (AutomatorTest, ATempoChangeRecomputesTheRateInTheNextBlock)
    {
        automator().setEnabled (true);
        run (1);
        const auto at120 = automator().getGenerator().toneIncrement.get();
        // One measure lasts 2 s here, so the wave runs at 0.5 cycles per second; the increment is
        // that in radians per sample.
        EXPECT_FLOAT_EQ (at120, 0.5f / 48000.0f * LfoPhase::twoPi);

        // Only the transport changes. No setting is touched, so the block itself has to notice the
        // new tempo.
        setTempo (60.0);
        run (1);
        EXPECT_FLOAT_EQ (automator().getGenerator().toneIncrement.get(), at120 * 0.5f);
    }

    TEST_F (AutomatorTest, ARateComputedBeforeTheDeviceRanFollowsTheSampleRate)
    {
        transport.sampleRate = 0.0;
        automator().setEnabled (true);
        // Without a sample rate the increment is held at 0, as dividing by it would give infinity.
        EXPECT_EQ (automator().getGenerator().toneIncrement.get(), 0.0f);

        transport.sampleRate = 48000.0;
        run (1);
        EXPECT_FLOAT_EQ (automator().getGenerator().toneIncrement.get(), 0.5f / 48000.0f * LfoPhase::twoPi);
    }

    TEST_F (AutomatorTest, SettingsReachTheWave)
    {
        automator().getRate().setValue (0.25f);
        automator().getSkew().setValue (50.0f);
        automator().getPhase().setValue (90.0f);

        auto& generator = automator().getGenerator();
        // No block has run, so these checks show that a setting reaches the generator as soon as
        // it is changed.
        EXPECT_FLOAT_EQ (generator.toneIncrement.get(), 2.0f / 48000.0f * LfoPhase::twoPi);
        EXPECT_FLOAT_EQ (generator.skew.get(), 0.5f);
        EXPECT_FLOAT_EQ (generator.getPhaseOffsetTarget(), LfoPhase::halfPi);
    }

    TEST_F (AutomatorTest, TheRateIsANoteLengthInMeasures)
    {
        auto& rate = automator().getRate();

        EXPECT_TRUE (rate.isBeatMode());
        EXPECT_EQ (rate.getUnits(), "meas");
        EXPECT_EQ (rate.getBeatQuantisation(), 5);
        EXPECT_FLOAT_EQ (rate.getValue(), 1.0f);
        EXPECT_FLOAT_EQ (rate.getFullRange().start, 1.0f / 64.0f);
        EXPECT_FLOAT_EQ (rate.getFullRange().end, 4.0f);
        // The scale is skewed so that its middle is half a measure. An even spread from 1/64 to 4
        // would put about 2 measures there.
        EXPECT_NEAR (rate.getFullRange().convertFrom0to1 (0.5f), 0.5f, 1.0e-5f);
        EXPECT_EQ (automator().getRange().getUnits(), "%");
        EXPECT_EQ (automator().getPhase().getUnits(), juce::String::fromUTF8 ("\xc2\xb0"));
    }

    TEST_F (AutomatorTest, WhileEnabledHostWritesMoveTheBaseAndTheHostReadsItBack)
    {
        TestProcessor processor;
        auto& registered = processor.add (makeParameter ("Registered", 0.0f, 1.0f));
        registered.setTransportSource (&transport);
        HostRecorder host;
        registered.addListener (&host);

        auto& registeredAutomator = registered.getOrCreateAutomator();
        registeredAutomator.setEnabled (true);
        registered.setValue (0.8f);

        EXPECT_FLOAT_EQ (registeredAutomator.getBaseValue(), 0.8f);
        EXPECT_FLOAT_EQ (registered.getValue(), 0.8f);

        // Each starts at the opposite end, so the first block replaces both.
        float lowest = 1.0f, highest = 0.0f;

        // Two seconds are one full cycle at the default rate, so both extremes of the swing are
        // met.
        for (int i = 0; i < 2 * blocksPerSecond; ++i)
        {
            registeredAutomator.process (blockSize, &playHead);
            lowest = juce::jmin (lowest, registered.getUnitValue());
            highest = juce::jmax (highest, registered.getUnitValue());
        }

        // The value swings around the new base while the host keeps seeing the base.
        EXPECT_NEAR (lowest, 0.55f, 1.0e-3f);
        // 0.8 + 0.25 would be 1.05, so the top is clipped at 1; the bottom, 0.8 - 0.25 = 0.55, is
        // not.
        EXPECT_NEAR (highest, 1.0f, 1.0e-3f);
        EXPECT_FLOAT_EQ (registered.getValue(), 0.8f);
        ASSERT_FALSE (host.values.empty());

        // The listener has been attached since before automation was enabled, so a swinging value
        // sent at any point would fail here.
        for (const auto v : host.values)
            ASSERT_FLOAT_EQ (v, 0.8f);

        registered.removeListener (&host);
    }

    TEST_F (AutomatorTest, EnablingStampsTheRunTime)
    {
        const auto before = juce::Time::currentTimeMillis();
        EXPECT_EQ (automator().getLastRunTime(), 0);

        automator().setEnabled (true);
        // The earlier time was taken first, so the comparison also holds when both fall in the
        // same millisecond. Until the first enabling the stamp is 0.
        EXPECT_GE (automator().getLastRunTime(), before);
        EXPECT_TRUE (parameter->isAutomationPlaying());

        automator().setEnabled (false);
        EXPECT_FALSE (parameter->isAutomationPlaying());
    }
}
