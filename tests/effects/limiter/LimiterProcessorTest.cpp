/*
 * Drives a limiter built from three CompressorProcessor stages, used as compressor, gate and
 * expander, with sines, noise and damaged blocks. The fixture prepares one limiter per test
 * against a device rate and play head that live outside it, so it restores the rate and stops the
 * transport afterwards. Parameters are written on the limiter and read on the stages, or the other
 * way round, while the audio tests send blocks through processBlock, which works in place, and
 * compare levels, samples or history counts. The state test loads into a second limiter and must
 * let the message loop run before reading it.
 */
#include "effects/base/InternalEffectFactory.h"
#include "effects/limiter/LimiterProcessor.h"

#include "support/MessagePump.h"
#include "support/effects/BadBlockRun.h"
#include "support/effects/SteadyBlockAllocations.h"
#include "support/effects/TestSignals.h"

#include <gtest/gtest.h>

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 480;

    using L = LimiterProcessor::ParameterIndex;
    using C = CompressorProcessor::ParameterIndex;

    juce::AudioPlayHead::PositionInfo transport (bool isPlaying)
    {
        juce::AudioPlayHead::PositionInfo position;
        position.setIsPlaying (isPlaying);
        position.setBpm (120.0);
        return position;
    }

    /** A limiter prepared at 48 kHz on the shared transport. */
    class LimiterTest  : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // The rate belongs to an object the limiter only points to, so the old value is kept
            // for TearDown; otherwise 48 kHz would stay behind for the next user of that object.
            savedDeviceRate = limiter.shared->deviceSetup.sampleRate;
            limiter.shared->deviceSetup.sampleRate = sampleRate;
            limiter.setPlayHead (&limiter.shared->playHead);
            limiter.prepareToPlay (sampleRate, blockSize);
        }

        void TearDown() override
        {
            // Stops the transport whether or not the test started it.
            limiter.shared->playHead.setPosition (transport (false));
            limiter.shared->deviceSetup.sampleRate = savedDeviceRate;
        }

        MidiParam& parameter (L index)      { return limiter.getEffectParameter (index); }

        /** The steady level of a sine of that peak level (dBFS) through the limiter, in dB. */
        double steadyGainDb (float peakDb)
        {
            const auto gain = juce::Decibels::decibelsToGain (peakDb);
            double sumIn = 0.0, sumOut = 0.0;
            juce::MidiBuffer midi;

            // The offset moves on with the blocks, so the sine has no jump at block edges. One
            // period is 48 samples, so a block of 480 holds ten whole periods and its RMS does not
            // depend on the phase.
            for (int b = 0, offset = 0; b < 100; ++b, offset += blockSize)
            {
                auto block = sineBlock (1000.0, sampleRate, blockSize, offset);
                block.applyGain (gain);
                // Read before processBlock overwrites the block.
                const auto input = block.getRMSLevel (0, 0, blockSize);
                limiter.processBlock (block, midi);

                // The first 80 blocks (0.8 s) let the stages settle, also from an earlier call on
                // the same limiter; the last 20 (0.2 s) are measured.
                if (b >= 80)
                {
                    sumIn += juce::square ((double) input);
                    sumOut += juce::square ((double) block.getRMSLevel (0, 0, blockSize));
                }
            }

            // The sums hold squared levels, hence 10 and not 20: half the amplitude gives 10 log10
            // (0.25), about -6 dB.
            return 10.0 * std::log10 (sumOut / sumIn);
        }

        double savedDeviceRate = 0.0;
        LimiterProcessor limiter;
    };
}

TEST_F (LimiterTest, ParametersShareTheStagesValues)
{
    EXPECT_EQ (limiter.getName(), "Limiter");
    EXPECT_EQ (limiter.enabledParam.getUnitValue(), 1.0f);
    ASSERT_EQ (limiter.getParameters().size(), 14);

    struct Row { L index; const char* name; const char* identifier; CompressorProcessor* stage; C source; float value; };

    const Row rows[] {
        { L::preGainIndex, "Pregain", "PreGain", &limiter.compressor, C::preGainIndex, 0.0f },
        { L::compThresholdIndex, "Comp Threshold", "CompThreshold", &limiter.compressor, C::thresholdIndex, -15.0f },
        { L::compRatioIndex, "Comp Ratio", "CompRatio", &limiter.compressor, C::ratioIndex, 0.6f },
        { L::compAttackIndex, "Comp Attack", "CompAttack", &limiter.compressor, C::attackIndex, 1.0f },
        { L::compReleaseIndex, "Comp Release", "CompRelease", &limiter.compressor, C::releaseIndex, 70.0f },
        { L::expThresholdIndex, "Exp Threshold", "ExpThreshold", &limiter.expander, C::thresholdIndex, -15.0f },
        { L::expRatioIndex, "Exp Ratio", "ExpRatio", &limiter.expander, C::ratioIndex, 0.5f },
        { L::expAttackIndex, "Exp Attack", "ExpAttack", &limiter.expander, C::attackIndex, 1.0f },
        { L::expReleaseIndex, "Exp Release", "ExpRelease", &limiter.expander, C::releaseIndex, 10.0f },
        { L::gateThresholdIndex, "Gate Threshold", "GateThreshold", &limiter.gate, C::thresholdIndex, -15.0f },
        { L::gateRatioIndex, "Gate Ratio", "GateRatio", &limiter.gate, C::ratioIndex, 0.5f },
        { L::gateAttackIndex, "Gate Attack", "GateAttack", &limiter.gate, C::attackIndex, 1.0f },
        { L::gateReleaseIndex, "Gate Release", "GateRelease", &limiter.gate, C::releaseIndex, 10.0f },
        { L::postGainIndex, "Post Gain", "PostGain", &limiter.compressor, C::postGainIndex, 0.0f },
    };

    for (const auto& row : rows)
    {
        auto& shown = parameter (row.index);
        auto& source = row.stage->getEffectParameter (row.source);
        EXPECT_EQ (shown.getName (64), row.name);
        EXPECT_EQ (shown.getIdentifierText(), row.identifier);
        EXPECT_EQ (shown.getValueObject(), source.getValueObject()) << row.name;
        EXPECT_NEAR (shown.getUnitValue(), row.value, 1.0e-4f) << row.name;
    }

    // Written from both ends: -30 set on the limiter must reach the stage, and -6 set on the stage
    // must show on the limiter. A one-way copy would fail the second half.
    parameter (L::compThresholdIndex).setUnitValue (-30.0f);
    EXPECT_FLOAT_EQ (limiter.compressor.getEffectParameter (C::thresholdIndex).getUnitValue(), -30.0f);
    EXPECT_FLOAT_EQ (limiter.compressor.thresholdDb.load(), -30.0f);
    limiter.compressor.getEffectParameter (C::thresholdIndex).setUnitValue (-6.0f);
    EXPECT_FLOAT_EQ (parameter (L::compThresholdIndex).getUnitValue(), -6.0f);

    // The compressor stage's own set-up; the other two keep their construction values.
    auto& stage = limiter.compressor;
    EXPECT_NEAR (stage.getEffectParameter (C::kneeIndex).getProportion(), 0.7f, 1.0e-5f);
    EXPECT_NEAR (stage.getEffectParameter (C::ratioIndex).getProportion(), 0.6f, 1.0e-5f);
    EXPECT_EQ (stage.getEffectParameter (C::windowIndex).getUnitValue(), 256.0f);
    EXPECT_EQ (stage.getEffectParameter (C::lookaheadIndex).getUnitValue(), 0.0f);
    EXPECT_EQ (stage.getEffectParameter (C::softClipIndex).getUnitValue(), 1.0f);
    EXPECT_EQ (stage.getEffectParameter (C::autoReleaseIndex).getUnitValue(), 1.0f);
    EXPECT_EQ (limiter.gate.getEffectParameter (C::kneeIndex).getUnitValue(), 0.5f);
    EXPECT_EQ (limiter.expander.getEffectParameter (C::windowIndex).getUnitValue(), 256.0f);

    // The stages are one class, and this mode decides which way each of them changes the level.
    EXPECT_EQ (limiter.compressor.compressorMode.load(), CompressorProcessor::downwardCompression);
    EXPECT_EQ (limiter.expander.compressorMode.load(), CompressorProcessor::upwardCompression);
    EXPECT_EQ (limiter.gate.compressorMode.load(), CompressorProcessor::downwardExpansion);

    auto made = createInternalEffect (LimiterProcessor::effectTypeNumber);
    ASSERT_NE (made, nullptr);
    EXPECT_EQ (made->getName(), "Limiter");
}

TEST_F (LimiterTest, LoudSinesAreCompressedUnlessTheRatioIsZero)
{
    // A sine with a -3 dBFS peak is about -6 dB RMS, well above the -15 dB threshold.
    EXPECT_LT (steadyGainDb (-3.0f), -3.0);

    parameter (L::compRatioIndex).setUnitValue (0.0f);
    EXPECT_NEAR (steadyGainDb (-3.0f), 0.0, 0.5);
}

TEST_F (LimiterTest, TheGateRunsBeforeTheExpander)
{
    // At -30 dB RMS only the gate acts (7.5 dB lower); the expander must see what it left.
    steadyGainDb (-27.0f);

    const auto compressed = limiter.compressor.outputLevel.load();
    const auto gated = limiter.gate.outputLevel.load();
    // The level is 15 dB under the threshold, and a ratio of 0.5 turns that into 7.5 dB, a factor
    // of about 0.42. The limit of 0.7 leaves a margin but still fails a gate that does nothing,
    // which would give 1.
    EXPECT_LT (gated, 0.7f * compressed);
    // With the expander first, its input would be the compressor's output, which is off by more
    // than 0.3 of that level against the 0.001 allowed.
    EXPECT_NEAR (limiter.expander.inputLevel.load(), gated, 1.0e-3f * compressed);
}

TEST_F (LimiterTest, SwitchedOffPassesTheBlockAndStopsTheHistories)
{
    limiter.shared->playHead.setPosition (transport (true));

    // Adds up what waits in the first history FIFO of each stage. Nothing here reads them, so an
    // unchanged sum means that no stage has added to its history.
    const auto historyCount = [this]
    {
        int count = 0;

        for (auto* stage : { &limiter.compressor, &limiter.gate, &limiter.expander })
            count += stage->gainHistoryFifo[0].getNumReady();

        return count;
    };

    for (auto* stage : { &limiter.compressor, &limiter.gate, &limiter.expander })
        for (auto& fifo : stage->gainHistoryFifo)
            fifo.setSize (CompressorProcessor::historyCapacity);

    juce::MidiBuffer midi;
    auto block = noiseBlock (blockSize, 1);
    limiter.processBlock (block, midi);
    const auto afterRunning = historyCount();
    EXPECT_GT (afterRunning, 0);

    limiter.enabledParam.setUnitValue (0.0f);

    // Samples must match exactly from the first block after the switch, so a fade or a tail of the
    // earlier noise would fail.
    for (int b = 0; b < 4; ++b)
    {
        auto input = noiseBlock (blockSize, b);
        auto passed = input;
        limiter.processBlock (passed, midi);

        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < blockSize; ++i)
                ASSERT_EQ (passed.getSample (channel, i), input.getSample (channel, i));
    }

    EXPECT_EQ (historyCount(), afterRunning);
}

TEST_F (LimiterTest, ANullPlayHeadIsHandedOnAndChangesNothing)
{
    auto* playHead = &limiter.shared->playHead;
    // The null does not replace the play head given in SetUp: the limiter still reports that one,
    // and so does each stage.
    limiter.setPlayHead (nullptr);
    EXPECT_EQ (limiter.getPlayHead(), playHead);

    for (auto* stage : { &limiter.compressor, &limiter.gate, &limiter.expander })
        EXPECT_EQ (stage->getPlayHead(), playHead);

    // A new limiter without a play head hands none on, and its blocks come out silent.
    LimiterProcessor fresh;
    fresh.prepareToPlay (sampleRate, blockSize);
    fresh.setPlayHead (nullptr);
    EXPECT_EQ (fresh.compressor.getPlayHead(), nullptr);

    auto block = noiseBlock (blockSize, 5);
    juce::MidiBuffer midi;
    fresh.processBlock (block, midi);
    EXPECT_EQ (block.getMagnitude (0, blockSize), 0.0f);
}

TEST_F (LimiterTest, AReloadRestoresTheFourteenParametersOnly)
{
    parameter (L::gateThresholdIndex).setUnitValue (-40.0f);
    parameter (L::compAttackIndex).setUnitValue (5.0f);
    parameter (L::postGainIndex).setUnitValue (6.0f);
    // The knee and the expander's mode are not among the fourteen parameters, so these two changes
    // must be gone after the reload, leaving the construction values.
    limiter.compressor.getEffectParameter (C::kneeIndex).setUnitValue (0.1f);
    limiter.expander.setCompressorMode (CompressorProcessor::downwardCompression);

    juce::MemoryBlock state;
    limiter.getStateInformation (state);

    LimiterProcessor loaded;
    loaded.setStateInformation (state.getData(), (int) state.getSize());
    // Loading goes on through the message loop after setStateInformation returns, so values are
    // read only once the limiter is no longer busy.
    pumpMessages (20);
    ASSERT_TRUE (pumpMessagesUntil ([&loaded] { return ! loaded.isBusyLoading(); }));

    for (int i = 0; i < LimiterProcessor::numParameters; ++i)
        EXPECT_FLOAT_EQ (loaded.getEffectParameter ((L) i).getUnitValue(), parameter ((L) i).getUnitValue()) << i;

    EXPECT_NEAR (loaded.compressor.getEffectParameter (C::kneeIndex).getProportion(), 0.7f, 1.0e-5f);
    EXPECT_EQ (loaded.expander.compressorMode.load(), CompressorProcessor::upwardCompression);
}

TEST_F (LimiterTest, BadBlocksStayFiniteAndSteadyBlocksAllocateNothing)
{
    // The allocation count is taken on a limiter that has already been through the bad blocks, not
    // on a new one.
    EXPECT_TRUE (finiteThroughBadBlocks (limiter, blockSize));
    EXPECT_EQ (allocationsOverSteadyBlocks (limiter, blockSize), 0u);
}
