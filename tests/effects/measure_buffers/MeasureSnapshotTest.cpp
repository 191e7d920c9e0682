#include "effects/measure_buffers/MeasureSnapshot.h"

#include <gtest/gtest.h>

namespace
{
    constexpr int length = 1000;

    /** A measure of 1000 samples whose sample i is i / 1000, and a snapshot of it. */
    class MeasureSnapshotTest  : public testing::Test
    {
    protected:
        void SetUp() override
        {
            measure.setSize (2, length);

            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < length; ++i)
                    measure.setSample (c, i, (float) i / length);

            snapshot.reserve (2, 2 * length);
        }

        float sampleAt (int index)
        {
            float sample = -1.0f;
            snapshot.read ([&] (const juce::AudioBuffer<float>& copy) { sample = copy.getSample (1, index); });
            return sample;
        }

        juce::AudioBuffer<float> measure;
        MeasureSnapshot snapshot;
    };
}

TEST_F (MeasureSnapshotTest, AHalfLandsOnceTheWritingPassesItsEndEvenOverASkippedSample)
{
    snapshot.takeCompletedHalf (measure, length, 100);       // only notes the place
    snapshot.takeCompletedHalf (measure, length, 499);
    EXPECT_EQ (snapshot.getLandings (0), 0);

    // The writing jumps from 499 to 501: sample 499, the half's last, was never written.
    snapshot.takeCompletedHalf (measure, length, 501);
    EXPECT_EQ (snapshot.getLandings (0), 1);
    EXPECT_FLOAT_EQ (sampleAt (250), 0.25f);
    EXPECT_EQ (sampleAt (750), 0.0f);

    snapshot.takeCompletedHalf (measure, length, 900);
    snapshot.takeCompletedHalf (measure, length, 20);         // wrapped past the end
    EXPECT_EQ (snapshot.getLandings (1), 1);
    EXPECT_FLOAT_EQ (sampleAt (750), 0.75f);
}

TEST_F (MeasureSnapshotTest, AHalfThatMeetsAReadIsSkippedAndANewLengthStartsAfresh)
{
    snapshot.takeCompletedHalf (measure, length, 400);

    snapshot.read ([&] (const juce::AudioBuffer<float>&) { snapshot.takeCompletedHalf (measure, length, 600); });
    EXPECT_EQ (snapshot.getLandings (0), 0);
    EXPECT_EQ (sampleAt (250), 0.0f);

    snapshot.takeCompletedHalf (measure, length, 400);
    snapshot.takeCompletedHalf (measure, length, 600);
    ASSERT_EQ (snapshot.getLandings (0), 1);

    // A measure of another length: the first call only notes where the writing stands.
    snapshot.takeCompletedHalf (measure, 800, 300);
    snapshot.takeCompletedHalf (measure, 800, 500);
    EXPECT_EQ (snapshot.getLandings (0), 2);
    snapshot.read ([] (const juce::AudioBuffer<float>& copy) { EXPECT_EQ (copy.getNumSamples(), 800); });
}
