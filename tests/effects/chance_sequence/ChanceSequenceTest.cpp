/*
 * Tests ChanceSequence, a row of sixteen step probabilities whose rolls decide whether a step
 * fires. A roll that fires makes its step the active one, and a failed roll changes nothing but
 * the random sequence. Seeds make two sequences comparable roll by roll. The remaining tests cover
 * the probabilities' way into and out of a state tree, and the mapping from a song position to a
 * step.
 */
#include "effects/chance_sequence/ChanceSequence.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
    void fill (ChanceSequence& sequence, float probability)
    {
        for (int step = 0; step < ChanceSequence::numSteps; ++step)
            sequence.setProbability (step, probability);
    }
}

TEST (ChanceSequence, AFreshSequenceNeverFires)
{
    ChanceSequence sequence;
    EXPECT_EQ (sequence.getActiveStep(), -1);
    EXPECT_EQ (sequence.stepColour.getARGB(), 0xff00008bu);
    EXPECT_EQ (sequence.accentColour.getARGB(), 0xffffa500u);

    for (int roll = 0; roll < 2000; ++roll)
        ASSERT_FALSE (sequence.rollStep (roll % ChanceSequence::numSteps));

    EXPECT_EQ (sequence.getActiveStep(), -1);
}

TEST (ChanceSequence, CertainStepsAlwaysFireAndBecomeActive)
{
    ChanceSequence sequence;
    fill (sequence, 1.0f);

    for (int roll = 0; roll < 2000; ++roll)
    {
        // Seven shares no factor with sixteen, so the rolls visit every step while jumping about
        // instead of moving to the neighbour.
        const auto step = (roll * 7) % ChanceSequence::numSteps;
        ASSERT_TRUE (sequence.rollStep (step));
        ASSERT_EQ (sequence.getActiveStep(), step);
    }
}

// Half-probable steps fire about half the time; a failed roll leaves the active step alone.
TEST (ChanceSequence, AProbabilityIsTheShareOfRollsThatFire)
{
    ChanceSequence sequence;
    sequence.setSeed (42);
    sequence.setProbability (5, 0.5f);
    int fired = 0;

    for (int roll = 0; roll < 10000; ++roll)
    {
        if (sequence.rollStep (5))
            ++fired;
        else
            sequence.rollStep (6);

        ASSERT_EQ (sequence.getActiveStep(), fired > 0 ? 5 : -1);
    }

    // The share of 10000 fair rolls has a standard deviation of 0.005, so the tolerance is six
    // times that.
    EXPECT_NEAR (fired / 10000.0, 0.5, 0.03);
}

// Rolls outside the row, and of a step that is not a number, return false yet draw: a twin of
// the same seed that rolled valid steps meanwhile stays in step.
TEST (ChanceSequence, EveryRollDrawsWhateverTheStep)
{
    ChanceSequence rolled, twin;
    rolled.setSeed (7);
    twin.setSeed (7);
    fill (rolled, 0.5f);
    fill (twin, 0.5f);
    rolled.setProbability (3, std::numeric_limits<float>::quiet_NaN());

    // Step 3 lies inside the row but holds a probability that is not a number, so it must fail
    // like the steps outside.
    for (const auto outside : { -1, 16, 3, -17, 1000 })
    {
        EXPECT_FALSE (rolled.rollStep (outside)) << outside;
        twin.rollStep (0);
    }

    // Only steps 0 to 2 are compared, since step 3 differs between the two. One missed draw above
    // would shift the sequences against each other.
    for (int roll = 0; roll < 200; ++roll)
        ASSERT_EQ (rolled.rollStep (roll % 3), twin.rollStep (roll % 3)) << roll;
}

TEST (ChanceSequence, LoadingReadsEachStepAndMissingOnesAsZero)
{
    ChanceSequence sequence;
    // Starting from 0.75 shows that loading overwrites steps the tree lacks; text and infinity
    // count as zero too.
    fill (sequence, 0.75f);

    juce::ValueTree tree ("Chance_Gate");
    tree.setProperty ("prob3", 0.5, nullptr);
    tree.setProperty ("prob9", "not a number", nullptr);
    tree.setProperty ("prob12", std::numeric_limits<double>::infinity(), nullptr);
    sequence.loadChances (tree);

    for (int step = 0; step < ChanceSequence::numSteps; ++step)
        EXPECT_EQ (sequence.getProbability (step), step == 3 ? 0.5f : 0.0f) << step;
}

TEST (ChanceSequence, SavedProbabilitiesComeBackExactly)
{
    ChanceSequence saved, loaded;

    // Most of these fractions have no exact binary form, so rounding on the way would show. Step
    // 15 is set to about 1.556, above 1.
    for (int step = 0; step < ChanceSequence::numSteps; ++step)
        saved.setProbability (step, 1.0f / (float) (step + 3) + (step == 15 ? 1.5f : 0.0f));

    juce::ValueTree tree ("state");
    saved.saveChances (tree);
    EXPECT_EQ (tree.getNumProperties(), ChanceSequence::numSteps);
    EXPECT_TRUE (tree.getProperty ("prob15").isDouble());

    loaded.loadChances (tree);

    for (int step = 0; step < ChanceSequence::numSteps; ++step)
        EXPECT_EQ (loaded.getProbability (step), saved.getProbability (step)) << step;
}

TEST (ChanceSequence, PositionsGiveSixteenthStepsWithTheirSign)
{
    // The position times four is cut towards zero, then its remainder by sixteen is taken with the
    // sign kept: -4.3 gives -17.2, then -17, then -1. Huge or undefined positions give step 0.
    const std::pair<double, int> cases[] {
        { 0.0, 0 }, { 0.2499, 0 }, { 0.25, 1 }, { 3.99, 15 }, { 4.0, 0 }, { 4.3, 1 },
        { -0.1, 0 }, { -0.25, -1 }, { -4.3, -1 }, { 1.0e300, 0 }, { std::numeric_limits<double>::quiet_NaN(), 0 },
    };

    for (const auto& [position, step] : cases)
        EXPECT_EQ (ChanceSequence::stepAtPosition (position), step) << position;
}
