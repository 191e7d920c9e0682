#include "dsp/blocks/LevelMeter.h"
#include "plugin/frame/AudioNode.h"
#include "support/TemporaryAppData.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
    constexpr float centreGain = 0.7079458f;   // -3 dB on both sides at the centre

    class AudioNodeTest  : public ::testing::Test
    {
    protected:
        void setDevice (double sampleRate, int blockSize)
        {
            node.sharedData->deviceSetup.sampleRate = sampleRate;
            node.sharedData->deviceSetup.bufferSize = blockSize;
        }

        /** Runs constant blocks of 1.0 until the gains stand at their targets. */
        void settle()
        {
            node.updateGains();

            while (node.getLeftGain().getSamplesLeft() > 0 || node.getRightGain().getSamplesLeft() > 0)
            {
                auto block = constantBlock (2, 256, 0.0f);
                node.applyGains (block);
            }
        }

        static juce::AudioBuffer<float> constantBlock (int numChannels, int numSamples, float value)
        {
            juce::AudioBuffer<float> block (numChannels, numSamples);

            for (int channel = 0; channel < numChannels; ++channel)
                juce::FloatVectorOperations::fill (block.getWritePointer (channel), value, numSamples);

            return block;
        }

        TemporaryAppData appData;
        AudioNode node;
    };

    struct PanCase
    {
        float pan, volume, left, right;
    };
}

TEST_F (AudioNodeTest, PanAndVolumeGiveTheGainLaw)
{
    const PanCase cases[] = {
        { 0.0f,     0.0f,   centreGain,                          centreGain },
        { -50.0f,   0.0f,   std::pow (10.0f, -1.0f / 20.0f),     std::pow (10.0f, -9.0f / 20.0f) },
        { 50.0f,    0.0f,   std::pow (10.0f, -9.0f / 20.0f),     std::pow (10.0f, -1.0f / 20.0f) },
        { -100.0f,  0.0f,   0.9965173f,                          0.0f },
        { -95.0f,   0.0f,   std::pow (10.0f, (3.0f - 3.0f / 0.975f) / 20.0f), 0.0f },
        { -94.0f,   0.0f,   std::pow (10.0f, (3.0f - 3.0f / 0.97f) / 20.0f),  1.41e-5f },
        { 0.0f,     -80.0f, 0.0001f * centreGain,                0.0001f * centreGain },
    };

    setDevice (44100.0, 512);

    for (const auto& c : cases)
    {
        node.panParam->setUnitValue (c.pan);
        node.volumeParam->setUnitValue (c.volume);
        node.updateGains();

        SCOPED_TRACE (juce::String ("pan ") + juce::String (c.pan) + " volume " + juce::String (c.volume));
        EXPECT_NEAR (node.getLeftGain().getTargetValue(), c.left, c.left * 1.0e-3f + 1.0e-9f);
        EXPECT_NEAR (node.getRightGain().getTargetValue(), c.right, c.right * 1.0e-2f + 1.0e-9f);

        if (c.right == 0.0f)
            EXPECT_EQ (node.getRightGain().getTargetValue(), 0.0f);
    }
}

TEST_F (AudioNodeTest, OutputScaleHalvesBothGains)
{
    node.setOutputScale (0.5f);
    node.updateGains();

    EXPECT_NEAR (node.getLeftGain().getTargetValue(), 0.5f * centreGain, 1.0e-6f);
    EXPECT_NEAR (node.getRightGain().getTargetValue(), 0.5f * centreGain, 1.0e-6f);
}

TEST_F (AudioNodeTest, FirstBlockFadesInFromSilenceOverTenMilliseconds)
{
    setDevice (48000.0, 512);
    auto block = constantBlock (2, 512, 1.0f);

    node.updateGains();
    node.applyGains (block);

    // 480 samples at 48 kHz; JUCE's ramp stretches over the block that holds the end.
    const auto end = centreGain;

    for (int k : { 0, 100, 256, 511 })
        EXPECT_NEAR (block.getSample (0, k), end * (float) k / 512.0f, 1.0e-5f) << k;

    auto next = constantBlock (2, 512, 1.0f);
    node.applyGains (next);
    EXPECT_FLOAT_EQ (next.getSample (1, 0), centreGain);
    EXPECT_FLOAT_EQ (next.getSample (1, 511), centreGain);
}

TEST_F (AudioNodeTest, MuteRampsToSilenceAcrossBlocks)
{
    setDevice (44100.0, 256);
    settle();

    node.muteParam->setUnitValue (1.0f);
    node.updateGains();
    EXPECT_EQ (node.getLeftGain().getRampLength(), 441);

    auto first = constantBlock (2, 256, 1.0f);
    node.applyGains (first);

    for (int k : { 0, 128, 255 })
        EXPECT_NEAR (first.getSample (0, k), centreGain * (1.0f - (float) k / 441.0f), 1.0e-5f) << k;

    // The second block continues from where the first stopped and lands on 0 at its end.
    auto second = constantBlock (2, 256, 1.0f);
    node.applyGains (second);
    EXPECT_NEAR (second.getSample (1, 0), centreGain * 185.0f / 441.0f, 1.0e-5f);
    EXPECT_LT (second.getSample (1, 255), 0.005f);
    EXPECT_EQ (node.getLeftGain().getCurrentValue(), 0.0f);

    auto third = constantBlock (2, 256, 1.0f);
    node.applyGains (third);
    EXPECT_EQ (third.getMagnitude (0, 256), 0.0f);
    EXPECT_EQ (third.getMagnitude (1, 0, 256), 0.0f);
}

TEST_F (AudioNodeTest, NoRunningDeviceLeavesTheBlockUntouched)
{
    setDevice (0.0, 512);
    auto block = constantBlock (2, 512, 0.25f);

    node.updateGains();
    node.applyGains (block);

    EXPECT_EQ (block.getMagnitude (0, 512), 0.25f);
    EXPECT_EQ (node.getLeftGain().getRampLength(), 0);
}

TEST_F (AudioNodeTest, ScalesOnlyTheFirstTwoChannels)
{
    setDevice (44100.0, 256);
    settle();

    auto mono = constantBlock (1, 256, 1.0f);
    node.applyGains (mono);
    EXPECT_FLOAT_EQ (mono.getSample (0, 100), centreGain);

    auto wide = constantBlock (3, 256, 1.0f);
    node.applyGains (wide);
    EXPECT_FLOAT_EQ (wide.getSample (1, 100), centreGain);
    EXPECT_EQ (wide.getSample (2, 100), 1.0f);
}

TEST_F (AudioNodeTest, WorkBufferGrowsWithTheDeviceBlockAndNeverShrinks)
{
    EXPECT_EQ (node.workBuffer.getNumSamples(), 512);

    setDevice (44100.0, 1024);
    node.prepare();
    EXPECT_EQ (node.workBuffer.getNumSamples(), 1024);
    EXPECT_EQ (node.workLength, 1024);

    setDevice (44100.0, 256);
    node.prepare();
    EXPECT_EQ (node.workBuffer.getNumSamples(), 1024);

    node.reserveWorkBuffer (128);
    EXPECT_EQ (node.workBuffer.getNumSamples(), 1024);
}

TEST_F (AudioNodeTest, VolumeControlIsSkewedTowardsTheTop)
{
    EXPECT_NEAR (node.volumeParam->getDefaultValue(), 0.9302326f, 1.0e-6f);
    EXPECT_NEAR (node.volumeParam->getNormalisableRange().convertFrom0to1 (0.5f), -7.7f, 0.05f);
    EXPECT_NEAR (node.volumeParam->getNormalisableRange().convertFrom0to1 (0.75f), 0.0f, 0.5f);
    EXPECT_EQ (node.volumeParam->getUnits(), "dB");
    EXPECT_EQ (node.panParam->getUnits(), "%");
    EXPECT_EQ (node.soloParam->getDisplayName(), "S");
    EXPECT_EQ (node.muteParam->getMidiMode(), 1);
    EXPECT_FALSE (node.soloEnabled);
}

TEST_F (AudioNodeTest, StateRoundTripsAllFourParameters)
{
    node.volumeParam->setUnitValue (-12.0f);
    node.panParam->setUnitValue (30.0f);
    node.muteParam->setUnitValue (1.0f);
    node.soloParam->setUnitValue (1.0f);

    juce::ValueTree tree ("node");
    node.writeState (tree);

    AudioNode other;
    other.readState (tree);

    EXPECT_NEAR (other.volumeParam->getUnitValue(), -12.0f, 1.0e-3f);
    EXPECT_NEAR (other.panParam->getUnitValue(), 30.0f, 1.0e-3f);
    EXPECT_EQ (other.muteParam->getUnitValue(), 1.0f);
    EXPECT_EQ (other.soloParam->getUnitValue(), 1.0f);
}

//==============================================================================
TEST_F (AudioNodeTest, MetersJumpUpAndDecayByFivePercent)
{
    node.measureInput (constantBlock (2, 256, 0.5f));
    EXPECT_FLOAT_EQ (node.inputRms[0], 0.5f);
    EXPECT_FLOAT_EQ (node.inputPeak[1], 0.5f);

    node.measureInput (constantBlock (2, 256, 0.0f));
    EXPECT_FLOAT_EQ (node.inputRms[0], 0.5f * 0.95f);
    EXPECT_FLOAT_EQ (node.inputPeak[1], 0.5f * 0.95f);

    juce::AudioBuffer<float> silent (2, 256);
    silent.clear();

    for (int i = 0; i < 300; ++i)
        node.measureInput (silent);

    EXPECT_EQ (node.inputRms[0], 0.0f);
    EXPECT_EQ (node.inputPeak[0], 0.0f);
    EXPECT_EQ (node.outputRms[0], 0.0f);
}

TEST_F (AudioNodeTest, MetersStayFiniteAndInRangeForBrokenSamples)
{
    auto block = constantBlock (2, 64, 0.1f);
    block.setSample (0, 3, std::numeric_limits<float>::quiet_NaN());
    block.setSample (1, 7, std::numeric_limits<float>::infinity());
    node.measureOutput (block);

    for (auto* readings : { &node.outputRms, &node.outputPeak })
        for (int channel = 0; channel < 2; ++channel)
        {
            EXPECT_TRUE (std::isfinite ((*readings)[channel]));
            EXPECT_GE ((*readings)[channel], 0.0f);
            EXPECT_LE ((*readings)[channel], 1.0f);
        }

    node.measureOutput (constantBlock (2, 64, 1.0e6f));
    EXPECT_EQ (node.outputRms[0], 1.0f);
}

TEST_F (AudioNodeTest, WideBlocksAreMeteredUpToEightChannelsInPlace)
{
    const auto* firstEntry = &node.outputRms.getReference (0);

    node.measureOutput (constantBlock (10, 64, 0.25f));

    EXPECT_EQ (node.outputRms.size(), LevelMeter::maxChannels);
    EXPECT_EQ (&node.outputRms.getReference (0), firstEntry);
    EXPECT_FLOAT_EQ (node.outputRms[7], 0.25f);
}

// Each measurement publishes channels 0 and 1 of the readings it updated, and only those, for
// the meters that read them on other threads.
TEST_F (AudioNodeTest, EachMeasurementPublishesItsReadings)
{
    const auto leftHalfRightQuarter = [] (int numSamples)
    {
        auto block = constantBlock (2, numSamples, 0.5f);
        block.applyGain (1, 0, numSamples, 0.5f);
        return block;
    };

    const struct { const char* what; std::function<void (AudioNode&)> measure; bool output; } cases[] = {
        { "input", [&] (AudioNode& n) { n.measureInput (leftHalfRightQuarter (256)); }, false },
        { "output", [&] (AudioNode& n) { n.measureOutput (leftHalfRightQuarter (256)); }, true },
        { "work buffer", [&] (AudioNode& n)
            {
                n.prepare();
                n.workBuffer.makeCopyOf (leftHalfRightQuarter (n.workBuffer.getNumSamples()));
                n.updateLevelMeter();
            }, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        AudioNode measured;
        c.measure (measured);

        const auto& shown = c.output ? measured.getPublishedOutput() : measured.getPublishedInput();
        const auto& other = c.output ? measured.getPublishedInput() : measured.getPublishedOutput();
        EXPECT_FLOAT_EQ (shown.getRms (0), 0.5f);
        EXPECT_FLOAT_EQ (shown.getRms (1), 0.25f);
        EXPECT_FLOAT_EQ (shown.getPeak (0), 0.5f);
        EXPECT_FLOAT_EQ (shown.getPeak (1), 0.25f);
        EXPECT_EQ (other.getRms (0), 0.0f);
        EXPECT_EQ (other.getPeak (1), 0.0f);
    }
}
