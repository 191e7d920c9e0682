/*
 * Checks reading a source at a speed given for each output sample, forwards or backwards. The
 * reader interpolates linearly and applies a first-order low-pass: to the output below speed 1, to
 * the source samples before interpolation above it. Filter and interpolation state stay in the
 * resampler between calls, so a continuous stream has to pass each returned position to the next
 * call on the same object. The expected values come from plain models that rebuild this path.
 * Output is added to the destination, which is why it is cleared before its samples are compared.
 */
#include "dsp/resampling/VarispeedResampler.h"
#include "ReferenceLowPass.h"
#include "support/AllocationCounter.h"
#include "support/TestSignals.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace
{
    constexpr int sampleRate = 48000;

    /** Two channels of a deterministic, bounded test signal (the right channel is the left one
        negated), so that every source sample can be told apart.
    */
    juce::AudioBuffer<float> makeSource (int length)
    {
        juce::AudioBuffer<float> source (2, length);
        // The fixed seed gives the same samples in each run, and a shorter source equals the
        // beginning of a longer one.
        juce::Random random (1234);

        for (int i = 0; i < length; ++i)
        {
            const auto x = random.nextFloat() * 2.0f - 1.0f;
            source.setSample (0, i, x);
            source.setSample (1, i, -x);
        }

        return source;
    }


    // Position 2.25 gives three quarters of sample 2 plus one quarter of sample 3. Rounding down
    // with floor also places -0.25 correctly between -1 and 0, and indices outside the samples
    // count as silence.
    float lerpAt (const std::vector<float>& samples, double position)
    {
        const auto below = (int) std::floor (position);
        const auto t = (float) (position - below);
        const auto at = [&] (int i) { return i >= 0 && i < (int) samples.size() ? samples[(size_t) i] : 0.0f; };
        return at (below) + (at (below + 1) - at (below)) * t;
    }

    std::vector<float> channelOf (const juce::AudioBuffer<float>& buffer, int channel)
    {
        return { buffer.getReadPointer (channel), buffer.getReadPointer (channel) + buffer.getNumSamples() };
    }

    struct ReadCase
    {
        const char* name;
        float speed, start;
        int numOutputs;

        /** The expected output for one channel of the source, sample by sample. */
        std::function<std::vector<float> (const std::vector<float>& source, int numOutputs)> expected;
        // The start plus speed times outputs, for example 10.5 + 2 × 64 = 138.5.
        float expectedEnd;
    };

    std::vector<float> identityRead (const std::vector<float>& source, int n)
    {
        return { source.begin(), source.begin() + n };
    }

    std::vector<float> halfSpeedRead (const std::vector<float>& source, int n)
    {
        // Below speed 1 the filter sees one interpolated value per output, with its cutoff at 0.5
        // × 48000 / 2 = 12000 Hz.
        auto filter = referenceLowPass (sampleRate / 4.0f, sampleRate);
        std::vector<float> out;

        for (int i = 0; i < n; ++i)
            out.push_back (filter.processSample (lerpAt (source, i * 0.5)));

        return out;
    }

    std::vector<float> backwardsRead (const std::vector<float>& source, int n)
    {
        // Speed -1 needs no filter and lands on whole samples: output 0 is source sample 100 and
        // output 63 is sample 37.
        std::vector<float> out;

        for (int i = 0; i < n; ++i)
            out.push_back (source[(size_t) (100 - i)]);

        return out;
    }

    // From 10.5 at speed 2 the first read consumes index 11; each output then lies halfway
    // between two filtered source samples. The first output interpolates from the reset pair.
    std::vector<float> doubleSpeedRead (const std::vector<float>& source, int n)
    {
        auto filter = referenceLowPass (sampleRate / 4.0f, sampleRate);
        std::vector<float> filtered (source.size(), 0.0f);

        // Filtering before interpolation weakens what would fold back when samples are skipped.
        // Every sample from 11 on has to pass through in order, because the filter's state depends
        // on the ones before.
        for (size_t i = 11; i < source.size(); ++i)
            filtered[i] = filter.processSample (source[i]);

        // The older value of the reset pair is zero, so halfway to filtered[11] is half of it.
        // Output 1 lies at 12.5, the mean of filtered samples 12 and 13.
        std::vector<float> out { 0.5f * filtered[11] };

        for (int i = 1; i < n; ++i)
            out.push_back (lerpAt (filtered, 10.5 + 2.0 * i));

        return out;
    }
}

class VarispeedRead : public testing::TestWithParam<ReadCase>
{
protected:
    void SetUp() override   { resampler.prepare (sampleRate); }

    VarispeedResampler resampler;
};

TEST_P (VarispeedRead, MatchesInterpolationAndFilterOfTheSpeed)
{
    const auto& c = GetParam();
    const auto source = makeSource (400);
    juce::AudioBuffer<float> destination (2, c.numOutputs);
    destination.clear();
    const std::vector<float> speeds ((size_t) c.numOutputs, c.speed);

    const auto end = resampler.readVarispeed (source, destination, speeds.data(), c.numOutputs, c.start);

    EXPECT_FLOAT_EQ (end, c.expectedEnd);

    for (int channel = 0; channel < 2; ++channel)
    {
        const auto expected = c.expected (channelOf (source, channel), c.numOutputs);

        for (int i = 0; i < c.numOutputs; ++i)
            ASSERT_NEAR (destination.getSample (channel, i), expected[(size_t) i], 1.0e-5f) << "channel " << channel << ", sample " << i;
    }
}

INSTANTIATE_TEST_SUITE_P (Speeds, VarispeedRead, testing::Values (
    ReadCase { "Unity",      1.0f,  0.0f,  64, identityRead,    64.0f },
    ReadCase { "Half",       0.5f,  0.0f,  64, halfSpeedRead,   32.0f },
    ReadCase { "Backwards", -1.0f, 100.0f, 64, backwardsRead,   36.0f },
    ReadCase { "Double",     2.0f,  10.5f, 64, doubleSpeedRead, 138.5f }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST (VarispeedOutput, AddsToTheDestinationAndSilencesRunawayValues)
{
    VarispeedResampler resampler;
    resampler.prepare (sampleRate);

    juce::AudioBuffer<float> source (2, 16);
    source.clear();
    // 150 is more than the reader lets through, so nothing is added at sample 3. At speed 1 output
    // i reads source sample i, and the next one is still added as usual: 1.0 + 0.25 = 1.25.
    source.setSample (0, 3, 150.0f);
    source.setSample (0, 4, 0.25f);

    juce::AudioBuffer<float> destination (2, 8);
    destination.clear();
    destination.setSample (0, 4, 1.0f);
    const std::vector<float> speeds (8, 1.0f);

    resampler.readVarispeed (source, destination, speeds.data(), 8, 0.0f);

    EXPECT_EQ (destination.getSample (0, 3), 0.0f);
    EXPECT_FLOAT_EQ (destination.getSample (0, 4), 1.25f);
}

//==============================================================================
struct SeamCase
{
    const char* name;
    float firstSpeed, secondSpeed, start;
};

class VarispeedSeams : public testing::TestWithParam<SeamCase> {};

TEST_P (VarispeedSeams, TwoReadsJoinLikeOneLongRead)
{
    constexpr int half = 300;
    const auto& c = GetParam();
    // Long enough that no case meets the edges, where silence could hide a bad seam: FastToFaster
    // ends at 10.5 + 450 + 900 = 1360.5 and BackwardsFast at 3000 - 1200 = 1800.
    const auto source = makeSource (4000);

    // The speed changes exactly at the seam, so in FastToFaster the new design is due on the first
    // sample of the second read.
    std::vector<float> speeds ((size_t) half, c.firstSpeed);
    speeds.resize ((size_t) (2 * half), c.secondSpeed);

    VarispeedResampler whole, split;
    whole.prepare (sampleRate);
    split.prepare (sampleRate);

    juce::AudioBuffer<float> wholeOut (2, 2 * half), splitOut (2, 2 * half);
    wholeOut.clear();
    splitOut.clear();

    const auto wholeEnd = whole.readVarispeed (source, wholeOut, speeds.data(), 2 * half, c.start);

    // Both parts refer to splitOut's own memory, so the two reads fill one output of 600 samples
    // without copying.
    juce::AudioBuffer<float> firstPart (splitOut.getArrayOfWritePointers(), 2, 0, half);
    juce::AudioBuffer<float> secondPart (splitOut.getArrayOfWritePointers(), 2, half, half);
    const auto middle = split.readVarispeed (source, firstPart, speeds.data(), half, c.start);
    // The join depends on using the same resampler and the returned position. A fresh or reset one
    // would restart the filter and the interpolation pair in the middle of the signal.
    const auto splitEnd = split.readVarispeed (source, secondPart, speeds.data() + half, half, middle);

    EXPECT_FLOAT_EQ (splitEnd, wholeEnd);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < 2 * half; ++i)
            ASSERT_NEAR (splitOut.getSample (channel, i), wholeOut.getSample (channel, i), 1.0e-6f)
                << "channel " << channel << ", sample " << i;
}

INSTANTIATE_TEST_SUITE_P (Speeds, VarispeedSeams, testing::Values (
    SeamCase { "Half",            0.5f,  0.5f,  10.25f },
    SeamCase { "Unity",           1.0f,  1.0f,  10.25f },
    SeamCase { "Double",          2.0f,  2.0f,  10.25f },
    SeamCase { "DoubleWhole",     2.0f,  2.0f,  10.0f },
    SeamCase { "Backwards",      -1.0f, -1.0f,  3000.5f },
    SeamCase { "BackwardsFast",  -2.0f, -2.0f,  3000.0f },
    SeamCase { "FastToFaster",    1.5f,  3.0f,  10.5f }),
    [] (const auto& info) { return std::string (info.param.name); });

//==============================================================================
TEST (VarispeedDesign, RedesignsOnlyForMovesOfAtLeastTheStep)
{
    struct Step { float speed, expectedRatio; };

    // A move is counted from the speed of the current design, not from the last speed read: 1.506
    // is only 0.002 away from 1.504 but 0.006 away from 1.5. A slow drift therefore still leads to
    // a redesign.
    const Step steps[] = {
        { 1.5f,    1.5f },      // first move away from 1
        { 1.504f,  1.5f },      // within the step: the design stays
        { 1.506f,  1.506f },    // a full step
        { -1.506f, 1.506f },    // backwards at the same speed: same design
        { -2.0f,   2.0f },      // backwards, faster
        { 0.005f,  2.0f },      // barely moving: no redesign
        { 0.0f,    2.0f },
    };

    VarispeedResampler resampler;
    resampler.prepare (sampleRate);
    const auto source = makeSource (200);
    juce::AudioBuffer<float> destination (2, 1);

    auto position = 100.0f;

    for (const auto& step : steps)
    {
        // One output per call lets the ratio be checked after each speed. The position stays near
        // 100, well inside the 200 samples.
        position = resampler.readVarispeed (source, destination, &step.speed, 1, position);
        EXPECT_FLOAT_EQ (resampler.ratio, step.expectedRatio) << "speed " << step.speed;
    }
}

TEST (VarispeedDesign, SpeedOneAfterAnotherSpeedPassesTheSignalUnchanged)
{
    VarispeedResampler resampler;
    resampler.prepare (sampleRate);
    const auto source = makeSource (200);
    juce::AudioBuffer<float> destination (2, 50);
    destination.clear();

    const float slow = 0.5f;
    // A single output at half speed is enough to leave a low-pass design and its state behind.
    auto position = resampler.readVarispeed (source, destination, &slow, 1, 0.0f);
    destination.clear();

    const std::vector<float> unity (50, 1.0f);
    position = resampler.readVarispeed (source, destination, unity.data(), 50, 20.0f);

    // The identity section leaves no trace of the old design once its state has been passed.
    for (int i = 2; i < 50; ++i)
        EXPECT_FLOAT_EQ (destination.getSample (0, i), source.getSample (0, 20 + i));
}

//==============================================================================
namespace
{
    float rmsOfFourTimesSpeedRead (bool antiAlias)
    {
        constexpr int numOutputs = 4096;
        constexpr float frequency = 15000.0f;

        // At four times the speed 15 kHz becomes 60 kHz, which folds down to 12 kHz at a rate of
        // 48 kHz, so without the filter the alias stays loud. The last output reads position 4 ×
        // 4095 = 16380, inside the 16400 samples, so no silence lowers the level.
        const auto source = makeSine (2, 4 * numOutputs + 16, frequency, sampleRate, 1.0f);

        VarispeedResampler resampler;
        resampler.prepare (sampleRate);
        resampler.antiAlias = antiAlias;

        juce::AudioBuffer<float> destination (2, numOutputs);
        destination.clear();
        const std::vector<float> speeds (numOutputs, 4.0f);
        resampler.readVarispeed (source, destination, speeds.data(), numOutputs, 0.0f);

        // Skip the filter's settling.
        return destination.getRMSLevel (0, 256, numOutputs - 256);
    }
}

TEST (VarispeedAliasing, AntiAliasCutsAFifteenKilohertzSineReadFourTimesFaster)
{
    const auto on = juce::Decibels::gainToDecibels (rmsOfFourTimesSpeedRead (true));
    const auto off = juce::Decibels::gainToDecibels (rmsOfFourTimesSpeedRead (false));

    RecordProperty ("attenuationDb", juce::String (off - on, 2).toStdString());
    EXPECT_GE (off - on, 6.0f) << "on " << on << " dB, off " << off << " dB";
}

//==============================================================================
TEST (VarispeedBadInput, NothingLeavesTheBuffersOrTurnsNonFinite)
{
    const auto inf = std::numeric_limits<float>::infinity();
    const auto nan = std::numeric_limits<float>::quiet_NaN();

    struct Case { float speed, start; };
    // Besides non-finite and huge values, some cases start before or after the source or run over
    // its end: from 50 at speed 1, the 64 samples are used up after 14 of the 128 outputs.
    const Case cases[] = { { nan, 10.0f }, { inf, 10.0f }, { -inf, 10.0f }, { 1.0e30f, 10.0f }, { -1.0e30f, 10.0f },
                           { 1.0f, nan }, { 1.0f, inf }, { 2.0f, 1.0e30f }, { -2.0f, -1.0e30f }, { 1.0f, -50.0f },
                           { 3.0f, -50.0f }, { -1.0f, 90.0f }, { -3.0f, 90.0f }, { 1.0f, 50.0f }, { 3.0f, 50.0f } };

    const auto shortSource = makeSource (64);

    for (const auto& c : cases)
    {
        // Each case gets its own resampler, so state left by one bad input cannot hide or cause a
        // failure in the next.
        VarispeedResampler resampler;
        resampler.prepare (sampleRate);
        juce::AudioBuffer<float> destination (2, 128);
        destination.clear();
        const std::vector<float> speeds (128, c.speed);

        const auto end = resampler.readVarispeed (shortSource, destination, speeds.data(), 128, c.start);
        juce::ignoreUnused (end);

        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < 128; ++i)
                ASSERT_TRUE (std::isfinite (destination.getSample (channel, i))) << c.speed << " from " << c.start;
    }

    // Empty blocks, buffers without channels or samples, an unprepared rate.
    VarispeedResampler resampler;
    resampler.prepare (0);
    EXPECT_EQ (resampler.sampleRate, 0.0f);

    juce::AudioBuffer<float> none, destination (2, 4);
    const float speed = 1.0f;
    // With no outputs asked for, the position stays at 5. An empty source still lets time pass, 5
    // + 1 = 6, while a destination without channels leaves the position alone.
    EXPECT_EQ (resampler.readVarispeed (shortSource, destination, &speed, 0, 5.0f), 5.0f);
    EXPECT_EQ (resampler.readVarispeed (none, destination, &speed, 1, 5.0f), 6.0f);
    EXPECT_EQ (resampler.readVarispeed (shortSource, none, &speed, 1, 5.0f), 5.0f);
    resampler.resampleBlock (none, destination);
    resampler.resampleBlock (destination, none);
}

TEST (VarispeedAllocation, ReadingAllocatesNothingRedesignsIncluded)
{
    VarispeedResampler resampler;
    resampler.prepare (sampleRate);
    const auto source = makeSource (8192);
    juce::AudioBuffer<float> destination (2, 512);
    std::vector<float> ramp (512);

    // Neighbouring speeds differ by 1.5 / 512 = 0.0029, so a redesign is due every two or three
    // outputs. The ramp also crosses 1, where the filter moves from the output to the source.
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = 0.5f + 1.5f * (float) i / (float) ramp.size();

    // Counting starts once the test's own buffers exist, so only allocations made while reading
    // and resetting show up.
    AllocationCounter counter;
    auto position = 10.0f;

    for (int block = 0; block < 4; ++block)
        position = resampler.readVarispeed (source, destination, ramp.data(), 512, position);

    resampler.reset();
    EXPECT_EQ (counter.getCount(), 0u);
}
