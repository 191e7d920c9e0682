#include "effects/base/InternalEffectFactory.h"
#include "effects/flanger/FlangerProcessor.h"
#include "support/effects/BadBlockRun.h"
#include "support/effects/TempoSweepAllocations.h"
#include "support/effects/TestSignals.h"
#include "support/oscillators/ModulationTestRig.h"

#include <limits>
#include <vector>

namespace
{
    constexpr float pathGain = 0.7f;

    class FlangerTest  : public ModulationTestRig
    {
    protected:
        void SetUp() override
        {
            ModulationTestRig::SetUp();
            flanger = makeFlanger();
        }

        std::unique_ptr<FlangerProcessor> makeFlanger()
        {
            auto effect = std::make_unique<FlangerProcessor>();
            effect->setPlayHead (&hostPlayHead);
            effect->prepareToPlay (sampleRate, blockSize);
            return effect;
        }

        MidiParam& parameter (FlangerProcessor::ParameterIndex index)  { return flanger->getEffectParameter (index); }

        void process (juce::AudioBuffer<float>& block)
        {
            juce::MidiBuffer midi;
            flanger->processBlock (block, midi);
        }

        /** Channel `channel` of the output over numBlocks blocks, the first of which holds input
            at its start and the rest silence.
        */
        std::vector<float> responseTo (juce::AudioBuffer<float> first, int numBlocks, int channel = 0)
        {
            std::vector<float> out;

            for (int b = 0; b < numBlocks; ++b)
            {
                auto block = b == 0 ? first : constantBlock (0.0f);
                process (block);
                out.insert (out.end(), block.getReadPointer (channel), block.getReadPointer (channel) + blockSize);
            }

            return out;
        }

        std::unique_ptr<FlangerProcessor> flanger;
    };

    juce::AudioBuffer<float> impulseBlock()
    {
        auto block = ModulationTestRig::constantBlock (0.0f);
        block.setSample (0, 0, 1.0f);
        block.setSample (1, 0, 1.0f);
        return block;
    }

    int indexOfPeak (const std::vector<float>& samples, int from)
    {
        int best = from;

        for (int i = from; i < (int) samples.size(); ++i)
            if (std::abs (samples[(size_t) i]) > std::abs (samples[(size_t) best]))
                best = i;

        return best;
    }
}

//==============================================================================
TEST_F (FlangerTest, ANewFlanger)
{
    EXPECT_EQ (flanger->getName(), "Flanger");
    EXPECT_EQ (flanger->uniqueId, 8);
    EXPECT_EQ (flanger->enabledParam.getUnitValue(), 1.0f);
    EXPECT_DOUBLE_EQ (flanger->getTailLengthSeconds(), 1.0);
    ASSERT_EQ (flanger->ObjectWithParamArray::getNumParameters(), 6);

    const char* names[] = { "Mix", "Depth", "Feedback", "Freq", "Warp", "Spread" };
    const char* units[] = { "%", "ms", "%", "meas", "%", "%" };

    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ (parameter ((FlangerProcessor::ParameterIndex) i).getName (100), names[i]);
        EXPECT_EQ (parameter ((FlangerProcessor::ParameterIndex) i).getUnits(), units[i]);
    }

    EXPECT_FLOAT_EQ (parameter (FlangerProcessor::mixIndex).getUnitValue(), 100.0f);
    EXPECT_FLOAT_EQ (parameter (FlangerProcessor::depthIndex).getUnitValue(), 8.0f);
    EXPECT_NEAR (flanger->lfoEffect.getEffectParameter (WaveGenProcessor::ampIndex).getProportion(), 0.7995f, 1.0e-4f);
    EXPECT_FLOAT_EQ (parameter (FlangerProcessor::feedbackIndex).getUnitValue(), 5.0f);
    EXPECT_FLOAT_EQ (parameter (FlangerProcessor::freqIndex).getUnitValue(), 1.0f);
    EXPECT_FLOAT_EQ (parameter (FlangerProcessor::freqIndex).getNormalisableRange().start, 1.0f / 64.0f);
    EXPECT_FLOAT_EQ (parameter (FlangerProcessor::freqIndex).getNormalisableRange().end, 4.0f);
    EXPECT_FLOAT_EQ (parameter (FlangerProcessor::spreadIndex).getUnitValue(), 150.0f);
    EXPECT_FLOAT_EQ (parameter (FlangerProcessor::spreadIndex).getDefaultValue(), 0.5f);

    const auto& lfo = flanger->lfoEffect.lfo;
    EXPECT_EQ (lfo.waveType.get(), LfoShape::Sine);
    EXPECT_TRUE (lfo.stereo.get());
    EXPECT_EQ (lfo.stepMode.get(), LfoStepMode::EventsOnly);

    auto made = createInternalEffect (8);
    ASSERT_NE (dynamic_cast<FlangerProcessor*> (made.get()), nullptr);
}

// The echo of an impulse comes back one depth (8 ms = 384 samples) late less the sweep, which is
// the generator's output × 384 samples: its sine × 0.7995 ("Amp") × its centre pan gain (-3 dB),
// inverted on the right channel. The sweep starts at phase 0 and runs at one cycle a measure
// (0.5 Hz at 120 bpm in 4/4).
TEST_F (FlangerTest, AnImpulseReturnsOneDepthLateLessTheSweep)
{
    const auto increment = incrementFor (0.5);
    const auto amplitude = 0.7995 * 384.0 * std::sqrt (0.5);

    for (int channel = 0; channel < 2; ++channel)
    {
        SCOPED_TRACE (channel);
        SetUp();
        parameter (FlangerProcessor::feedbackIndex).setUnitValue (0.0f);
        parameter (FlangerProcessor::spreadIndex).setUnitValue (100.0f);
        flanger->lfoEffect.lfo.phase = 0.0f;

        auto silence = constantBlock (0.0f);
        process (silence);
        EXPECT_NEAR (flanger->getDepthInSamples(), 384.0, 1.0e-3);

        const auto out = responseTo (impulseBlock(), 2, channel);
        EXPECT_FLOAT_EQ (out[0], pathGain);

        // The delay d solving d = 384 - sign × amplitude × sin (phase when the echo is read).
        const auto sign = channel == 0 ? 1.0 : -1.0;
        double expected = 384.0;

        for (int i = 0; i < 20; ++i)
            expected = 384.0 - sign * amplitude * std::sin ((blockSize + expected) * increment);

        const auto echo = indexOfPeak (out, 1);
        EXPECT_NEAR (echo, expected, 1.5);
        EXPECT_GT (std::abs (out[(size_t) echo]), 0.3f);
    }
}

// The wet image: "Spread" 0 % is mono, 100 % as read, 200 % doubles the side signal.
TEST_F (FlangerTest, SpreadScalesTheSideOfTheWetImage)
{
    const auto input = noiseBlock (blockSize, 3);
    const float spreads[] = { 0.0f, 100.0f, 200.0f };
    std::vector<std::vector<float>> mids, sides;

    for (const auto spread : spreads)
    {
        SetUp();
        parameter (FlangerProcessor::feedbackIndex).setUnitValue (0.0f);
        parameter (FlangerProcessor::spreadIndex).setUnitValue (spread);

        std::vector<float> mid, side;

        for (int b = 0; b < 4; ++b)
        {
            auto in = noiseBlock (blockSize, 20 + b);
            auto out = in;
            process (out);

            for (int i = 0; i < blockSize; ++i)
            {
                const auto left = (out.getSample (0, i) - pathGain * in.getSample (0, i)) / pathGain;
                const auto right = (out.getSample (1, i) - pathGain * in.getSample (1, i)) / pathGain;
                mid.push_back (0.5f * (left + right));
                side.push_back (0.5f * (right - left));
            }
        }

        mids.push_back (mid);
        sides.push_back (side);
    }

    double asRead = 0.0;

    for (size_t i = 0; i < sides[1].size(); ++i)
    {
        EXPECT_NEAR (sides[0][i], 0.0f, 1.0e-6f);
        EXPECT_NEAR (sides[2][i], 2.0f * sides[1][i], 1.0e-5f);
        EXPECT_NEAR (mids[0][i], mids[1][i], 1.0e-5f);
        EXPECT_NEAR (mids[2][i], mids[1][i], 1.0e-5f);
        asRead += std::abs (sides[1][i]);
    }

    // The right channel sweeps against the left, so the image read has a side signal.
    EXPECT_GT (asRead, 1.0);
}

// "Feedback" 50 → 0 %: the block of the change is the last to recirculate, so once its echo has
// passed (a sixteenth of a measure plus the depth) the output falls silent; held at 50 % it rings on.
TEST_F (FlangerTest, FeedbackSwitchedOffFadesOutInOneBlock)
{
    const struct { float after; bool rings; } cases[] = { { 0.0f, false }, { 50.0f, true } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.after);
        SetUp();
        parameter (FlangerProcessor::feedbackIndex).setUnitValue (50.0f);

        for (int b = 0; b < 40; ++b)
        {
            auto in = noiseBlock (blockSize, b);
            process (in);
        }

        parameter (FlangerProcessor::feedbackIndex).setUnitValue (c.after);
        const auto tail = responseTo (constantBlock (0.0f), 20);

        float late = 0.0f;

        for (size_t i = 6000 + 2 * blockSize + 480; i < tail.size(); ++i)
            late = juce::jmax (late, std::abs (tail[i]));

        if (c.rings)
            EXPECT_GT (late, 1.0e-3f);
        else
            EXPECT_EQ (late, 0.0f);
    }
}

// The delay ring holds a measure (at least two seconds), the feedback ring a sixteenth of one
// (at least a block); both follow the tempo within the storage reserved at prepare.
TEST_F (FlangerTest, RingsFollowTheMeasure)
{
    const struct { double bpm; int numerator; int delayRing, feedbackRing; } cases[] = {
        { 120.0, 4, 96000, 6000 },
        { 60.0, 4, 192000, 12000 },
        { 0.0, 4, 96000, 512 },     // no tempo: the prepared sizes stay
        { 180.0, 3, 96000, 3000 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.bpm);
        SetUp();
        setSong (c.bpm, c.numerator, 0.0, false);
        EXPECT_EQ (flanger->getDelayRingLength(), 96000);

        auto block = noiseBlock (blockSize, 1);
        process (block);
        EXPECT_GE (flanger->getDelayRingLength(), 96000);
        EXPECT_EQ (flanger->getDelayRingLength(), juce::jmax (96000, c.delayRing));
        EXPECT_GE (flanger->getFeedbackRingLength(), blockSize);

        if (c.bpm > 0.0)
            EXPECT_EQ (flanger->getFeedbackRingLength(), c.feedbackRing);
        EXPECT_TRUE (allFinite (block));
    }
}

TEST_F (FlangerTest, TheScopeGetsEveryTenthWetSampleAcrossBlocks)
{
    for (int b = 0; b < 3; ++b)
    {
        auto block = noiseBlock (blockSize, b);
        process (block);
    }

    for (auto& fifo : flanger->scopeFifos)
        EXPECT_EQ (fifo.getNumReady(), (3 * blockSize + 9) / 10);
}

TEST_F (FlangerTest, TheLfoChildRoundTripsTheSweep)
{
    parameter (FlangerProcessor::warpIndex).setNormalisedValue (0.8f, true, 0.0);
    parameter (FlangerProcessor::depthIndex).setUnitValue (3.0f);
    flanger->lfoEffect.lfo.phase = 1.25f;

    juce::ValueTree tree ("State");
    flanger->saveExtraState (tree);
    ASSERT_GT (tree.getNumChildren(), 0);
    EXPECT_EQ (tree.getChild (0).getType().toString(), "LFO");

    auto restored = makeFlanger();
    restored->restoreExtraState (tree);
    EXPECT_FLOAT_EQ (restored->getEffectParameter (FlangerProcessor::warpIndex).getProportion(), 0.8f);
    EXPECT_FLOAT_EQ (restored->getEffectParameter (FlangerProcessor::depthIndex).getUnitValue(), 3.0f);

    // A tree without the child leaves the settings alone.
    restored->restoreExtraState (juce::ValueTree ("State"));
    EXPECT_FLOAT_EQ (restored->getEffectParameter (FlangerProcessor::depthIndex).getUnitValue(), 3.0f);
}

// Mono, empty, oversized and poisoned blocks: no crash, finite output, and a NaN does not
// recirculate for good.
TEST_F (FlangerTest, BadBlocksGiveFiniteOutput)
{
    parameter (FlangerProcessor::feedbackIndex).setUnitValue (50.0f);

    EXPECT_TRUE (finiteThroughBadBlocks (*flanger, blockSize));

    auto infinite = noiseBlock (blockSize, 6);
    infinite.setSample (1, 3, std::numeric_limits<float>::infinity());
    process (infinite);

    for (int b = 0; b < 30; ++b)
    {
        auto block = noiseBlock (blockSize, 40 + b);
        process (block);
        EXPECT_TRUE (allFinite (block));
    }
}

TEST_F (FlangerTest, SteadyBlocksAndTempoChangesDoNotAllocate)
{
    EXPECT_EQ (allocationsWhileTempoMoves (*this, *flanger), 0u);
}
