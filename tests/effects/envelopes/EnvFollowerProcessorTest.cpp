/*
 * Feeds sine, silent, noise and constant blocks through the envelope follower and checks the
 * generator's stage and the envelope value left after a block. The fixture prepares one follower
 * at 48 kHz with 10 ms blocks, so time is counted in blocks, and state carries over from one run
 * to the next within a test. The RMS level of a block, in decibels, is held against a threshold:
 * above it an idle envelope attacks, below it a running one releases, and exactly on it neither
 * happens.
 */
#include "effects/base/InternalEffectFactory.h"
#include "effects/envelopes/EnvFollowerProcessor.h"

#include "appdata/MySharedData.h"
#include "support/AllocationCounter.h"
#include "support/effects/TestSignals.h"

#include <gtest/gtest.h>

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 480;   // 10 ms

    class EnvFollowerTest  : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            follower.setPlayHead (&follower.shared->playHead);
            follower.prepareToPlay (sampleRate, blockSize);
            // In blocks of 10 ms the attack lasts two, the decay three and the release four. The
            // block counts in the tests rest on these times.
            parameter (EnvFollowerProcessor::attackIndex).setUnitValue (20.0f);
            parameter (EnvFollowerProcessor::decayIndex).setUnitValue (30.0f);
            parameter (EnvFollowerProcessor::releaseIndex).setUnitValue (40.0f);
        }

        MidiParam& parameter (EnvFollowerProcessor::ParameterIndex index)  { return follower.getEffectParameter (index); }

        /** A stereo sine block at the given level in dBFS (peak). */
        static juce::AudioBuffer<float> toneBlock (float decibels, int numSamples = blockSize, int channels = 2)
        {
            // A cycle is 48 samples, so a full block holds ten whole cycles and its RMS lies 3 dB
            // below the peak: -12 dBFS gives about -15 dB.
            auto block = sineBlock (1000.0, sampleRate, numSamples, 0, channels);
            block.applyGain (juce::Decibels::decibelsToGain (decibels));
            return block;
        }

        static juce::AudioBuffer<float> silentBlock()
        {
            juce::AudioBuffer<float> block (2, blockSize);
            block.clear();
            return block;
        }

        // Takes the block by value, so the caller's buffer stays as it was and can be run again.
        float run (juce::AudioBuffer<float> block)
        {
            juce::MidiBuffer midi;
            follower.processBlock (block, midi);
            return follower.envelopeLeft;
        }

        EnvFollowerProcessor follower;
    };
}

TEST_F (EnvFollowerTest, NewFollowerIsOffWithPercentSustainAndDecay)
{
    EnvFollowerProcessor fresh;
    EXPECT_EQ (fresh.enabledParam.getUnitValue(), 0.0f);
    EXPECT_EQ (fresh.getName(), "Envelope Follower");
    EXPECT_EQ (fresh.getEffectParameter (EnvFollowerProcessor::sustainIndex).getUnits(), "%");
    EXPECT_EQ (fresh.getEffectParameter (EnvFollowerProcessor::sustainIndex).getUnitValue(), 0.0f);
    EXPECT_TRUE (fresh.generator.isDecayEnabled());
    EXPECT_NEAR (fresh.getEffectParameter (EnvFollowerProcessor::thresholdIndex).getUnitValue(), -40.0f, 1e-4f);

    const char* names[] { "Mode", "Threshold", "Attack", "Decay", "Sustain", "Release", "Attack Slope", "Release Slope" };

    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (fresh.getEffectParameter ((EnvFollowerProcessor::ParameterIndex) i).getName (64), names[i]);

    // The shared handles move the generator's own parameters.
    fresh.getEffectParameter (EnvFollowerProcessor::attackIndex).setUnitValue (123.0f);
    EXPECT_NEAR (fresh.generator.attackParam.getUnitValue(), 123.0f, 0.01f);

    auto made = createInternalEffect (1);
    ASSERT_NE (made, nullptr);
    EXPECT_EQ (made->getName(), "Envelope Follower");
}

TEST_F (EnvFollowerTest, LoudInputAttacksAndSilenceReleases)
{
    // With the default sustain of 0 % the level would fall back to 0 after the attack instead of
    // holding at 1.
    parameter (EnvFollowerProcessor::sustainIndex).setUnitValue (100.0f);

    // One block is half of the 20 ms attack, so the level should be somewhere around 0.5; the wide
    // bounds leave room for a curved slope.
    auto level = run (toneBlock (-12.0f));
    EXPECT_EQ (follower.generator.getStage(), AdsrStage::Attack);
    EXPECT_GT (level, 0.3f);
    EXPECT_LT (level, 0.7f);

    for (int i = 0; i < 10; ++i)
        level = run (toneBlock (-12.0f));

    EXPECT_FLOAT_EQ (level, 1.0f);
    EXPECT_EQ (follower.generator.getStage(), AdsrStage::Sustain);

    run (silentBlock());   // zeros after setSize
    EXPECT_EQ (follower.generator.getStage(), AdsrStage::Release);
    EXPECT_LT (follower.envelopeLeft, 1.0f);

    // With the block above this makes 70 ms of silence against a release of 40 ms, so the envelope
    // has time to reach 0 and go idle.
    for (int i = 0; i < 6; ++i)
        level = run (silentBlock());

    EXPECT_EQ (level, 0.0f);
    EXPECT_EQ (follower.generator.getStage(), AdsrStage::Idle);
}

TEST_F (EnvFollowerTest, SteadyToneDoesNotRetriggerUntilTheEnvelopeHasDecayed)
{
    // Sustain 0 %: the envelope falls to 0 during the tone, then the next loud block attacks anew.
    std::vector<AdsrStage> stages;
    std::vector<float> levels;

    // Attack and decay take 50 of these 120 ms, which leaves several blocks for the restart. Level
    // and stage are pushed in pairs, so a position found in one vector is valid in the other.
    for (int i = 0; i < 12; ++i)
    {
        levels.push_back (run (toneBlock (-12.0f)));
        stages.push_back (follower.generator.getStage());
    }

    const auto firstSustain = std::find (stages.begin(), stages.end(), AdsrStage::Sustain);
    ASSERT_NE (firstSustain, stages.end());
    EXPECT_EQ (levels[(size_t) (firstSustain - stages.begin())], 0.0f);

    // Attack and decay ran without restarting: the level rose, then fell monotonically.
    const auto peak = std::max_element (levels.begin(), levels.end());
    EXPECT_TRUE (std::is_sorted (levels.begin(), peak + 1));
    EXPECT_TRUE (std::is_sorted (peak, levels.begin() + (firstSustain - stages.begin()) + 1, std::greater<float>()));

    // After the sustain at 0 a new attack starts.
    const auto restart = std::find (firstSustain, stages.end(), AdsrStage::Attack);
    // The search begins at the sustain, as the stages before it hold the first attack and would
    // match at once.
    EXPECT_NE (restart, stages.end());
}

TEST_F (EnvFollowerTest, MonoBlocksUseTheLastStereoRightLevel)
{
    auto& threshold = parameter (EnvFollowerProcessor::thresholdIndex);
    threshold.setUnitValue (-30.0f);

    // Without a stereo block before, the right level is 0: a mono tone at -24 dB peak (-27 dB RMS)
    // halves to about -33 dB, below the threshold.
    run (toneBlock (-24.0f, blockSize, 1));
    EXPECT_EQ (follower.inputLevelRight, 0.0f);
    EXPECT_EQ (follower.generator.getStage(), AdsrStage::Idle);

    // A loud stereo block stores its right level; the mono block after still averages with it.
    run (toneBlock (-12.0f));
    // The -12 dB tone has an RMS of about 0.178. Averaged with the nearly silent mono block it
    // gives about 0.089, or -21 dB, still above the -30 dB threshold, so no release starts.
    const auto storedRight = follower.inputLevelRight;
    run (toneBlock (-60.0f, blockSize, 1));
    EXPECT_EQ (follower.inputLevelRight, storedRight);
    EXPECT_NE (follower.generator.getStage(), AdsrStage::Release);
    EXPECT_EQ (follower.envelopeLeft, follower.envelopeRight);
}

TEST_F (EnvFollowerTest, AudioIsUntouchedAndModeChangesNothing)
{
    std::vector<float> withMode[2];

    for (int pass = 0; pass < 2; ++pass)
    {
        // Each pass gets a new follower and asks for the same noise blocks, so the two envelope
        // series start from equal states and can be compared value for value.
        EnvFollowerProcessor probe;
        probe.setPlayHead (&probe.shared->playHead);
        probe.prepareToPlay (sampleRate, blockSize);
        probe.getEffectParameter (EnvFollowerProcessor::modeIndex).setUnitValue ((float) pass);

        for (int i = 0; i < 8; ++i)
        {
            auto input = noiseBlock (blockSize, i);
            auto block = input;
            juce::MidiBuffer midi;
            probe.processBlock (block, midi);

            for (int c = 0; c < 2; ++c)
                ASSERT_EQ (std::memcmp (block.getReadPointer (c), input.getReadPointer (c), sizeof (float) * blockSize), 0);

            withMode[pass].push_back (probe.envelopeLeft);
        }
    }

    EXPECT_EQ (withMode[0], withMode[1]);
}

TEST_F (EnvFollowerTest, LevelAtTheThresholdNeitherTriggersNorReleases)
{
    // A constant block of value g has an RMS of g on both channels.
    auto& threshold = parameter (EnvFollowerProcessor::thresholdIndex);
    threshold.setUnitValue (-20.0f);
    const auto atThreshold = juce::Decibels::decibelsToGain (threshold.getUnitValue());
    // A rounding error on the way to gain and back would put the level just above or below the
    // threshold, and the test would then cover a different case.
    ASSERT_EQ (EnvFollowerProcessor::levelInDecibels (atThreshold), threshold.getUnitValue())
        << "the block level must land on the threshold exactly for this case";

    auto level = silentBlock();

    for (int c = 0; c < 2; ++c)
        juce::FloatVectorOperations::fill (level.getWritePointer (c), atThreshold, blockSize);

    run (level);
    EXPECT_EQ (follower.generator.getStage(), AdsrStage::Idle);

    parameter (EnvFollowerProcessor::sustainIndex).setUnitValue (100.0f);
    // The full-scale tone covers the first half of the attack and the block on the threshold the
    // second. The envelope therefore arrives at 1 and enters the decay, where a sustain of 100 %
    // keeps it at 1.
    run (toneBlock (0.0f));
    run (level);
    EXPECT_EQ (follower.generator.getStage(), AdsrStage::Decay) << "the running attack went on, unreleased";
    EXPECT_FLOAT_EQ (follower.envelopeLeft, 1.0f);
}

TEST_F (EnvFollowerTest, HistoriesReceiveOneLevelAndOneEnvelopeValuePerBlock)
{
    run (toneBlock (-12.0f));
    run (silentBlock());

    float levels[2] {}, envelopes[2] {};
    ASSERT_EQ (follower.levelHistory.read (levels, 2), 2);
    ASSERT_EQ (follower.envelopeHistory.read (envelopes, 2), 2);
    EXPECT_NEAR (levels[0], -15.05f, 0.1f);   // RMS of a -12 dBFS sine
    EXPECT_EQ (levels[1], EnvFollowerProcessor::silentDecibels);
    EXPECT_GT (envelopes[0], 0.0f);
}

TEST_F (EnvFollowerTest, BlocksNeitherAllocateNorLeaveTheUnitRange)
{
    auto loud = toneBlock (-6.0f);
    auto shortBlock = toneBlock (-6.0f, 33);
    auto mono = toneBlock (-6.0f, blockSize, 1);
    juce::AudioBuffer<float> empty (2, 0);
    juce::MidiBuffer midi;
    // This block runs before the counter exists, so anything it allocates is not counted.
    run (loud);

    AllocationCounter counter;

    for (int i = 0; i < 10; ++i)
    {
        for (auto* block : { &loud, &shortBlock, &mono, &empty })
        {
            // Called directly because run copies its argument, and that copy would allocate.
            follower.processBlock (*block, midi);
            EXPECT_GE (follower.envelopeLeft, 0.0f);
            EXPECT_LE (follower.envelopeLeft, 1.0f);
        }
    }

    EXPECT_EQ (counter.getCount(), 0u);
}
