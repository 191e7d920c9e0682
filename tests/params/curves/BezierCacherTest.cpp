/*
 * Checks a cached curve whose shape comes from a bend parameter, comparing lookups with closed
 * formulas. The fixture owns both the parameter and the curve that reads it. Table entries outlive
 * a change of bend, so a test changes the bend, invalidates, and only then reads; setting a length
 * also starts afresh. The remaining tests cover unusable positions and lengths, and heap use.
 */
#include "params/curves/BezierCacher.h"
#include "params/model/ParameterTestSupport.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
    class BezierCacherTest  : public ::testing::Test
    {
    protected:
        // Changes the bend and drops the cached entries together, since without invalidate() old
        // entries would still be returned.
        void setBend (float proportion)
        {
            bend->setNormalisedValue (proportion, false, 0.0);
            curve.invalidate();
        }

        // Must stay declared before the curve, which is constructed from a reference to it.
        std::unique_ptr<MidiParam> bend = makeParameter ("Slope", 0.0f, 1.0f);
        BezierCacher curve { *bend };
    };

    constexpr float tolerance = 1.0e-5f;
}

TEST_F (BezierCacherTest, TheBendShapesTheCurveAndInvertedMirrorsIt)
{
    struct Case { float proportion; bool inverted; float (*expected) (float t); };
    // With bend b the expected curves are 2bt(1 - t) + t * t: 0.5 gives t, 0 gives t * t, 1 gives
    // 2t - t * t. Inverting acts like using 1 - b.
    const Case cases[] = {
        { 0.5f, false, [] (float t) { return t; } },
        { 0.0f, false, [] (float t) { return t * t; } },
        { 1.0f, false, [] (float t) { return 2.0f * t - t * t; } },
        { 1.0f, true,  [] (float t) { return t * t; } },
        { 0.0f, true,  [] (float t) { return 2.0f * t - t * t; } },
    };

    curve.setLength (100.0f);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.proportion) + (c.inverted ? " inverted" : ""));
        // Set before setBend(), so the invalidation there covers this change too.
        curve.inverted = c.inverted;
        setBend (c.proportion);

        for (float x : { 0.0f, 10.0f, 25.0f, 50.0f, 77.0f, 99.0f })
            EXPECT_NEAR (curve.getValue (x), c.expected (x / 100.0f), tolerance) << x;

        // Between whole positions the cache interpolates linearly.
        const auto between = 0.5f * (c.expected (0.3f) + c.expected (0.31f));
        // For t * t the mean of 0.09 and 0.0961 is 0.09305, while the exact value is 0.093025; the
        // gap exceeds the tolerance, so this tells interpolation from evaluation.
        EXPECT_NEAR (curve.getValue (30.5f), between, tolerance);
    }
}

TEST_F (BezierCacherTest, PositionsOutsideTheCurveAndUnusableLengthsReadSafely)
{
    setBend (0.0f);

    // Before any length the table is empty: every lookup is 1.
    EXPECT_EQ (curve.getValue (0.0f), 1.0f);
    EXPECT_EQ (curve.getValue (5.0f), 1.0f);

    curve.setLength (100.0f);
    // Past the last whole position the end value is returned, not 0.995 squared.
    EXPECT_EQ (curve.getValue (99.5f), 1.0f);
    EXPECT_EQ (curve.getValue (100.0f), 1.0f);
    EXPECT_EQ (curve.getValue (1.0e9f), 1.0f);

    struct Case { float x; float expected; };
    // Positive infinity reads 0 like NaN, although the huge finite position above reads 1.
    const Case belowOrBroken[] = { { -1.0f, 0.0f }, { -1.0e9f, 0.0f },
                                   { std::numeric_limits<float>::quiet_NaN(), 0.0f },
                                   { -std::numeric_limits<float>::infinity(), 0.0f },
                                   { std::numeric_limits<float>::infinity(), 0.0f } };

    for (const auto& c : belowOrBroken)
        EXPECT_EQ (curve.getValue (c.x), c.expected) << c.x;

    for (float length : { 0.0f, -5.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() })
    {
        SCOPED_TRACE (length);
        curve.setLength (length);
        EXPECT_EQ (curve.getLength(), 0.0f);

        for (float x : { -1.0f, 0.0f, 0.5f, 50.0f })
        {
            const auto value = curve.getValue (x);
            EXPECT_FALSE (std::isnan (value));
            EXPECT_EQ (value, 1.0f);
        }
    }
}

TEST_F (BezierCacherTest, ANewBendShowsOnlyAfterInvalidate)
{
    curve.setLength (10.0f);
    setBend (0.5f);
    EXPECT_NEAR (curve.getValue (5.0f), 0.5f, tolerance);

    // Bypasses setBend() on purpose, so the entry cached for the old bend is still there.
    bend->setNormalisedValue (0.0f, false, 0.0);
    EXPECT_NEAR (curve.getValue (5.0f), 0.5f, tolerance);

    curve.invalidate();
    EXPECT_NEAR (curve.getValue (5.0f), 0.25f, tolerance);

    // A new length also starts from fresh entries.
    bend->setNormalisedValue (1.0f, false, 0.0);
    curve.setLength (20.0f);
    EXPECT_NEAR (curve.getValue (10.0f), 0.75f, tolerance);
}

TEST_F (BezierCacherTest, LookupsAndLengthsUpToTheLongestStageAllocateNothing)
{
    AllocationCounter counter;

    for (float length : { 10.0f, 500.0f, 9999.5f, 10000.0f })
    {
        curve.setLength (length);

        // The last position is 511 * 19.53 = 9979.83: inside the longest curve, past the end of
        // the short ones.
        for (int i = 0; i < 512; ++i)
            curve.getValue ((float) i * 19.53f);
    }

    curve.invalidate();
    curve.getValue (42.25f);

    EXPECT_EQ (counter.getCount(), 0u);
}
