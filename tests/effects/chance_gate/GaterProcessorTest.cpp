#include "effects/base/InternalEffectFactory.h"
#include "effects/chance_gate/GaterProcessor.h"
#include "support/effects/BadBlockRun.h"
#include "support/effects/TempoSweepAllocations.h"
#include "support/effects/TestSignals.h"
#include "support/oscillators/ModulationTestRig.h"

#include <cmath>

namespace
{
    /** A gate at 120 bpm in 4/4, whose song moves on by each block it processes. */
    class GaterTest  : public ModulationTestRig
    {
    protected:
        static constexpr double quartersPerSample = 120.0 / 60.0 / sampleRate;

        void SetUp() override
        {
            ModulationTestRig::SetUp();
            gate.setPlayHead (&hostPlayHead);
            gate.prepareToPlay (sampleRate, blockSize);
            gate.chances.setSeed (1);
        }

        void setAll (float probability)
        {
            for (int step = 0; step < ChanceSequence::numSteps; ++step)
                gate.chances.setProbability (step, probability);
        }

        /** Processes a sine block at the song position ppq; returns its RMS. */
        double processAt (double ppq)
        {
            setSong (120.0, 4, ppq, true);
            auto block = sineBlock (1000.0, sampleRate, blockSize, samplesDone);
            juce::MidiBuffer midi;
            gate.processBlock (block, midi);
            samplesDone += blockSize;
            return block.getRMSLevel (0, 0, blockSize);
        }

        /** Processes the next block of a song playing from ppq 0; returns its RMS. */
        double processNext()
        {
            return processAt (samplesDone * quartersPerSample);
        }

        float volumeDb() const       { return gate.gainNode.volumeParam->getUnitValue(); }

        GaterProcessor gate;
        int samplesDone = 0;
    };
}

TEST_F (GaterTest, ANewGateHasItsEnvelopeTimesAndAFullMix)
{
    EXPECT_EQ (gate.getName(), "Chance Gate");
    ASSERT_EQ (gate.ObjectWithParamArray::getNumParameters(), 2);
    EXPECT_EQ (gate.getEffectParameter (GaterProcessor::attackIndex).getName (100), "Attack");
    EXPECT_EQ (gate.getEffectParameter (GaterProcessor::releaseIndex).getName (100), "Release");
    EXPECT_FLOAT_EQ (gate.getEffectParameter (GaterProcessor::attackIndex).getUnitValue(), 0.1f);
    EXPECT_FLOAT_EQ (gate.getEffectParameter (GaterProcessor::releaseIndex).getUnitValue(), 50.0f);
    EXPECT_FLOAT_EQ (gate.mixParam.getProportion(), 1.0f);
    EXPECT_FALSE (gate.envelope.isDecayEnabled());

    auto made = createInternalEffect (29);
    ASSERT_NE (dynamic_cast<GaterProcessor*> (made.get()), nullptr);
    EXPECT_EQ (made->getParameters().size(), 2);
}

// With every step certain and a 50 ms attack, the first block of each 125 ms step dips (the
// attack starts again from 0) and the gate is fully open again well before the next step.
TEST_F (GaterTest, EveryStepRestartsTheAttackFromSilence)
{
    setAll (1.0f);
    gate.getEffectParameter (GaterProcessor::attackIndex).setUnitValue (50.0f);
    constexpr int samplesPerStep = 6000;

    for (int b = 0; b < 12; ++b)
        processNext();

    int dips = 0;

    for (int b = 12; b < 200; ++b)
    {
        const auto stepStart = (samplesDone / samplesPerStep) != ((samplesDone - blockSize) / samplesPerStep);
        const auto lastBlockOfStep = ((samplesDone + blockSize) / samplesPerStep) != ((samplesDone + 2 * blockSize) / samplesPerStep);
        const auto rms = processNext();

        if (stepStart)
        {
            ++dips;
            EXPECT_LT (rms, 0.6) << b;
        }
        else if (lastBlockOfStep)
        {
            // Open: +6 dB of Volume, −3 dB of the centred pan: a sine of RMS 0.707 at +3 dB.
            EXPECT_NEAR (20.0 * std::log10 (rms / std::sqrt (0.5)), 3.0, 0.1) << b;
            EXPECT_NEAR (volumeDb(), 6.0f, 1.0e-4f);
        }
    }

    EXPECT_EQ (dips, 16);
}

// The envelope level sets Volume as a proportion of −80..+6 dB under the node's skew of 4.
TEST_F (GaterTest, TheEnvelopeLevelSetsTheVolumeOnTheSkewedRange)
{
    setAll (1.0f);
    gate.getEffectParameter (GaterProcessor::attackIndex).setUnitValue (100.0f);
    processAt (0.0);
    processAt (0.25);

    const auto level = gate.envelope.getLevel();
    ASSERT_GT (level, 0.01f);
    ASSERT_LT (level, 0.99f);
    EXPECT_NEAR (volumeDb(), -80.0f + 86.0f * std::pow (level, 0.25f), 0.01f);
}

// With no step firing, every step change lets the envelope release; Volume ends at −80 dB.
TEST_F (GaterTest, ImpossibleStepsLeaveTheGateShut)
{
    setAll (1.0f);

    for (int b = 0; b < 20; ++b)
        processNext();

    ASSERT_NEAR (volumeDb(), 6.0f, 1.0e-4f);
    setAll (0.0f);

    for (int b = 0; b < 40; ++b)
        processNext();

    EXPECT_FLOAT_EQ (volumeDb(), -80.0f);
    EXPECT_EQ (gate.envelope.getStage(), AdsrStage::Idle);
    EXPECT_LT (processNext(), 1.0e-4 * 0.708);
}

// Song positions and the steps they roll: negative steps never fire, a jump back rolls the
// step it lands in, and without a position the step stays 0 and nothing fires.
TEST_F (GaterTest, StepChangesRollTheStepTheBlockStartsIn)
{
    struct Case { const char* name; double from, to; bool opens; };
    const Case cases[] {
        { "forward into a certain step", 0.0, 1.25, true },
        { "jump back into a certain step", 3.5, 1.3, true },
        { "forward into an impossible step", 0.0, 2.0, false },
        { "negative positions", -0.3, -1.3, false },
        { "same step", 1.25, 1.4, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        GaterProcessor fresh;
        fresh.setPlayHead (&hostPlayHead);
        fresh.prepareToPlay (sampleRate, blockSize);

        for (int step = 0; step < ChanceSequence::numSteps; ++step)
            fresh.chances.setProbability (step, 0.0f);

        fresh.chances.setProbability (5, 1.0f);
        fresh.chances.setProbability (-5, 1.0f);
        juce::MidiBuffer midi;

        for (const auto ppq : { c.from, c.to })
        {
            setSong (120.0, 4, ppq, true);
            auto block = sineBlock (1000.0, sampleRate, blockSize);

            // The first block sets the previous position; only the second may open the gate.
            fresh.envelope.release (false);
            fresh.processBlock (block, midi);
        }

        EXPECT_EQ (fresh.envelope.getGate(), c.opens);

        if (c.opens)
            EXPECT_EQ (fresh.chances.getActiveStep(), 5);
    }
}

TEST_F (GaterTest, WithoutASongPositionTheGateStaysShut)
{
    setAll (1.0f);
    juce::AudioPlayHead::PositionInfo noPosition;
    noPosition.setBpm (120.0);
    shared->playHead.setPosition (noPosition);
    juce::MidiBuffer midi;

    for (int b = 0; b < 30; ++b)
    {
        auto block = sineBlock (1000.0, sampleRate, blockSize, b * blockSize);
        gate.processBlock (block, midi);
    }

    EXPECT_FLOAT_EQ (volumeDb(), -80.0f);
}

TEST_F (GaterTest, MixIsFullAgainAfterEveryBlock)
{
    for (const auto mix : { 0.0f, 0.3f, 0.99f })
    {
        gate.mixParam.setNormalisedValue (mix, true, 0.0);
        processNext();
        EXPECT_FLOAT_EQ (gate.mixParam.getProportion(), 1.0f) << mix;
    }
}

// The probabilities travel in the state; the envelope does not: a loaded gate starts closed.
TEST_F (GaterTest, ALoadedGateHasTheProbabilitiesAndStartsClosed)
{
    setAll (1.0f);
    gate.chances.setProbability (7, 0.25f);

    for (int b = 0; b < 20; ++b)
        processNext();

    ASSERT_TRUE (gate.envelope.getGate());

    juce::ValueTree tree ("Chance_Gate");
    gate.saveExtraState (tree);

    GaterProcessor other;
    other.restoreExtraState (tree);
    gate.restoreExtraState (tree);

    for (int step = 0; step < ChanceSequence::numSteps; ++step)
        EXPECT_EQ (other.chances.getProbability (step), step == 7 ? 0.25f : 1.0f);

    EXPECT_FALSE (gate.envelope.getGate());
    processAt (0.0);
    EXPECT_FLOAT_EQ (volumeDb(), -80.0f);
}

TEST_F (GaterTest, OddBlocksStayFiniteWithoutAllocating)
{
    setAll (0.5f);
    EXPECT_TRUE (finiteThroughBadBlocks (gate, blockSize));

    auto poisoned = sineBlock (1000.0, sampleRate, blockSize);
    poisoned.setSample (1, 3, std::numeric_limits<float>::infinity());
    juce::MidiBuffer midi;
    gate.processBlock (poisoned, midi);
    EXPECT_TRUE (allFinite (poisoned));

    EXPECT_EQ (allocationsWhileTempoMoves (*this, gate), 0u);
}
