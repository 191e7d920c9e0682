/*
 * Drives a prepared effect block by block and checks its parameters, signal path, meters, runaway
 * protection and impulse loading. Most tests set the mix first: 0 leaves the dry path, whose
 * output can be calculated exactly, and 100 leaves the convolved one, which is measured with
 * impulses. Constant blocks then make gain and clipping readable from one sample. The last tests
 * cover the audio thread's duties, which are to allocate nothing in steady use and to stay finite
 * while another thread works the controls.
 */
#include "effects/base/InternalEffectFactory.h"
#include "support/AllocationCounter.h"
#include "support/ServiceSwitchedOff.h"
#include "support/effects/BadBlockRun.h"
#include "GrivelleFixture.h"

#include <limits>
#include <thread>

namespace
{
    // The cubic meets the limits without a step: at x = 1 it gives 1.5 - 0.5 = 1. For 0.5 it gives
    // 0.75 - 0.0625 = 0.6875, the figure several tests expect.
    float softClipped (float x)
    {
        return x > 1.0f ? 1.0f : (x < -1.0f ? -1.0f : 1.5f * x - 0.5f * x * x * x);
    }
}

class GrivelleTest  : public GrivelleFixture
{
protected:
    GrivelleTest()
    {
        makeEffect();
        prepare();
    }

    ServiceSwitchedOff offline;
};

TEST_F (GrivelleTest, FactoryMakesItUnderItsNumberAndTheOldOne)
{
    for (const auto number : { GrivelleProcessor::effectTypeNumber, GrivelleProcessor::legacyEffectTypeNumber })
    {
        auto created = createInternalEffect (number);
        ASSERT_NE (created, nullptr) << number;
        EXPECT_EQ (created->getName(), "Grivelle");
        // The legacy number is accepted for creation only; the effect and its description report
        // the current number, whichever one was asked for.
        EXPECT_EQ (created->getEffectType(), GrivelleProcessor::effectTypeNumber);

        juce::PluginDescription description;
        created->fillInPluginDescription (description);
        EXPECT_EQ (description.uniqueId, GrivelleProcessor::effectTypeNumber);
    }
}

TEST_F (GrivelleTest, ParametersAreNamedAndLinkedInTableOrder)
{
    const struct { Index index; const char* name; const char* unit; } table[] {
        { Index::mixIndex, "Mix", "%" },        { Index::pushIndex, "Push", "dB" },
        { Index::preDelayIndex, "PreDelay", "ms" }, { Index::hiIndex, "Hi", "dB" },
        { Index::midHiIndex, "Mid Hi", "dB" },  { Index::midIndex, "Mid", "dB" },
        { Index::loIndex, "Lo", "dB" },         { Index::outIndex, "Out", "dB" },
    };

    // The cast selects the count of the ObjectWithParamArray base. A parameter added to the effect
    // needs a row in the table, or this stops the test.
    ASSERT_EQ (static_cast<const ObjectWithParamArray&> (*effect).getNumParameters(), (int) std::size (table));

    for (const auto& row : table)
    {
        EXPECT_EQ (parameter (row.index).getName (32), row.name);
        EXPECT_EQ (parameter (row.index).getUnits(), row.unit) << row.name;
    }

    using EQ = MultiBandEQProcessor;
    using Comp = CompressorProcessor;
    EXPECT_EQ (parameter (Index::mixIndex).getValueObject(), effect->mixParam.getValueObject());
    // Push and the bands belong to inner processors, so these lines check that the outer parameter
    // matches the value object of the stage it controls.
    EXPECT_EQ (parameter (Index::pushIndex).getValueObject(), effect->compressor.getEffectParameter (Comp::preGainIndex).getValueObject());
    EXPECT_EQ (parameter (Index::hiIndex).getValueObject(), effect->equaliser.getEffectParameter (EQ::hiIndex).getValueObject());
    EXPECT_EQ (parameter (Index::loIndex).getValueObject(), effect->equaliser.getEffectParameter (EQ::lowIndex).getValueObject());
    EXPECT_EQ (parameter (Index::outIndex).getValueObject(), effect->meterNode.volumeParam->getValueObject());

    EXPECT_FLOAT_EQ (parameter (Index::mixIndex).getDefaultValue(), 0.85f);
    EXPECT_FLOAT_EQ (parameter (Index::outIndex).getDefaultValue(), 80.0f / 86.0f);
    EXPECT_FLOAT_EQ (parameter (Index::preDelayIndex).getUnitValue(), 0.0f);
    EXPECT_FLOAT_EQ (effect->compressor.getEffectParameter (Comp::thresholdIndex).getUnitValue(), -16.0f);
    EXPECT_NEAR (effect->compressor.getEffectParameter (Comp::ratioIndex).getProportion(), 0.75f, 1.0e-4f);
    EXPECT_EQ (effect->getTailLengthSeconds(), 1.0);
}

TEST_F (GrivelleTest, DryPathIsOnlySoftClipped)
{
    parameter (Index::mixIndex).setUnitValue (0.0f);

    for (const auto input : { 1.2f, 0.5f, -0.5f, -3.0f, 0.1f })
    {
        auto block = constantBlock (input);
        process (block);

        // Reading the last sample gives the new mix a whole block to take effect. The inputs reach
        // both limits: 1.2 becomes 1 and -3 becomes -1, while 0.1 becomes 0.1495.
        for (int channel = 0; channel < 2; ++channel)
            EXPECT_FLOAT_EQ (block.getSample (channel, blockSize - 1), softClipped (input)) << input;
    }

    auto block = constantBlock (0.5f);
    process (block);
    // With the mix long settled, the very first sample must be exact too, so the dry path adds no
    // delay.
    EXPECT_FLOAT_EQ (block.getSample (0, 0), 0.6875f);
    EXPECT_FLOAT_EQ (constantBlock (1.2f).getSample (0, 0), 1.2f);

    // "Out" scales before the clipper.
    parameter (Index::outIndex).setUnitValue (-6.0f);
    auto quieter = constantBlock (0.5f);
    process (quieter);
    // The order shows in the numbers: 0.5 scaled by 0.501 is 0.2506, which clips to about 0.368.
    // Clipping first and scaling afterwards would give about 0.345.
    EXPECT_NEAR (quieter.getSample (0, 7), softClipped (0.5f * juce::Decibels::decibelsToGain (-6.0f)), 1.0e-5f);
}

TEST_F (GrivelleTest, WhileLoadingOnlyTheDryShareIsHeard)
{
    parameter (Index::mixIndex).setUnitValue (40.0f);
    effect->isLoadingPreset = true;

    auto block = constantBlock (0.2f);
    process (block);
    effect->isLoadingPreset = false;

    // The wet 40 % is missing and the dry part is not raised to make up for it: 0.2 * 0.6 = 0.12,
    // which the clipper turns into about 0.179.
    for (int channel = 0; channel < 2; ++channel)
        EXPECT_NEAR (block.getSample (channel, 100), softClipped (0.2f * 0.6f), 1.0e-6f);
}

TEST_F (GrivelleTest, PreDelayMovesTheEchoByItsTime)
{
    parameter (Index::mixIndex).setUnitValue (100.0f);
    // The window must hold the delayed peak: 200 ms at 48 kHz is 9600 samples, which leaves 2400
    // for the convolution's own delay.
    const auto length = 12000;

    const auto undelayed = peakPosition (impulseAnswer (length));
    parameter (Index::preDelayIndex).setUnitValue (200.0f);
    const auto delayed = peakPosition (impulseAnswer (length));

    EXPECT_LE (undelayed, effect->getLatencySamples());
    // Taking the difference cancels the position of the peak within the impulse and any latency,
    // so only the pre-delay remains.
    EXPECT_EQ (delayed - undelayed, 9600);
}

TEST_F (GrivelleTest, LatencyIsTheConvolutions)
{
    EXPECT_EQ (effect->getLatencySamples(), effect->convolution.getLatencySamples());

    effect->prepareToPlay (sampleRate, 256);
    EXPECT_EQ (effect->getLatencySamples(), effect->convolution.getLatencySamples());
}

TEST_F (GrivelleTest, MetersJumpUpAndFallATenthOfTheDistance)
{
    parameter (Index::mixIndex).setUnitValue (0.0f);

    auto loud = constantBlock (0.5f);
    process (loud);
    // The meter shows 0.5 and not the clipped 0.6875, so the level is taken before the clipper.
    EXPECT_FLOAT_EQ (effect->outputLevels[0].load(), 0.5f);
    EXPECT_FLOAT_EQ (effect->outputLevels[1].load(), 0.5f);

    // With silence coming in, each block keeps nine tenths of the last level: 0.5, 0.45, 0.405,
    // 0.3645.
    const float expected[] { 0.45f, 0.405f, 0.3645f };

    for (const auto level : expected)
    {
        auto quiet = constantBlock (0.0f);
        process (quiet);
        EXPECT_NEAR (effect->outputLevels[0].load(), level, 1.0e-6f);
    }

    // A mono block leaves the right meter falling.
    auto mono = constantBlock (0.8f, 1);
    process (mono);
    EXPECT_FLOAT_EQ (effect->outputLevels[0].load(), 0.8f);
    EXPECT_NEAR (effect->outputLevels[1].load(), 0.9f * 0.3645f, 1.0e-6f);
}

TEST_F (GrivelleTest, RunawayOutputSilencesUntilCleared)
{
    parameter (Index::mixIndex).setUnitValue (0.0f);

    auto runaway = constantBlock (60.0f);
    process (runaway);
    // 60 trips the detector and 40, at the end of this test, does not, so the limit lies between
    // them. The block that trips it is already silenced.
    EXPECT_TRUE (effect->feedbackDetected.load());
    EXPECT_EQ (runaway.getMagnitude (0, blockSize), 0.0f);

    // An ordinary block stays silent as well, because the flag holds until something outside the
    // audio path resets it.
    auto next = constantBlock (0.5f);
    process (next);
    EXPECT_EQ (next.getMagnitude (0, blockSize), 0.0f);

    // The flag is not part of the state.
    effect->feedbackDetected = false;
    auto state = effect->createStateXml();
    ASSERT_NE (state, nullptr);
    EXPECT_FALSE (state->toString().containsIgnoreCase ("feedback"));

    auto cleared = constantBlock (0.5f);
    process (cleared);
    EXPECT_FLOAT_EQ (cleared.getSample (0, 3), 0.6875f);

    // Loud but below the limit is only clipped.
    auto loud = constantBlock (40.0f);
    process (loud);
    EXPECT_FALSE (effect->feedbackDetected.load());
    EXPECT_FLOAT_EQ (loud.getSample (1, 3), 1.0f);
}

TEST_F (GrivelleTest, BadBlocksGiveFiniteOutput)
{
    parameter (Index::mixIndex).setUnitValue (100.0f);
    EXPECT_TRUE (finiteThroughBadBlocks (*effect, blockSize));

    // After a non-finite block the stages still answer.
    auto broken = constantBlock (std::numeric_limits<float>::infinity());
    process (broken);
    EXPECT_EQ (broken.getMagnitude (0, blockSize), 0.0f);
    EXPECT_GT (peakPosition (impulseAnswer (2048)), -1);
    EXPECT_TRUE (std::isfinite (effect->outputLevels[0].load()));

    // No usable rate: blocks pass without a pre-delay and nothing breaks.
    effect->prepareToPlay (0.0, blockSize);
    auto block = constantBlock (0.5f);
    process (block);
    EXPECT_TRUE (std::isfinite (block.getSample (0, 0)));
}

TEST_F (GrivelleTest, OutputCarriesTheImpulseFile)
{
    parameter (Index::mixIndex).setUnitValue (100.0f);
    const auto length = 4800;
    const auto file = decayingNoiseFile (length);
    effect->loadImpulseFile (file.getFullPathName());
    EXPECT_EQ (effect->currentImpulseFile(), file.getFullPathName());

    // Correlation of the answer with the response, where the answer starts.
    const auto correlation = [this, length] (const std::vector<float>& answer)
    {
        auto offset = 0;

        // Skips the exact zeros ahead of the answer. The bound leaves length samples after offset,
        // so the reads below stay inside the vector.
        while (offset < (int) answer.size() - length && answer[(size_t) offset] == 0.0f)
            ++offset;

        double product = 0.0, answerEnergy = 0.0, responseEnergy = 0.0;

        for (int i = 0; i < length; ++i)
        {
            const auto a = (double) answer[(size_t) (i + offset)];
            const auto r = (double) noise.getSample (0, i);
            product += a * r;
            answerEnergy += a * a;
            responseEnergy += r * r;
        }

        // Dividing by both energies removes the overall gain, so only the shape counts and a
        // perfect match gives 1. A silent answer returns 0 instead of dividing by zero.
        return answerEnergy > 0.0 ? product / std::sqrt (answerEnergy * responseEnergy) : 0.0;
    };

    // The height of 0.01 keeps levels low, where the clipper is close to a plain gain of 1.5 and
    // hardly bends the shape being compared.
    const auto carried = pumpMessagesUntil ([&] { return correlation (impulseAnswer (length + 2 * blockSize, 0.01f)) > 0.95; },
                                            loadTimeoutMs);
    EXPECT_TRUE (carried);

    // Paths that name no file change nothing.
    for (const auto& path : { juce::String(), file.getParentDirectory().getFullPathName(), file.getSiblingFile ("gone.wav").getFullPathName() })
    {
        effect->loadImpulseFile (path);
        EXPECT_EQ (effect->currentImpulseFile(), file.getFullPathName());
    }
}

TEST_F (GrivelleTest, SteadyBlocksAllocateNothing)
{
    parameter (Index::mixIndex).setUnitValue (60.0f);
    parameter (Index::preDelayIndex).setUnitValue (35.0f);
    auto source = noiseBlock (blockSize, 3);
    auto block = source;
    juce::MidiBuffer midi;

    // Warm-up blocks let any first-use allocation happen before the counter exists.
    for (int i = 0; i < 4; ++i)
    {
        block.makeCopyOf (source, true);
        effect->processBlock (block, midi);
    }

    AllocationCounter counter;

    for (int i = 0; i < 16; ++i)
    {
        // Processing overwrites the block, so it is refilled each time. Passing true keeps the
        // buffer's memory, so the refill itself adds nothing to the count.
        block.makeCopyOf (source, true);
        effect->processBlock (block, midi);
    }

    EXPECT_EQ (counter.getCount(), 0u);
}

TEST_F (GrivelleTest, PanelThreadsMeetTheAudioThreadWithoutLocks)
{
    parameter (Index::mixIndex).setUnitValue (100.0f);
    const auto file = decayingNoiseFile (2400);
    std::atomic<bool> running { true };

    // The panel reads the meters, clears the alert and chooses impulses while blocks run.
    std::thread panel ([&]
    {
        auto reads = 0.0f;

        for (int round = 0; running.load(); ++round)
        {
            reads += effect->outputLevels[0].load() + effect->outputLevels[1].load();
            effect->feedbackDetected = false;

            if (round % 50 == 0)
                effect->loadImpulseFile (file.getFullPathName());

            juce::Thread::yield();
        }

        EXPECT_TRUE (std::isfinite (reads));
    });

    auto finite = true;

    for (int i = 0; i < 300; ++i)
    {
        auto block = noiseBlock (blockSize, i);
        // Every tenth block is made 400 times louder than the rest to provoke the runaway detector
        // while the panel thread keeps clearing it.
        block.applyGain (i % 10 == 0 ? 80.0f : 0.2f);
        process (block);
        // Clipped or silenced, no sample may exceed 1, whichever state the flag is in when the
        // block runs.
        finite = finite && std::isfinite (block.getMagnitude (0, blockSize)) && block.getMagnitude (0, blockSize) <= 1.0f;
    }

    running = false;
    panel.join();
    EXPECT_TRUE (finite);
    EXPECT_EQ (effect->currentImpulseFile(), file.getFullPathName());
}
