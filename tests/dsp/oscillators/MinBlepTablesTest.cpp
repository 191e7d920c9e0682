/*
 * Guards the shape of the step and ramp correction tables and the fact that all buffers read the
 * same pair.
 */
#include "dsp/oscillators/MinBlepBuffer.h"

#include <gtest/gtest.h>

#include <algorithm>

TEST (MinBlepTables, StepCorrectionFallsFromAlmostOneToZero)
{
    const auto& step = MinBlepBuffer::getStepTable();

    ASSERT_EQ (step.size(), 161u);
    EXPECT_NEAR (step.front(), 0.9996f, 0.0001f);
    // The last entry is exactly zero, so an event can be dropped at the table's end without
    // leaving a jump.
    EXPECT_EQ (step.back(), 0.0f);
}

TEST (MinBlepTables, RampCorrectionIsZeroAtBothEndsAndDipsBetween)
{
    const auto& ramp = MinBlepBuffer::getRampTable();

    ASSERT_EQ (ramp.size(), 161u);
    EXPECT_NEAR (ramp.front(), 0.0f, 1.0e-5f);
    EXPECT_NEAR (ramp.back(), 0.0f, 1.0e-5f);
    EXPECT_NEAR (*std::min_element (ramp.begin(), ramp.end()), -0.112f, 0.001f);
}

TEST (MinBlepTables, IntegratedStepBeforeNormalisingIsTheSincSum)
{
    EXPECT_NEAR (MinBlepTables::getShared().unnormalisedStepSum, 9.29f, 0.01f);
}

TEST (MinBlepTables, EveryBufferSharesOnePairBuiltOnce)
{
    const auto* before = MinBlepBuffer::getStepTable().data();

    MinBlepBuffer first, second;
    MinBlepBuffer::buildTables();

    // An unchanged address shows that neither new buffers nor another buildTables call replaced
    // the table.
    EXPECT_EQ (MinBlepBuffer::getStepTable().data(), before);
    EXPECT_EQ (MinBlepBuffer::getStepTable(), MinBlepTables().stepTable);
}
