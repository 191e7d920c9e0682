/*
 * Tests ChorusProcessor on the modulation rig: its parameters, the conversion of delay and depth
 * to samples, the sound of its two paths, its stereo phase, its state and its steadiness. The
 * audio tests either follow an impulse through responseTo() or feed identical noise to both
 * channels and ask processStaysInPhase() whether they still match. The chorus keeps its sweep and
 * delayed signal from block to block, so the order and number of blocks matter in each test.
 */
#include "effects/base/InternalEffectFactory.h"
#include "effects/chorus/ChorusProcessor.h"
#include "support/effects/BadBlockRun.h"
#include "support/effects/TempoSweepAllocations.h"
#include "support/effects/TestSignals.h"
#include "support/oscillators/ModulationTestRig.h"

#include <limits>
#include <vector>

namespace
{
    // The gain of the direct path and of the delayed path alike.
    constexpr float pathGain = 0.7f;

    class ChorusTest  : public ModulationTestRig
    {
    protected:
        // Also called by hand to get a new chorus in the middle of a test, so it must replace
        // everything an earlier call left.
        void SetUp() override
        {
            ModulationTestRig::SetUp();
            chorus = std::make_unique<ChorusProcessor>();
            chorus->setPlayHead (&hostPlayHead);
            chorus->prepareToPlay (sampleRate, blockSize);
        }

        MidiParam& parameter (ChorusProcessor::ParameterIndex index)  { return chorus->getEffectParameter (index); }

        void process (juce::AudioBuffer<float>& block)
        {
            juce::MidiBuffer midi;
            chorus->processBlock (block, midi);
        }

        /** Channel 0 of the output over numBlocks blocks, the first holding `first`, the rest silence. */
        std::vector<float> responseTo (juce::AudioBuffer<float> first, int numBlocks)
        {
            std::vector<float> out;

            for (int b = 0; b < numBlocks; ++b)
            {
                // Processing works in place, so each pass needs its own copy or a new silent
                // block.
                auto block = b == 0 ? first : constantBlock (0.0f);
                process (block);
                out.insert (out.end(), block.getReadPointer (0), block.getReadPointer (0) + blockSize);
            }

            return out;
        }

        /** Processes a block of the same noise (seed) on both channels; true when they stay equal. */
        bool processStaysInPhase (int seed)
        {
            auto block = noiseBlock (blockSize, seed, 1);
            // The true argument keeps the existing noise while the second channel is added; that
            // channel is then filled by the copy below.
            block.setSize (2, blockSize, true);
            block.copyFrom (1, 0, block, 0, 0, blockSize);
            process (block);

            // The comparison is exact: equal input and equal sweep must give identical samples,
            // and any phase offset shows as a difference.
            for (int i = 0; i < blockSize; ++i)
                if (block.getSample (0, i) != block.getSample (1, i))
                    return false;

            return true;
        }

        std::unique_ptr<ChorusProcessor> chorus;
    };
}

//==============================================================================
TEST_F (ChorusTest, ANewChorus)
{
    EXPECT_EQ (chorus->getName(), "Chorus");
    EXPECT_EQ (chorus->uniqueId, 15);
    EXPECT_DOUBLE_EQ (chorus->getTailLengthSeconds(), 1.0);
    ASSERT_EQ (chorus->ObjectWithParamArray::getNumParameters(), 5);

    const char* names[] = { "Mix", "Freq", "Delay", "Depth", "Stereo" };
    const char* units[] = { "%", "meas", "ms", "%", "" };

    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ (parameter ((ChorusProcessor::ParameterIndex) i).getName (100), names[i]);
        EXPECT_EQ (parameter ((ChorusProcessor::ParameterIndex) i).getUnits(), units[i]);
    }

    EXPECT_FLOAT_EQ (parameter (ChorusProcessor::freqIndex).getUnitValue(), 0.25f);
    EXPECT_FLOAT_EQ (parameter (ChorusProcessor::freqIndex).getNormalisableRange().start, 0.125f);
    EXPECT_FLOAT_EQ (parameter (ChorusProcessor::freqIndex).getNormalisableRange().end, 2.0f);
    EXPECT_FLOAT_EQ (parameter (ChorusProcessor::delayIndex).getUnitValue(), 25.0f);
    EXPECT_FLOAT_EQ (parameter (ChorusProcessor::depthIndex).getUnitValue(), 50.0f);
    EXPECT_FLOAT_EQ (parameter (ChorusProcessor::stereoIndex).getUnitValue(), 0.0f);
    EXPECT_EQ (parameter (ChorusProcessor::stereoIndex).getMidiMode(), 1);
    // Puts the factor at 32.
    EXPECT_FLOAT_EQ (ChorusProcessor::smoothingFactor * 256.0f, 8192.0f);

    // Swept apart until "Stereo" is first set.
    EXPECT_TRUE (chorus->getLfo().lfo.stereo.get());
    EXPECT_EQ (chorus->getLfo().lfo.stepMode.get(), LfoStepMode::EventsOnly);

    auto made = createInternalEffect (15);
    ASSERT_NE (dynamic_cast<ChorusProcessor*> (made.get()), nullptr);
}

TEST_F (ChorusTest, DelayAndDepthInSamples)
{
    // The delay is cut to whole samples: 25 ms at 44100 Hz is 1102.5, giving 1102. The depth is
    // not cut: half of 10 ms at that rate is 220.5. In the first row the full depth would be 480,
    // equal to the delay, so it is held to 479.
    const struct { double rate; float delayMs, depthPercent; double delay, depth; } cases[] = {
        { 48000.0, 10.0f, 100.0f, 480.0, 479.0 },   // the sweep would reach the writer: one sample less
        { 44100.0, 25.0f, 50.0f, 1102.0, 220.5 },
        { 48000.0, 40.0f, 0.0f, 1920.0, 0.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.rate);
        // Only the device rate changes here, without another prepareToPlay, so both conversions
        // must read the current rate.
        shared->deviceSetup.sampleRate = c.rate;
        parameter (ChorusProcessor::delayIndex).setUnitValue (c.delayMs);
        parameter (ChorusProcessor::depthIndex).setUnitValue (c.depthPercent);
        EXPECT_DOUBLE_EQ (chorus->getDelayInSamples(), c.delay);
        EXPECT_NEAR (chorus->getDepthInSamples(), c.depth, 1.0e-3);
    }
}

TEST_F (ChorusTest, SwitchedOffItPassesTheInputAndHoldsTheSweep)
{
    // One block while switched on moves the sweep and fills the delay, so the checks below do not
    // start from an untouched chorus.
    auto warm = noiseBlock (blockSize, 1);
    process (warm);

    chorus->enabledParam.setUnitValue (0.0f);
    const auto phase = chorus->getLfo().lfo.phase;

    for (int b = 0; b < 3; ++b)
    {
        const auto in = noiseBlock (blockSize, 10 + b);
        auto out = in;
        process (out);

        // Bit-exact on both channels: neither the path gain nor an echo of the earlier noise may
        // reach the output.
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < blockSize; ++i)
                ASSERT_EQ (out.getSample (c, i), in.getSample (c, i));
    }

    EXPECT_EQ (chorus->getLfo().lfo.phase, phase);
}

// Without sweep the output is 0.7 × input + 0.7 × input delayed by "Delay" (25 ms = 1200 samples).
TEST_F (ChorusTest, AtDepthZeroAnImpulseReturnsAfterTheDelay)
{
    parameter (ChorusProcessor::depthIndex).setUnitValue (0.0f);

    // The chorus first runs once at the new depth with silence, so the impulse enters after the
    // change has been processed.
    auto silence = constantBlock (0.0f);
    process (silence);

    auto impulse = constantBlock (0.0f);
    impulse.setSample (0, 0, 1.0f);
    // Four blocks must span more than 1200 samples, or the echo would lie beyond the checked
    // output.
    const auto out = responseTo (impulse, 4);

    for (size_t i = 0; i < out.size(); ++i)
    {
        const auto expected = i == 0 || i == 1200 ? pathGain : 0.0f;
        ASSERT_NEAR (out[i], expected, 1.0e-5f) << i;
    }
}

TEST_F (ChorusTest, StereoSwitchesTheRightChannelsPhase)
{
    // Each list is applied in order to a new chorus. The first and last rows both end with
    // "Stereo" showing 0 and still differ, because only the last has actually set it.
    const struct { std::vector<float> settings; bool inPhase; } cases[] = {
        { {}, false },            // a new chorus: opposite phase although "Stereo" shows 0
        { { 1.0f }, false },
        { { 1.0f, 0.0f }, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.settings.size());
        SetUp();

        for (const auto value : c.settings)
            parameter (ChorusProcessor::stereoIndex).setUnitValue (value);

        bool matched = true;

        // The call stands before the && so that every block is processed even after a mismatch;
        // the other way round, short-circuiting would skip the rest.
        for (int b = 0; b < 8; ++b)
            matched = processStaysInPhase (b) && matched;

        EXPECT_EQ (matched, c.inPhase);
    }
}

// "Stereo" is a MIDI toggle: each non-zero value of its controller flips it, 0 leaves it; the
// sweep follows once settled, so two flips bring the channels back in phase.
TEST_F (ChorusTest, StereoTogglesOnEachNonZeroControllerValue)
{
    auto& stereo = parameter (ChorusProcessor::stereoIndex);
    // The mapping is built from a sample message, here controller 20 on channel 1; the events
    // below use the same pair.
    stereo.addMapping (MidiMapping::makeMapEntry (juce::MidiMessage::controllerEvent (1, 20, 0)));

    // The steps build on one another: the chorus is not renewed, so each row starts from the state
    // the previous one left.
    const struct { int controllerValue; float stereoAfter; bool inPhase; } steps[] = {
        { 100, 1.0f, false },
        { 0, 1.0f, false },
        { 64, 0.0f, true },
        { 127, 1.0f, false },
    };

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.controllerValue);
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 20, step.controllerValue), 0);
        // This block carries the controller event. Its output is not compared, because the change
        // of phase is still settling.
        auto first = noiseBlock (blockSize, 0, 1);
        chorus->processBlock (first, midi);
        EXPECT_EQ (stereo.getUnitValue(), step.stereoAfter);

        bool settledInPhase = false;

        // Each pass overwrites the result, so only the last of the fifteen blocks decides, while
        // mismatches during the transition are ignored.
        for (int b = 1; b < 16; ++b)
            settledInPhase = processStaysInPhase (b);

        // The switch of the right channel's phase is de-clicked over the first blocks.
        EXPECT_EQ (settledInPhase, step.inPhase);
    }
}

TEST_F (ChorusTest, TheLfoChildRoundTripsTheSweep)
{
    // Both values differ from the initial 50 and 0.25, so a restored chorus cannot pass by simply
    // keeping its defaults.
    parameter (ChorusProcessor::depthIndex).setUnitValue (70.0f);
    parameter (ChorusProcessor::freqIndex).getValueObject()->setValue (0.5f);

    juce::ValueTree tree ("State");
    chorus->saveExtraState (tree);
    ASSERT_GT (tree.getNumChildren(), 0);
    EXPECT_EQ (tree.getChild (0).getType().toString(), "LFO");

    ChorusProcessor restored;
    restored.restoreExtraState (tree);
    EXPECT_FLOAT_EQ (restored.getEffectParameter (ChorusProcessor::depthIndex).getUnitValue(), 70.0f);
    EXPECT_FLOAT_EQ (restored.getEffectParameter (ChorusProcessor::freqIndex).getUnitValue(), 0.5f);

    // A state without the "LFO" child must leave the sweep alone, so the depth stays at 70 and
    // does not fall back to 50.
    restored.restoreExtraState (juce::ValueTree ("State"));
    EXPECT_FLOAT_EQ (restored.getEffectParameter (ChorusProcessor::depthIndex).getUnitValue(), 70.0f);
}

TEST_F (ChorusTest, BadBlocksGiveFiniteOutput)
{
    EXPECT_TRUE (finiteThroughBadBlocks (*chorus, blockSize));

    // The delay line outlives a block, so ordinary blocks follow the bad ones: a stored non-finite
    // sample would surface here once its delay had passed.
    for (int b = 0; b < 10; ++b)
    {
        auto block = noiseBlock (blockSize, 40 + b);
        process (block);
        EXPECT_TRUE (allFinite (block));
    }
}

TEST_F (ChorusTest, SteadyBlocksDoNotAllocate)
{
    // "Freq" is counted in measures, whose length depends on the tempo, so the moving tempo
    // exercises the sweep's speed as well.
    EXPECT_EQ (allocationsWhileTempoMoves (*this, *chorus), 0u);
}
