/*
 * Decodes generated timecode signals and holds the reported speed to limits on mean error,
 * settling time and peak after a dropout. A check looks a scenario up by name, passes it with a
 * DecodeSetup to run() and compares the returned Result with the constants below. run() builds a
 * new decoder and generator on each call, so the tests share no changing state. One suite crosses
 * types with rates, a second changes the block size, and the last test prints a table of figures
 * instead of enforcing accuracy limits.
 */
#include "TimecodeScenarios.h"

#include "deck/input/TimecodeDecoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <tuple>

using namespace timecode_test;

namespace
{
    // What the decoder must reach with its defaults and the control filter off.
    constexpr double cleanMeanError = 0.001;
    // Mean errors are shares of the scenario's scale, so 0.002 is 0.2 %. For "steady 0.5", whose
    // scale is 0.5, the clean limit of 0.001 allows a speed error of 0.0005.
    constexpr double noisyMeanError = 0.002;
    constexpr double maximumSettling = 0.035;
    constexpr double maximumPeakAfterDropout = 1.1;

    // A hundredth of a percent: what the odd reading just outside the snap to 1 leaves.
    constexpr float nominalPrecision = 1.0e-4f;

    const char* const steadyScenarios[] = { "steady 0.5", "steady 1", "steady 2" };
    // The steady entries have their event at 0 s, so their settling is timed from the start of the
    // record. Names must match the scenario table exactly, since findScenario() throws on an
    // unknown one.
    const char* const settlingScenarios[] = { "steady 0.5", "steady 1", "steady 2", "step 1>1.5",
                                              "reverse 1>-1", "dropout 20ms", "dropout 200ms" };

    std::string describe (const char* scenario, const DecodeSetup& setup)
    {
        return std::string (scenario) + ", type " + std::to_string (setup.type) + ", "
             + std::to_string ((int) setup.sampleRate) + " Hz, blocks of " + std::to_string (setup.blockSize);
    }

    void expectSettles (const char* name, const DecodeSetup& setup)
    {
        SCOPED_TRACE (describe (name, setup));
        const auto result = run (findScenario (name), setup);

        // A run that does not settle reports -1, which would pass the upper limit on its own, so
        // the sign is checked as well.
        EXPECT_GE (result.settlingSeconds, 0.0) << "never within 1 %";
        EXPECT_LE (result.settlingSeconds, maximumSettling);
    }
}

//==============================================================================
// Every timecode type at every rate, with the decoder's defaults and the control filter off.
class TimecodeDecoderAccuracy : public ::testing::TestWithParam<std::tuple<double, int>>
{
protected:
    // Only rate and type come from the parameters; blocks of 512, unswapped channels and no
    // control filter are DecodeSetup's defaults.
    DecodeSetup decodeSetup() const
    {
        DecodeSetup s;
        s.sampleRate = std::get<0> (GetParam());
        s.type = std::get<1> (GetParam());
        return s;
    }
};

TEST_P (TimecodeDecoderAccuracy, CleanSteadySpeedsReadWithinATenthOfAPercent)
{
    for (auto* name : steadyScenarios)
    {
        SCOPED_TRACE (describe (name, decodeSetup()));
        EXPECT_LE (std::abs (run (findScenario (name), decodeSetup()).meanError), cleanMeanError);
    }
}

// Readings within 0.001 of nominal count as nominal, so a clean record
// reads nominal speed at once and holds it.
TEST_P (TimecodeDecoderAccuracy, NominalSpeedReadsAsNominalOnceSettled)
{
    const auto result = run (findScenario ("steady 1"), decodeSetup());
    // 0.1 s is left for settling, 4410 samples at 44.1 kHz. ASSERT then stops at the first bad
    // sample instead of reporting thousands.
    const auto settled = (size_t) (0.1 * decodeSetup().sampleRate);

    for (auto i = settled; i < result.decoded.size(); ++i)
        ASSERT_NEAR (result.decoded[i], 1.0f, nominalPrecision) << "at sample " << i;
}

TEST_P (TimecodeDecoderAccuracy, TwentyDecibelNoiseReadsWithinTwoTenthsOfAPercent)
{
    EXPECT_LE (std::abs (run (findScenario ("noise 20dB"), decodeSetup()).meanError), noisyMeanError);
}

TEST_P (TimecodeDecoderAccuracy, SettlesWithin35msAfterStartStepReversalAndDropout)
{
    for (auto* name : settlingScenarios)
        expectSettles (name, decodeSetup());
}

TEST_P (TimecodeDecoderAccuracy, NeverOvershootsAfterADropout)
{
    // The peak is taken from the event time on, which is the end of the dropout (0.32 s and 0.5
    // s), so readings during the gap do not count.
    for (auto* name : { "dropout 20ms", "dropout 200ms" })
    {
        SCOPED_TRACE (describe (name, decodeSetup()));
        EXPECT_LE (run (findScenario (name), decodeSetup()).peakRatio, maximumPeakAfterDropout);
    }
}

TEST_P (TimecodeDecoderAccuracy, SwappedChannelsReadTheSameSpeedBackwards)
{
    auto swapped = decodeSetup();
    swapped.swapChannels = true;

    for (auto* name : { "steady 1", "step 1>1.5" })
    {
        SCOPED_TRACE (describe (name, swapped));
        const auto result = run (findScenario (name), swapped);

        // run() negates the true speed for swapped channels, so a decoded -1 counts as no error.
        // The step at 0.3 s lies inside the span measured from 0.25 s on, so its transition is
        // part of this mean.
        EXPECT_LE (std::abs (result.meanError), 0.01);
        EXPECT_LT (result.decoded.back(), 0.0f);
    }
}

// Range() excludes its end, hence lastType + 1. That gives 3 rates × 7 types = 21 instances of
// each test, named like 44100Hz_type1. The rate is cast to int because a test name cannot hold a
// decimal point.
INSTANTIATE_TEST_SUITE_P (TypesAndRates, TimecodeDecoderAccuracy,
                          ::testing::Combine (::testing::ValuesIn (sampleRates),
                                              ::testing::Range (firstType, lastType + 1)),
                          [] (const auto& info)
                          {
                              return std::to_string ((int) std::get<0> (info.param)) + "Hz_type"
                                   + std::to_string (std::get<1> (info.param));
                          });

//==============================================================================
// The readings do not depend on how the host cuts the stream into blocks.
class TimecodeDecoderBlockSizes : public ::testing::TestWithParam<int> {};

TEST_P (TimecodeDecoderBlockSizes, ReadAndSettleAsWithBlocksOf512)
{
    for (int type = firstType; type <= lastType; ++type)
    {
        DecodeSetup setup;
        setup.sampleRate = 48000.0;
        setup.type = type;
        setup.blockSize = GetParam();

        for (auto* name : steadyScenarios)
        {
            SCOPED_TRACE (describe (name, setup));
            EXPECT_LE (std::abs (run (findScenario (name), setup).meanError), cleanMeanError);
        }

        for (auto* name : settlingScenarios)
            expectSettles (name, setup);
    }
}

INSTANTIATE_TEST_SUITE_P (SmallAndLarge, TimecodeDecoderBlockSizes, ::testing::Values (64, 1544));

//==============================================================================
TEST (TimecodeDecoderControlFilter, PassesASteadySpeedUnchangedAtEveryRate)
{
    for (auto rate : sampleRates)
    {
        for (auto mode : { ControlFilter::start10Hz, ControlFilter::freq50Hz })
        {
            DecodeSetup setup;
            setup.sampleRate = rate;
            setup.controlFilter = mode;
            SCOPED_TRACE (describe ("steady 1", setup));

            const auto result = run (findScenario ("steady 1"), setup);
            // The record lasts 0.6 s, so after 0.4 s for the filter the last 0.2 s are checked.
            const auto settled = (size_t) (0.4 * rate);

            for (auto i = settled; i < result.decoded.size(); ++i)
                ASSERT_NEAR (result.decoded[i], 1.0f, nominalPrecision) << "at sample " << i;
        }
    }
}

//==============================================================================
// Prints mean and RMS error and 1 % settling for every scenario, type and rate, with the
// control filter off, at its 10 Hz start and at a "Freq" of 50 Hz.
TEST (TimecodeDecoderFigures, PrintsErrorAndSettlingTable)
{
    const ControlFilter modes[] = { ControlFilter::off, ControlFilter::start10Hz, ControlFilter::freq50Hz };

    std::printf ("\n%-14s %4s %6s |%27s |%27s |%27s\n", "scenario", "type", "rate",
                 "filter off: mean rms settle", "10 Hz: mean rms settle", "50 Hz: mean rms settle");

    for (const auto& scenario : scenarios())
    {
        for (int type = firstType; type <= lastType; ++type)
        {
            for (auto rate : sampleRates)
            {
                std::printf ("%-14s %4d %6d", scenario.name, type, (int) rate);

                for (auto mode : modes)
                {
                    DecodeSetup setup;
                    setup.sampleRate = rate;
                    setup.type = type;
                    setup.controlFilter = mode;
                    const auto r = run (scenario, setup);

                    if (r.settlingSeconds >= 0.0)
                        std::printf (" |%8.3f%% %7.3f%% %6.1fms", 100.0 * r.meanError, 100.0 * r.rmsError, 1000.0 * r.settlingSeconds);
                    else
                        std::printf (" |%8.3f%% %7.3f%% %8s", 100.0 * r.meanError, 100.0 * r.rmsError, "-");

                    // run() returns infinite errors when the decoder gave more or fewer readings
                    // than there were samples, and this is where that shows.
                    EXPECT_TRUE (std::isfinite (r.rmsError)) << scenario.name;
                }

                std::printf ("\n");
            }
        }
    }
}
