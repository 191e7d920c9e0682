/*
 * Checks that a position without a time signature counts four beats, and that 7/8 counts its
 * numerator.
 */
#include "effects/base/BeatsPerMeasure.h"

#include <gtest/gtest.h>

TEST (BeatsPerMeasure, FollowsTheHostTimeSignatureElseFour)
{
    juce::AudioPlayHead::PositionInfo position;
    EXPECT_EQ (beatsPerMeasure (position), 4);

    position.setTimeSignature (juce::AudioPlayHead::TimeSignature { 7, 8 });
    EXPECT_EQ (beatsPerMeasure (position), 7);
}
