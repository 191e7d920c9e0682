/*
 * Drives a tremolo through the modulation rig and checks its gain, its timing and its stored
 * state. A block of constant 1 goes in, so the samples that come out are the gain itself and can
 * be compared with closed-form bounds. The fixture prepares one processor against the rig's play
 * head; tests that loop over cases call SetUp again to start from a fresh one. The timing tests
 * set the song first and then render, because a block takes its phase from the transport position
 * it finds. Later tests cover saving and restoring through value trees, a device rate of zero, and
 * odd tempos, block lengths and channel counts.
 */
#include "effects/base/InternalEffectFactory.h"
#include "effects/tremolo/TremoloProcessor.h"
#include "plugin/frame/SubEffectState.h"
#include "support/oscillators/ModulationTestRig.h"

#include <vector>

namespace
{
    constexpr float twoPi = 6.2831855f;

    /** Runs as a member would: not the root, so neither mix step nor output node. */
    class TremoloTest  : public ModulationTestRig
    {
    protected:
        void SetUp() override
        {
            // The rig is set up first because the lines below use its play head. Tests may call
            // SetUp repeatedly: each call replaces the processor, so no phase or depth carries
            // over from the previous case.
            ModulationTestRig::SetUp();
            tremolo = std::make_unique<TremoloProcessor>();
            tremolo->setPlayHead (&hostPlayHead);
            tremolo->prepareToPlay (sampleRate, blockSize);
        }

        // Releases the processor while the rig's play head, whose address it was given, still
        // exists.
        void TearDown() override    { tremolo.reset(); }

        MidiParam& parameter (TremoloProcessor::ParameterIndex index)  { return tremolo->getEffectParameter (index); }

        /** The gain channel 0 receives over `numBlocks` blocks of a constant 1; the transport
            runs on with the blocks when `transportRuns` is set.
        */
        std::vector<float> renderGain (int numBlocks, bool transportRuns = false, int channel = 0)
        {
            // `channel` selects which channel is collected. Each call goes on from the oscillator
            // phase the last one left, since the processor is not prepared again here.
            std::vector<float> gain;
            juce::MidiBuffer midi;

            for (int block = 0; block < numBlocks; ++block)
            {
                auto buffer = constantBlock (1.0f);
                tremolo->processBlock (buffer, midi);

                const auto* samples = buffer.getReadPointer (channel);
                gain.insert (gain.end(), samples, samples + blockSize);

                // The transport moves after the block has been rendered, so each block sees the
                // position of its own first sample.
                if (transportRuns)
                    shared->playHead.advance (blockSize, sampleRate);
            }

            return gain;
        }

        std::unique_ptr<TremoloProcessor> tremolo;
    };

    // Distance the short way round the circle, so that phases on either side of the wrap count as
    // close: 0.1 and 6.2 differ by 6.1, which gives 6.2832 - 6.1 = 0.183.
    float angleBetween (float a, float b)
    {
        const auto d = std::fmod (std::abs (a - b), twoPi);
        return juce::jmin (d, twoPi - d);
    }
}

//==============================================================================
TEST_F (TremoloTest, ANewTremolo)
{
    EXPECT_EQ (tremolo->getName(), "Tremolo");
    EXPECT_EQ (tremolo->uniqueId, 34);
    EXPECT_EQ (tremolo->enabledParam.getUnitValue(), 1.0f);
    ASSERT_EQ (tremolo->ObjectWithParamArray::getNumParameters(), 4);

    const char* names[] = { "Mix", "Depth", "Freq", "Skew" };

    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (parameter ((TremoloProcessor::ParameterIndex) i).getName (100), names[i]);

    // These comparisons are of identity, not of equal values: the mix, depth and skew parameters
    // share their value objects with the mix parameter and the oscillator's amp and warp, so
    // setting one sets the other.
    EXPECT_EQ (parameter (TremoloProcessor::mixIndex).getValueObject(), tremolo->mixParam.getValueObject());
    EXPECT_EQ (parameter (TremoloProcessor::depthIndex).getValueObject(),
               tremolo->lfoEffect.getEffectParameter (WaveGenProcessor::ampIndex).getValueObject());
    EXPECT_EQ (parameter (TremoloProcessor::skewIndex).getValueObject(),
               tremolo->lfoEffect.getEffectParameter (WaveGenProcessor::warpIndex).getValueObject());

    auto& depth = parameter (TremoloProcessor::depthIndex);
    EXPECT_FLOAT_EQ (depth.getUnitValue(), 8.0f);
    EXPECT_EQ (depth.getUnits(), "%");

    auto& freq = parameter (TremoloProcessor::freqIndex);
    EXPECT_EQ (freq.getUnitValue(), 0.1f);
    EXPECT_EQ (freq.getUnits(), "meas");
    EXPECT_EQ (freq.getValueObject()->getBeatQuantisation(), 5);
    EXPECT_FLOAT_EQ (freq.getNormalisableRange().start, 1.0f / 256.0f);
    EXPECT_FLOAT_EQ (freq.getNormalisableRange().end, 0.5f);
    // For the frequency only the oscillator's units are compared, not the value object.
    EXPECT_EQ (tremolo->lfoEffect.getEffectParameter (WaveGenProcessor::freqIndex).getUnits(), "meas");

    const auto& lfo = tremolo->lfoEffect.lfo;
    EXPECT_EQ (lfo.waveType.get(), LfoShape::Sine);
    EXPECT_EQ (lfo.stepMode.get(), LfoStepMode::BandLimited);
    EXPECT_FALSE (lfo.stereo);
}

// Gain = 0.5 × (1 - d + 0.708 × d × sine): exactly 0.5 at depth 0, 0.4317..0.4883 at 8 % and
// ±0.354 at 100 %, on both channels.
TEST_F (TremoloTest, GainStaysWithinTheDepthsBounds)
{
    const struct { float depth; float low, high; } cases[] = {
        { 0.0f,   0.5f,    0.5f },
        { 8.0f,   0.4317f, 0.4883f },
        { 100.0f, -0.354f, 0.354f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.depth);
        // A fresh processor for each depth; the two channels of one depth are rendered one after
        // the other from the same processor.
        SetUp();
        parameter (TremoloProcessor::depthIndex).setUnitValue (c.depth);

        for (int channel = 0; channel < 2; ++channel)
        {
            // Two seconds at 5 Hz; the first block ramps the depth in.
            const auto gain = renderGain (190, false, channel);
            const auto [low, high] = std::minmax_element (gain.begin(), gain.end());

            // At depth 0 the sine term is multiplied by zero, so the gain must be exactly 0.5 and
            // no tolerance applies.
            if (c.depth == 0.0f)
            {
                EXPECT_EQ (*low, 0.5f);
                EXPECT_EQ (*high, 0.5f);
                continue;
            }

            // The first pair keeps the gain inside the bounds, the second demands that it really
            // gets there. At 8 % the minimum has to lie between 0.4316 and 0.4337, so a gain that
            // stood still at 0.46 would fail.
            EXPECT_GE (*low, c.low - 1e-4f);
            EXPECT_LE (*high, c.high + 1e-4f);
            EXPECT_LE (*low, c.low + 2e-3f);
            EXPECT_GE (*high, c.high - 2e-3f);
        }
    }
}

// Made by the effect factory, its parameters are also the framework's: the depth still reaches
// the oscillator and the gain stays within its bounds.
TEST_F (TremoloTest, TheFactoryMadeTremoloModulatesLikeAMember)
{
    // The factory returns an owning pointer to the base type; release() hands that ownership to
    // the fixture. The cast is unchecked and relies on typeId naming this class. The new object
    // knows nothing of SetUp's work, so it needs its own play head and prepareToPlay.
    tremolo.reset (static_cast<TremoloProcessor*> (createInternalEffect (TremoloProcessor::typeId).release()));
    tremolo->setPlayHead (&hostPlayHead);
    tremolo->prepareToPlay (sampleRate, blockSize);
    parameter (TremoloProcessor::depthIndex).setUnitValue (100.0f);

    const auto gain = renderGain (190);
    const auto [low, high] = std::minmax_element (gain.begin(), gain.end());
    EXPECT_NEAR (*low, -0.354f, 2e-3f);
    EXPECT_NEAR (*high, 0.354f, 2e-3f);
}

// 0.1 measure at 120 bpm in 4/4 is 5 Hz: one gain cycle per 9600 samples at 48 kHz, while the
// song plays and the phase is re-aligned to the bar every block.
TEST_F (TremoloTest, TenthOfAMeasureAt120BpmIsFiveHertz)
{
    setSong (120.0, 4, 0.0, true);
    parameter (TremoloProcessor::depthIndex).setUnitValue (100.0f);

    const auto gain = renderGain (300, true);
    std::vector<int> rises;

    // Starts one sample into the second block so that neither sample of a pair comes from the
    // first block. At 100 % depth the gain swings through zero, so each cycle has one rising
    // crossing.
    for (size_t i = blockSize + 1; i < gain.size(); ++i)
        if (gain[i - 1] < 0.0f && gain[i] >= 0.0f)
            rises.push_back ((int) i);

    // Without a minimum number of crossings the loop below could pass by comparing nothing.
    ASSERT_GE (rises.size(), 10u);

    for (size_t k = 1; k < rises.size(); ++k)
        EXPECT_NEAR (rises[k] - rises[k - 1], 9600, 3);
}

// Wherever playback starts, the first block already runs at the phase of that bar position.
TEST_F (TremoloTest, PlaybackStartTakesTheBarsPhaseInTheFirstBlock)
{
    // The positions fall at different points of the 9600-sample cycle. 5.3 beats is 1.3 into its
    // bar, or 31200 samples, which is 3.25 cycles; 6.0 is 48000 samples, exactly 5 cycles.
    for (const double ppq : { 5.3, 0.7, 13.1, 6.0 })
    {
        SCOPED_TRACE (ppq);
        SetUp();
        // Runs the oscillator for three blocks first, so the phase it holds when playback starts
        // is not the one it was prepared with.
        renderGain (3);

        setSong (120.0, 4, ppq, true);
        renderGain (1);

        const auto& lfo = tremolo->lfoEffect.lfo;
        const float increment = lfo.toneIncrement;
        const auto barSamples = (float) (std::fmod (ppq, 4.0) / 4.0 * 96000.0);
        // lfo.phase is read after the block, so the expected phase is that of the bar position
        // plus one block. A bar of 4 beats at 120 bpm lasts 96000 samples. The tolerance of two
        // increments absorbs float rounding.
        const auto expected = std::fmod ((barSamples + (float) blockSize) * increment, twoPi);

        EXPECT_LT (angleBetween (lfo.phase, expected), 2.0f * increment);
    }
}

//==============================================================================
TEST_F (TremoloTest, StateRoundTripsWithTheOscillatorInItsChild)
{
    // Depth and frequency differ from their defaults of 8 % and 0.1, so a restore that did nothing
    // could not pass.
    parameter (TremoloProcessor::depthIndex).setUnitValue (30.0f);
    parameter (TremoloProcessor::freqIndex).getValueObject()->setValue (0.25f);
    parameter (TremoloProcessor::skewIndex).setUnitValue (20.0f);
    // Phase is not among the four tremolo parameters, so it can come back only through the
    // oscillator's own child tree.
    tremolo->lfoEffect.getEffectParameter (WaveGenProcessor::phaseIndex).setUnitValue (45.0f);

    juce::ValueTree container ("container");
    SubEffectState::writeSubEffectState (*tremolo, container);

    const auto state = container.getChildWithName ("Tremolo");
    ASSERT_TRUE (state.isValid());
    const auto member = state.getChildWithName ("LFO");
    ASSERT_TRUE (member.isValid());
    EXPECT_TRUE (member.getChildWithName ("WaveGenProcessor").isValid());

    for (const auto* key : { "intPlugEnabled", "Mix", "Depth", "Freq", "Skew" })
        EXPECT_TRUE (state.getChildWithName (key).isValid()) << key;

    TremoloProcessor restored;
    SubEffectState::readSubEffectState (restored, container);

    EXPECT_FLOAT_EQ (restored.getEffectParameter (TremoloProcessor::depthIndex).getUnitValue(), 30.0f);
    EXPECT_EQ (restored.getEffectParameter (TremoloProcessor::freqIndex).getUnitValue(), 0.25f);
    EXPECT_EQ (restored.getEffectParameter (TremoloProcessor::freqIndex).getUnits(), "meas");
    EXPECT_FLOAT_EQ (restored.getEffectParameter (TremoloProcessor::skewIndex).getUnitValue(), 20.0f);
    EXPECT_FLOAT_EQ (restored.lfoEffect.getEffectParameter (WaveGenProcessor::phaseIndex).getUnitValue(), 45.0f);
    // These read the oscillator's working values rather than its parameters: 20 % becomes 0.2 and
    // 45 degrees becomes pi / 4. `restored` is never prepared, so the restore alone must have set
    // them.
    EXPECT_NEAR (restored.lfoEffect.lfo.skew, 0.2f, 1e-6f);
    EXPECT_FLOAT_EQ (restored.lfoEffect.lfo.getPhaseOffsetTarget(), LfoPhase::pi / 4.0f);
}

// The tree has a child, but none called "LFO", so restoring finds nothing to read and the depth
// must not fall back to its default.
TEST_F (TremoloTest, AMissingChildLeavesTheMemberAsItIs)
{
    parameter (TremoloProcessor::depthIndex).setUnitValue (55.0f);

    juce::ValueTree unrelated ("state");
    unrelated.appendChild (juce::ValueTree ("Chorus"), nullptr);
    tremolo->restoreExtraState (unrelated);

    EXPECT_FLOAT_EQ (parameter (TremoloProcessor::depthIndex).getUnitValue(), 55.0f);
}

//==============================================================================
TEST_F (TremoloTest, WithoutARateTheBlockIsScaledByTheDepthAlone)
{
    // The device rate is cleared before the processor is built, although prepareToPlay still gets
    // a valid rate. With no oscillation only the constant part of the gain remains: 0.5 × (1 -
    // 0.08) = 0.46.
    shared->deviceSetup.sampleRate = 0.0;
    TremoloProcessor stillborn;
    stillborn.setPlayHead (&hostPlayHead);
    stillborn.prepareToPlay (sampleRate, blockSize);

    auto block = constantBlock (1.0f);
    juce::MidiBuffer midi;
    stillborn.processBlock (block, midi);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < blockSize; ++i)
            ASSERT_FLOAT_EQ (block.getSample (channel, i), 0.46f);
}

// One processor goes through all the combinations, so a NaN that got into its state under one
// tempo would also show in the blocks after it.
TEST_F (TremoloTest, OddBlocksAndTransportsGiveFiniteAudio)
{
    juce::MidiBuffer midi;
    const double nan = std::numeric_limits<double>::quiet_NaN();

    for (const double bpm : { 120.0, 0.0, -30.0, nan })
    {
        setSong (bpm, 4, bpm == 120.0 ? -3.0 : 1.0, true);

        for (const int channels : { 1, 2, 3 })
        {
            for (const int n : { 0, 1, 2, 3, 2048, 512 })
            {
                SCOPED_TRACE (juce::String (bpm) + " bpm, " + juce::String (channels) + " channels, " + juce::String (n));
                auto block = constantBlock (1.0f, n, channels);
                tremolo->processBlock (block, midi);

                EXPECT_TRUE (allFinite (block));

                if (n > 0)
                {
                    // 0.5 is the ceiling for every depth, since 0.5 × (1 - d + 0.708 × d) is
                    // largest at d = 0. Only the first two channels are modulated; a third has to
                    // keep its 1.
                    for (int channel = 0; channel < juce::jmin (2, channels); ++channel)
                        EXPECT_LE (block.getMagnitude (channel, 0, n), 0.5f);

                    if (channels == 3)
                        EXPECT_EQ (block.getSample (2, 0), 1.0f);
                }
            }
        }
    }

    // Without any transport data at all.
    shared->playHead.setPosition ({});
    auto block = constantBlock (1.0f);
    tremolo->processBlock (block, midi);
    EXPECT_TRUE (allFinite (block));
}
