/*
 * Checks the decoder's rules one at a time: which readings it accepts, how the speed fades without
 * a signal, how lengths convert, and what bad input does. Most tests build a DecoderRig, change a
 * setting, feed it signal or silence, then read the decoder's state or the output collected so
 * far. The rig appends the speed output of each block to one vector, so a position in it
 * corresponds to a time in the record. Settings changed between two feeds take effect in
 * mid-stream, which several tests depend on.
 */
#include "QuadratureGenerator.h"

#include "deck/input/TimecodeDecoder.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <vector>

namespace
{
    constexpr int blockSize = 512;
    constexpr double decayFactor = 0.975;

    // A decoder fed block by block from a generator (or from silence), keeping what it output.
    struct DecoderRig
    {
        // The generator gets the carrier the decoder expects for this type, so the pair matches
        // unless a test changes one of them. The control filter is switched off so that the output
        // shows the decoded speed unsmoothed.
        explicit DecoderRig (int type = 1, double rate = 44100.0, QuadratureGenerator::SpeedCurve speed = [] (double) { return 1.0; })
            : sampleRate (rate), generator (rate, TimecodeDecoder::carrierForType (type), std::move (speed))
        {
            decoder.setTimecodeType (type);
            decoder.prepare (rate, blockSize);
            decoder.setControlFilterOn (false);
        }

        void play (double seconds, int block = blockSize)
        {
            feed (seconds, block, [this] (float* l, float* r, int n) { generator.render (l, r, nullptr, n); });
        }

        // The generator is not asked to render here, so silence does not use up any of its record.
        void silence (double seconds, int block = blockSize)
        {
            feed (seconds, block, [] (float* l, float* r, int n) { std::fill (l, l + n, 0.0f); std::fill (r, r + n, 0.0f); });
        }

        // Calls source to fill both channels, decodes them and appends the output, until the time
        // is used up. The last block may be short: 0.1 s at 44.1 kHz is 4410 samples, eight blocks
        // of 512 and one of 314. source runs before the decoder sees the block.
        template <typename Source>
        void feed (double seconds, int block, Source&& source)
        {
            std::vector<float> left ((size_t) block), right ((size_t) block);

            for (auto remaining = (int) (seconds * sampleRate); remaining > 0; remaining -= block)
            {
                const auto n = std::min (block, remaining);
                source (left.data(), right.data(), n);
                decoder.process (left.data(), right.data(), n);
                output.insert (output.end(), decoder.getSpeedOutput().begin(), decoder.getSpeedOutput().end());
            }
        }

        // Copies the output from the given time to the end. The offset counts output samples, so
        // at least that much must have been decoded; otherwise the start would lie beyond the end
        // of the vector.
        std::vector<float> since (double seconds) const
        {
            return { output.begin() + (long) (seconds * sampleRate), output.end() };
        }

        double sampleRate;
        TimecodeDecoder decoder;
        QuadratureGenerator generator;
        std::vector<float> output;
    };

    // Sums in double because the start value is 0.0. An empty vector gives 0/0, a NaN, which fails
    // a nearness check.
    double mean (const std::vector<float>& v)
    {
        return std::accumulate (v.begin(), v.end(), 0.0) / (double) v.size();
    }

    // An empty output passes, so before the first decoded block only the speed and the two levels
    // are tested.
    bool allFinite (const TimecodeDecoder& d)
    {
        const auto& out = d.getSpeedOutput();

        return std::isfinite (d.getSpeed()) && std::isfinite (d.getLeftLevel()) && std::isfinite (d.getRightLevel())
            && std::all_of (out.begin(), out.end(), [] (float v) { return std::isfinite (v); });
    }
}

//==============================================================================
TEST (TimecodeDecoderTypes, CarrierFollowsTheTypeAndUnknownTypesDecodeNothing)
{
    // Types outside 1 to 7 are kept as given, so getTimecodeType() returns 1000 for 1000, but
    // their carrier is 0.
    const struct { int type; float carrier; } cases[] = {
        { 0, 0.0f }, { 1, 1200.0f }, { 2, -2000.0f }, { 3, -3000.0f }, { 4, 1200.0f },
        { 5, -1000.0f }, { 6, 1200.0f }, { 7, 3000.0f }, { 8, 0.0f }, { -1, 0.0f }, { 1000, 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.type);
        TimecodeDecoder decoder;
        decoder.setTimecodeType (c.type);
        EXPECT_EQ (decoder.getCarrier(), c.carrier);
        EXPECT_EQ (decoder.getTimecodeType(), c.type);

        if (c.carrier == 0.0f)
        {
            DecoderRig rig (c.type);
            rig.play (0.1);
            EXPECT_TRUE (rig.output.empty());
            EXPECT_EQ (rig.decoder.getLeftLevel(), 0.0f);
        }
    }
}

TEST (TimecodeDecoderTypes, IdleTypeOrInactiveDecoderLeavesTheLastOutput)
{
    // The unary plus turns each lambda into a plain function pointer. Without it the two would
    // have different types and could not share one list.
    for (auto idle : { +[] (TimecodeDecoder& d) { d.setTimecodeType (0); }, +[] (TimecodeDecoder& d) { d.setActive (false); } })
    {
        DecoderRig rig;
        rig.play (0.1);
        // auto makes a copy here, so later decoding cannot change the value compared against.
        const auto before = rig.decoder.getSpeedOutput();

        idle (rig.decoder);
        // The last block so far held 314 samples. With blocks of 256 the last one holds 58, so any
        // new output would differ in size too.
        rig.play (0.1, 256);

        EXPECT_EQ (rig.decoder.getSpeedOutput(), before);
    }
}

//==============================================================================
// Readings crafted one half cycle at a time: a 1000 Hz carrier at 96 kHz, without band or
// control filter, so each crossing shows exactly the rule it meets. The longest running mean
// keeps its ripple from moving the crossings.
TEST (TimecodeDecoderPlausibility, CraftedReadings)
{
    // A 1000 Hz carrier at nominal speed has 2000 half cycles a second, so number 400 starts at
    // 0.2 s. The checked span, 0.15 s to 0.3 s, therefore holds steady signal before the altered
    // half cycle and its effect after it.
    constexpr long alteredHalfCycle = 400;                          // 0.2 s into the record
    constexpr double alteredAt = 0.2, settledAt = 0.15, end = 0.3;

    // From settledAt on, the output either stays within [low, high] or, where the reading is
    // taken as it is, leaves it: that shows the rule, not the signal, kept the rows above steady.
    const struct Case
    {
        const char* what;
        double speed;
        double halfCycleSpeed;      // 0: none altered
        bool mirrorHalfCycle;
        double low, high;
        bool staysWithin;
    } cases[] = {
        { "0.0005 above nominal reads nominal",        1.0005, 0.0,  false, 0.9999, 1.0001, true },
        { "0.0005 below nominal reads nominal",        0.9995, 0.0,  false, 0.9999, 1.0001, true },
        { "0.0015 above nominal is read as it is",     1.0015, 0.0,  false, 1.001,  1.002,  true },
        { "a reading above 8x gives the prediction",   1.0,    12.0, false, 0.995,  1.005,  true },
        { "a reading of 4x is taken",                  1.0,    4.0,  false, 0.995,  1.1,    false },
        { "a mirrored reading is flipped back",        1.0,    0.0,  true,  0.995,  1.005,  true },
        { "a mirrored reading at 0.1 is taken",        0.1,    0.0,  true,  0.07,   0.1005, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        DecoderRig rig (5, 96000.0, [s = c.speed] (double) { return s; });
        rig.decoder.setNoiseFilterOn (false);
        rig.decoder.setAverageLengthMs (200.0f);

        if (c.halfCycleSpeed > 0.0)
            rig.generator.setHalfCycleSpeed (alteredHalfCycle, c.halfCycleSpeed * c.speed);

        // The index scales with the speed so that the change stays at 0.2 s: 0.2 × 2000 × 1 = 400
        // at nominal speed, but 40 at a speed of 0.1. The rows that alter a half cycle's speed
        // play at 1, so they can use the fixed 400.
        if (c.mirrorHalfCycle)
            rig.generator.setInvertedHalfCycle ((long) (alteredAt * 2000.0 * c.speed));

        rig.play (end);
        const auto settled = rig.since (settledAt);
        const auto [lowest, highest] = std::minmax_element (settled.begin(), settled.end());
        const auto within = *lowest >= c.low && *highest <= c.high;

        // Comparing with staysWithin also fails a row whose output was expected to leave the range
        // and did not.
        EXPECT_EQ (within, c.staysWithin) << "output from " << *lowest << " to " << *highest;
    }
}

//==============================================================================
TEST (TimecodeDecoderLossOfSignal, CrossingsBelowTheCutoffShrinkTheSpeedUntilTheSignalReturns)
{
    DecoderRig rig;
    rig.play (0.2);
    ASSERT_NEAR (rig.decoder.getSpeed(), 1.0f, 1.0e-4f);

    // The quadrature pair at amplitude 0.5 has a level of -9 dB, below a -6 dB cutoff. Every
    // crossing then shrinks the speed by 2.5 % and disarms, and the next one re-arms.
    rig.decoder.setCutoffLevel (-6.0f);
    // Two crossings per carrier cycle give 2 × 1200 × 512 / 44100, about 27.9 per block. The
    // limits below allow one more or fewer for where the block edges fall, 26 to 29 steps, so each
    // block must leave between 0.48 and 0.52 of the speed.
    const auto crossingsPerBlock = 2.0 * 1200.0 * blockSize / rig.sampleRate;

    for (int block = 0; block < 4; ++block)
    {
        const auto before = rig.decoder.getSpeed();
        rig.play (blockSize / rig.sampleRate);
        const auto ratio = rig.decoder.getSpeed() / before;

        EXPECT_LE (ratio, std::pow (decayFactor, std::floor (crossingsPerBlock) - 1.0));
        EXPECT_GE (ratio, std::pow (decayFactor, std::ceil (crossingsPerBlock) + 1.0));
    }

    // The -9 dB signal is above this cutoff again, and 60 ms must be enough to arm and return to
    // nominal.
    rig.decoder.setCutoffLevel (-30.0f);
    rig.play (0.06);
    EXPECT_TRUE (rig.decoder.isArmed());
    EXPECT_NEAR (rig.output.back(), 1.0f, 0.01f);
}

TEST (TimecodeDecoderLossOfSignal, ArmedWithoutCrossingsTheSpeedHolds)
{
    // A speed of 0.8 keeps the held value distinct from the starting speed of 1. The band filter
    // is off so that it cannot ring on into the silence and produce more crossings.
    DecoderRig rig (1, 44100.0, [] (double) { return 0.8; });
    rig.decoder.setNoiseFilterOn (false);
    rig.play (0.2);
    rig.silence (0.01);
    const auto held = rig.decoder.getSpeed();
    // Being armed is the precondition of the rule: an unarmed decoder would decay in the silence
    // that follows.
    ASSERT_TRUE (rig.decoder.isArmed());

    rig.silence (1.0);

    EXPECT_EQ (rig.decoder.getSpeed(), held);
    EXPECT_NEAR (rig.output.back(), 0.8f, 0.01f);
}

TEST (TimecodeDecoderLossOfSignal, UnarmedTheSpeedDecaysOncePerBlockAndAQuarterThenStops)
{
    for (auto block : { 64, 512, 1544 })
    {
        SCOPED_TRACE (block);
        DecoderRig rig;         // searching, at its starting speed of 1
        // One step falls due per 1.25 blocks, so 80, 640 or 1930 samples. With blocks of 512 the
        // first block brings no step, and five blocks (2560 samples) bring four.
        const auto samplesPerStep = (int) (1.25 * block);
        double expected = 1.0;
        int samples = 0, steps = 0;

        while (expected > 0.0)
        {
            rig.silence (block / rig.sampleRate, block);
            samples += block;

            // Each step is rounded to float to follow a speed kept in single precision, and a
            // result below 0.001 becomes 0. A step is longer than a block, so at most one falls
            // due per pass and steps stops at the one that reached 0.
            for (; steps < samples / samplesPerStep; ++steps)
                expected = (double) (float) (expected * decayFactor) < 0.001 ? 0.0 : (double) (float) (expected * decayFactor);

            // The tolerance is relative and shrinks to nothing with the expected speed, so at the
            // end the decoder must read exactly 0.
            ASSERT_NEAR (rig.decoder.getSpeed(), expected, 1.0e-6 * expected) << "after " << samples << " samples";
        }

        EXPECT_EQ (rig.decoder.getSpeed(), 0.0f);
        // log(0.001) / log(0.975) is about 272.8, so the 273rd step is the first to fall below
        // 0.001.
        EXPECT_EQ (steps, (int) std::ceil (std::log (0.001) / std::log (decayFactor)));
        rig.silence (0.01, block);
        EXPECT_EQ (rig.output.back(), 0.0f);
    }
}

TEST (TimecodeDecoderLossOfSignal, ABackwardsSpeedStopsAtItsFirstDecay)
{
    DecoderRig rig (1, 44100.0, [] (double) { return -1.0; });
    rig.play (0.2);
    ASSERT_LT (rig.decoder.getSpeed(), -0.9f);

    rig.decoder.setCutoffLevel (-6.0f);
    rig.play (blockSize / rig.sampleRate);
    // Crossings below the cutoff only scale a negative speed, to about half in one block, so it
    // must still be moving here. The steps without crossings differ: by the limit of 0.001 in the
    // test above, any negative result counts as too small and becomes 0.
    ASSERT_LT (rig.decoder.getSpeed(), -0.3f);

    // Once the band filters have rung out, the first step without crossings stops it.
    rig.silence (4.0 * blockSize / rig.sampleRate);
    EXPECT_EQ (rig.decoder.getSpeed(), 0.0f);
}

TEST (TimecodeDecoderLevel, NewWindowLengthResizesAndClearsTheWindowAtTheNextSample)
{
    DecoderRig rig;
    rig.decoder.setNoiseFilterOn (false);
    rig.play (0.1);

    // The pair's mean square is constant: 0.5 × 0.5² on each side, halved and summed.
    const auto fullLevel = std::sqrt (0.125f);
    ASSERT_NEAR (rig.decoder.getLeftLevel(), fullLevel, 1.0e-3f);

    // 1 ms at 44.1 kHz is 44.1 samples, cut to 44. The getter shows the new length at once, while
    // the window itself is cleared when the next sample arrives.
    rig.decoder.setLevelWindowMs (1.0f);
    ASSERT_EQ (rig.decoder.getWindowLength(), 44);

    rig.play (1.0 / rig.sampleRate);
    // The window now holds one value of 0.125 and 43 zeros, so the level is the root of 0.125 /
    // 44, about 0.053. Another 43 samples fill it and bring back the full 0.354.
    EXPECT_NEAR (rig.decoder.getLeftLevel(), std::sqrt (0.125f / 44.0f), 1.0e-3f);
    EXPECT_EQ (rig.decoder.getRightLevel(), rig.decoder.getLeftLevel());

    rig.play (43.0 / rig.sampleRate);
    EXPECT_NEAR (rig.decoder.getLeftLevel(), fullLevel, 1.0e-3f);
}

//==============================================================================
TEST (TimecodeDecoderLengths, KeptInMillisecondsAndConvertedAtEachRateNeverBelowOneSample)
{
    TimecodeDecoder decoder;
    decoder.setAverageLengthMs (20.0f);
    decoder.setLevelWindowMs (10.0f);
    // Before prepare() the length stays at 1024 samples, although 20 ms has been asked for. The
    // milliseconds are stored and converted at each prepare(): 960 samples at 48 kHz, 1920 at 96
    // kHz.
    EXPECT_EQ (decoder.getMeanLength(), 1024);

    decoder.prepare (48000.0);
    EXPECT_EQ (decoder.getMeanLength(), 960);
    EXPECT_EQ (decoder.getWindowLength(), 480);

    decoder.prepare (96000.0);
    EXPECT_EQ (decoder.getMeanLength(), 1920);
    EXPECT_EQ (decoder.getWindowLength(), 960);

    // After prepare() a new length applies at once. 0.001 ms at 96 kHz is 0.096 samples, which is
    // raised to 1.
    decoder.setAverageLengthMs (0.001f);
    decoder.setLevelWindowMs (0.0f);
    EXPECT_EQ (decoder.getMeanLength(), 1);
    EXPECT_EQ (decoder.getWindowLength(), 1);

    decoder.setAverageLengthMs (std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ (decoder.getMeanLength(), 1);

    // A rate of 0 falls back to 44100, and lengths that were not set in milliseconds stay at 1024
    // samples.
    TimecodeDecoder neverSet;
    neverSet.prepare (0.0);
    EXPECT_EQ (neverSet.getSampleRate(), 44100);
    EXPECT_EQ (neverSet.getMeanLength(), 1024);
    EXPECT_EQ (neverSet.getWindowLength(), 1024);
}

TEST (TimecodeDecoderLengths, OneSampleLengthsDecodeWithoutFault)
{
    DecoderRig rig;
    rig.decoder.setAverageLengthMs (0.0f);
    rig.decoder.setLevelWindowMs (0.0f);
    rig.play (0.2);

    EXPECT_TRUE (allFinite (rig.decoder));
}

TEST (TimecodeDecoderControlFilter, FrequencyGivenBeforePrepareLeavesTheStartFilter)
{
    // Decodes one block with the control filter left on, set to 50 Hz before prepare(), after it,
    // or not at all. Each call has its own decoder and generator, so the filter setting is the
    // only difference between the outputs.
    const auto decode = [] (bool early, bool late)
    {
        TimecodeDecoder decoder;
        decoder.setTimecodeType (1);

        if (early)
            decoder.setControlFilter (50.0f, 0.5f);

        decoder.prepare (44100.0);

        if (late)
            decoder.setControlFilter (50.0f, 0.5f);

        QuadratureGenerator generator (44100.0, 1200.0f, [] (double) { return 1.0; });
        std::vector<float> left (blockSize), right (blockSize);
        generator.render (left.data(), right.data(), nullptr, blockSize);
        decoder.process (left.data(), right.data(), blockSize);
        return decoder.getSpeedOutput();
    };

    EXPECT_EQ (decode (true, false), decode (false, false));
    // This shows that one block is enough to tell the two filters apart, so the equality above
    // means something.
    EXPECT_NE (decode (false, true), decode (false, false));
}

//==============================================================================
TEST (TimecodeDecoderBadInput, SilenceDcClippingLowLevelAndNoiseStayFinite)
{
    // With blocks of 512 the 273 steps of 640 samples take 174720 samples, just under 4 s.
    constexpr double seconds = 5.0;     // long enough for an unarmed speed to decay to 0

    const struct Case
    {
        const char* what;
        // Gives one sample from the running phase, a shared random source and the channel, 0 or 1.
        // The periodic rows delay channel 1 by a quarter cycle (1.5707963 rad) to form a
        // quadrature pair.
        float (*sample) (double phase, std::minstd_rand& random, int channel);
        bool stops;
    } cases[] = {
        { "silence",      [] (double, std::minstd_rand&, int) { return 0.0f; }, true },
        { "DC",           [] (double, std::minstd_rand&, int) { return 0.5f; }, false },
        { "clipping",     [] (double p, std::minstd_rand&, int c) { return std::sin (p - c * 1.5707963) >= 0.0 ? 1.0f : -1.0f; }, false },
        { "below cutoff", [] (double p, std::minstd_rand&, int c) { return 0.02f * (float) std::sin (p - c * 1.5707963); }, true },
        { "noise alone",  [] (double, std::minstd_rand& r, int) { return (float) r() / (float) r.max() - 0.5f; }, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        DecoderRig rig;
        rig.decoder.setThreshold (0.001f);
        // The fixed seed repeats the same noise on each run.
        std::minstd_rand random (7);
        double phase = 0.0;

        rig.feed (seconds, blockSize, [&] (float* l, float* r, int n)
        {
            for (int i = 0; i < n; ++i, phase += 2.0 * 3.14159265358979 * 1200.0 / 44100.0)
            {
                l[i] = c.sample (phase, random, 0);
                r[i] = c.sample (phase, random, 1);
            }

            // The source runs before its block is decoded, so this checks the state left by the
            // previous block. The check after feed() covers the last one.
            EXPECT_TRUE (allFinite (rig.decoder));
        });

        EXPECT_TRUE (allFinite (rig.decoder));

        if (c.stops)
            EXPECT_LT (std::abs (rig.decoder.getSpeed()), 0.001f);
    }
}

TEST (TimecodeDecoderBadInput, ClippedRecordStillReadsItsSpeed)
{
    DecoderRig rig;
    rig.feed (0.3, blockSize, [&] (float* l, float* r, int n)
    {
        rig.generator.render (l, r, nullptr, n);

        for (int i = 0; i < n; ++i)
        {
            // Clipping at a fifth of the 0.5 amplitude and scaling by 10 gives nearly square waves
            // between -1 and 1.
            l[i] = juce::jlimit (-0.1f, 0.1f, l[i]) * 10.0f;
            r[i] = juce::jlimit (-0.1f, 0.1f, r[i]) * 10.0f;
        }
    });

    EXPECT_NEAR (mean (rig.since (0.2)), 1.0, 0.001);
}

TEST (TimecodeDecoderBadInput, NonFiniteSamplesResetTheSignalStateAndDecodingResumes)
{
    // 1.0e30 is finite, but its square is beyond the range of float, so it tests overflow inside
    // the decoder.
    const float badValues[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                -std::numeric_limits<float>::infinity(), 1.0e30f };

    for (auto bad : badValues)
    {
        SCOPED_TRACE (bad);
        DecoderRig rig;
        rig.play (0.2);

        rig.feed (blockSize / rig.sampleRate, blockSize, [&] (float* l, float* r, int n)
        {
            rig.generator.render (l, r, nullptr, n);
            // The two channels go bad at different samples, so one block holds two separate
            // disturbances. The mean below starts at 0.27 s, about 60 ms after the second.
            l[100] = bad;
            r[300] = bad;
        });

        EXPECT_TRUE (allFinite (rig.decoder));

        rig.play (0.1);
        EXPECT_TRUE (allFinite (rig.decoder));
        EXPECT_NEAR (mean (rig.since (0.27)), 1.0, 0.01);
    }
}

//==============================================================================
TEST (TimecodeDecoderRealtime, DecodingAllocatesNothingAtSteadyOrChangedBlockSizes)
{
    TimecodeDecoder decoder;
    decoder.setTimecodeType (2);
    decoder.prepare (48000.0, 512);
    decoder.setLevelWindowMs (10.0f);

    QuadratureGenerator generator (48000.0, -2000.0f, [] (double t) { return 1.0 + 0.5 * std::sin (6.0 * t); });
    generator.setNoise (10.0);      // many crossings, so many events
    // Both buffers get the largest size used, and the counter is created after all setup, so only
    // the loop is counted.
    std::vector<float> left (TimecodeDecoder::defaultMaximumBlockSize), right (left.size());

    const AllocationCounter counter;

    for (int block = 0; block < 200; ++block)
    {
        // 100 blocks of 512 are followed by blocks that alternate between 64 and the maximum, so
        // the decoder meets both smaller and larger blocks than the 512 it was prepared for.
        const auto n = block < 100 ? 512 : (block % 2 == 0 ? 64 : TimecodeDecoder::defaultMaximumBlockSize);

        if (block == 150)
            decoder.setLevelWindowMs (30.0f);  // within the 100 ms reserved

        generator.render (left.data(), right.data(), nullptr, n);
        decoder.process (left.data(), right.data(), n);
    }

    EXPECT_EQ (counter.getCount(), 0u);
}
