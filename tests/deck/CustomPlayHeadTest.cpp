/*
 * Checks the play head's own clock as blocks of samples are fed to it, and that a host with no
 * position to give leaves that clock alone.
 */
#include "deck/CustomPlayHead.h"

#include <gtest/gtest.h>

namespace
{
    struct SilentHost  : public juce::AudioPlayHead
    {
        juce::Optional<PositionInfo> getPosition() const override   { return {}; }
    };
}

TEST (CustomPlayHeadTest, OwnClockRunsAtTheStoredTempo)
{
    CustomPlayHead playHead;
    playHead.advance (512, 48000.0);
    playHead.advance (512, 48000.0);

    const auto position = *playHead.getPosition();
    // Two quarter notes per second is 120 beats per minute: 1024 samples at 48 kHz are 0.02133 s,
    // or 0.04267 quarter notes.
    EXPECT_NEAR (*position.getPpqPosition(), 2.0 * 512.0 * 2.0 / 48000.0, 1.0e-12);
    EXPECT_EQ (*position.getTimeInSamples(), 1024);
    EXPECT_DOUBLE_EQ (*position.getTimeInSeconds(), 1024.0 / 48000.0);
    // The previous position is the one before the latest advance, one block behind.
    EXPECT_DOUBLE_EQ (playHead.getPreviousPpq(), 512.0 * 2.0 / 48000.0);
    EXPECT_EQ (playHead.getSamplesElapsed(), 1024.0);
}

TEST (CustomPlayHeadTest, WithoutASampleRateOnlyTheSampleCountsMove)
{
    CustomPlayHead playHead;
    playHead.advance (256, 0.0);

    const auto position = *playHead.getPosition();
    EXPECT_EQ (*position.getPpqPosition(), 0.0);
    EXPECT_EQ (*position.getTimeInSamples(), 256);
    // With no rate to divide by, the time in seconds stays unset rather than zero.
    EXPECT_FALSE (position.getTimeInSeconds().hasValue());
}

TEST (CustomPlayHeadTest, HostsWithoutAPositionChangeNothing)
{
    CustomPlayHead playHead;
    playHead.advance (480, 48000.0);
    const auto before = *playHead.getPosition();

    SilentHost host;
    playHead.takeOver (&host);
    playHead.takeOver (nullptr);

    EXPECT_EQ (*playHead.getPosition(), before);
}
