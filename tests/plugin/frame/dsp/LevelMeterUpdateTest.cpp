#include "plugin/frame/AudioNode.h"

#include <gtest/gtest.h>

class LevelMeterUpdate : public testing::Test
{
protected:
    void SetUp() override
    {
        node.sharedData->deviceSetup.sampleRate = 48000.0;
        node.sharedData->deviceSetup.bufferSize = 256;
        node.prepare();
    }

    /** Fills the node's work buffer with a square wave of the given amplitude and meters it. */
    void meterSquare (float amplitude)
    {
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < node.workBuffer.getNumSamples(); ++i)
                node.workBuffer.setSample (channel, i, i % 2 == 0 ? amplitude : -amplitude);

        node.updateLevelMeter();
    }

    AudioNode node;
};

TEST_F (LevelMeterUpdate, AFullScaleSquareReadsOneAtOnceAndSilenceDecaysBySeparateFactors)
{
    meterSquare (1.0f);
    EXPECT_FLOAT_EQ (node.outputRms[0], 1.0f);
    EXPECT_FLOAT_EQ (node.outputPeak[1], 1.0f);

    meterSquare (1.0f);
    EXPECT_FLOAT_EQ (node.outputRms[1], 1.0f);

    meterSquare (0.0f);
    EXPECT_FLOAT_EQ (node.outputRms[0], 0.96f);
    EXPECT_FLOAT_EQ (node.outputPeak[0], 0.8f);

    node.workBuffer.clear();
    node.updateLevelMeter();
    EXPECT_FLOAT_EQ (node.outputRms[0], 0.96f * 0.96f);
    EXPECT_FLOAT_EQ (node.outputPeak[0], 0.64f);
}

TEST_F (LevelMeterUpdate, ReadingsFlushToZeroAtTheirFloors)
{
    meterSquare (1.0f);
    auto lastPeak = 1.0f, lastRms = 1.0f;

    for (int block = 0; block < 1000 && (node.outputPeak[0] > 0.0f || node.outputRms[0] > 0.0f); ++block)
    {
        if (node.outputPeak[0] > 0.0f)
            lastPeak = node.outputPeak[0];

        if (node.outputRms[0] > 0.0f)
            lastRms = node.outputRms[0];

        meterSquare (0.0f);
    }

    EXPECT_EQ (node.outputPeak[0], 0.0f);
    EXPECT_EQ (node.outputRms[0], 0.0f);
    EXPECT_GE (lastPeak, 1.0e-5f);
    EXPECT_LT (lastPeak * 0.8f, 1.0e-5f);
    EXPECT_GT (lastRms, 1.0e-8f);
    EXPECT_LE (lastRms * 0.96f, 1.0e-8f);
}
