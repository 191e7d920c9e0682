/*
 * Pins down the position that CustomPlayHead reports from its three sources: its own clock moved
 * by advance, a host's position brought in by takeOver, and one stored with setPosition. Fields
 * are optional, so the tests tell a missing value from a zero and check the fallbacks that the
 * plain getters give. The last test writes and reads from two threads at once to show that
 * getPosition hands out a whole position.
 */
#include "appdata/CustomPlayHead.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
    // Returns whatever position is set on it. Left untouched, the Optional is empty, which makes
    // it a host that has no position to give.
    struct FixedHost  : public juce::AudioPlayHead
    {
        juce::Optional<PositionInfo> getPosition() const override   { return position; }
        juce::Optional<PositionInfo> position;
    };
}

TEST (CustomPlayHeadTest, ANewPlayHeadHoldsExactlyItsSixFields)
{
    const CustomPlayHead playHead;
    const auto position = *playHead.getPosition();

    ASSERT_TRUE (position.getTimeSignature().hasValue());
    EXPECT_EQ (position.getTimeSignature()->numerator, 4);
    EXPECT_EQ (position.getTimeSignature()->denominator, 4);
    ASSERT_TRUE (position.getFrameRate().hasValue());
    EXPECT_EQ (position.getFrameRate()->getBaseRate(), 30);
    EXPECT_FALSE (position.getFrameRate()->isDrop());
    EXPECT_FALSE (position.getFrameRate()->isPullDown());
    EXPECT_EQ (position.getPpqPositionOfLastBarStart(), juce::makeOptional (0.0));
    EXPECT_EQ (position.getPpqPosition(), juce::makeOptional (0.0));
    EXPECT_EQ (position.getBpm(), juce::makeOptional (120.0));
    EXPECT_TRUE (position.getIsPlaying());

    // These stay absent rather than zero; the time fields first appear once advance has run.
    EXPECT_FALSE (position.getTimeInSeconds().hasValue());
    EXPECT_FALSE (position.getTimeInSamples().hasValue());
    EXPECT_FALSE (position.getLoopPoints().hasValue());
    EXPECT_FALSE (position.getBarCount().hasValue());
    EXPECT_FALSE (position.getHostTimeNs().hasValue());
    EXPECT_FALSE (position.getEditOriginTime().hasValue());
    EXPECT_FALSE (position.getIsRecording());
    EXPECT_FALSE (position.getIsLooping());
}

TEST (CustomPlayHeadTest, OwnClockRunsAtTheStoredTempo)
{
    CustomPlayHead playHead;
    playHead.advance (512, 44100.0);
    // At the default 120 beats a minute two quarter notes pass each second, so 512 samples at
    // 44100 Hz move the position by about 0.0232.
    EXPECT_DOUBLE_EQ (playHead.getPpqOrZero(), 512.0 * 2.0 / 44100.0);

    playHead.advance (512, 44100.0);
    const auto position = *playHead.getPosition();
    // The position is added up block by block, so it may differ from the single product in its
    // last bits; hence a tolerance here instead of an exact comparison.
    EXPECT_NEAR (*position.getPpqPosition(), 2.0 * 512.0 * 2.0 / 44100.0, 1.0e-12);
    EXPECT_EQ (*position.getTimeInSamples(), 1024);
    EXPECT_DOUBLE_EQ (*position.getTimeInSeconds(), 1024.0 / 44100.0);
    // Holds the position from before the latest advance, so after two blocks it equals the end of
    // the first.
    EXPECT_DOUBLE_EQ (playHead.getPreviousPpq(), 512.0 * 2.0 / 44100.0);
    EXPECT_EQ (playHead.getSamplesElapsed(), 1024.0);
}

TEST (CustomPlayHeadTest, OwnClockMovesTheLastBarStartAtEachBarLine)
{
    CustomPlayHead playHead;
    playHead.setTempo (60.0);

    // At 60 beats a minute one second is one quarter note. Three seconds lead to position 3, still
    // in the bar that began at 0, which is its fourth beat.
    playHead.advance (44100 * 3, 44100.0);
    EXPECT_EQ (*playHead.getPosition()->getPpqPositionOfLastBarStart(), 0.0);
    EXPECT_EQ (playHead.getBeatInBar(), 4);

    // Six more seconds lead to position 9. This one step crosses the bar lines at 4 and 8, and the
    // later one has to win: bar start 8, beat 9 - 8 + 1 = 2.
    playHead.advance (44100 * 6, 44100.0);
    EXPECT_EQ (*playHead.getPosition()->getPpqPositionOfLastBarStart(), 8.0);
    EXPECT_EQ (playHead.getBeatInBar(), 2);
}

TEST (CustomPlayHeadTest, WithoutASampleRateOnlyTheSampleCountsMove)
{
    CustomPlayHead playHead;
    // With a rate of 0 samples cannot be turned into seconds or beats, so the position stays put
    // and the time in seconds stays absent instead of becoming a division by zero.
    playHead.advance (256, 0.0);

    const auto position = *playHead.getPosition();
    EXPECT_EQ (*position.getPpqPosition(), 0.0);
    EXPECT_EQ (*position.getTimeInSamples(), 256);
    EXPECT_FALSE (position.getTimeInSeconds().hasValue());
}

TEST (CustomPlayHeadTest, SetTempoMakesTheTempoPresent)
{
    CustomPlayHead playHead;
    auto position = *playHead.getPosition();
    // Takes out tempo and position to reach the fallbacks: 120 for the tempo and 0 for the
    // position.
    position.setBpm (juce::nullopt);
    position.setPpqPosition (juce::nullopt);
    playHead.setPosition (position);

    EXPECT_EQ (playHead.getBpmOrDefault(), 120.0);
    EXPECT_EQ (playHead.getPpqOrZero(), 0.0);

    EXPECT_EQ (playHead.setTempo (90.0), 90.0);
    EXPECT_EQ (playHead.getPosition()->getBpm(), juce::makeOptional (90.0));
}

TEST (CustomPlayHeadTest, TakeOverKeepsTheOwnTempoWhenTheHostHasNone)
{
    CustomPlayHead playHead;
    playHead.setTempo (97.0);

    FixedHost host;
    juce::AudioPlayHead::PositionInfo hostPosition;
    hostPosition.setPpqPosition (6.5);
    hostPosition.setIsRecording (true);
    hostPosition.setTimeInSamples (4000);
    host.position = hostPosition;
    playHead.takeOver (&host);

    const auto position = *playHead.getPosition();
    EXPECT_EQ (*position.getBpm(), 97.0);
    EXPECT_EQ (*position.getPpqPosition(), 6.5);
    EXPECT_EQ (*position.getTimeInSamples(), 4000);
    EXPECT_TRUE (position.getIsRecording());
    EXPECT_FALSE (position.getIsPlaying());
    // The host's position replaces the stored one as a whole, apart from the tempo. Playing was
    // true and a 4/4 signature was present before, and both are gone because the host did not set
    // them.
    EXPECT_FALSE (position.getTimeSignature().hasValue());

    // Without a time signature a bar counts four beats, and the beat within it is the first.
    EXPECT_EQ (playHead.getNumerator(), 4);
    // Position 6.5 would be in the third beat of a four-beat bar starting at 4; the expected 1
    // shows that no beat is worked out from the position in this state.
    EXPECT_EQ (playHead.getBeatInBar(), 1);
}

TEST (CustomPlayHeadTest, HostsWithoutAPositionChangeNothing)
{
    CustomPlayHead playHead;
    playHead.advance (480, 48000.0);
    // Advancing first gives the play head values unlike those of a new one, so a reset would show
    // up as a difference as well.
    const auto before = *playHead.getPosition();

    FixedHost host;
    playHead.takeOver (&host);
    playHead.takeOver (nullptr);

    EXPECT_EQ (*playHead.getPosition(), before);
}

TEST (CustomPlayHeadTest, ReadersNeverSeeATornPosition)
{
    // The writer keeps the tempo and the time in samples in a fixed relation; a torn copy would
    // break it.
    CustomPlayHead playHead;
    std::atomic<bool> done { false };
    std::atomic<int> torn { 0 };

    std::thread reader ([&]
    {
        while (! done.load())
        {
            const auto position = *playHead.getPosition();
            const auto samples = position.getTimeInSamples().orFallback (0);
            const auto tempo = position.getBpm().orFallback (0.0);

            // Sample count 1999 goes with tempo 1000 and 2000 with tempo 1, so fields from two
            // neighbouring writes never fit together. A count of 0 means that the writer has not
            // stored anything yet, which is also why its loop begins at 1.
            if (samples != 0 && tempo != (double) (samples % 1000) + 1.0)
                ++torn;
        }
    });

    for (juce::int64 i = 1; i < 200000; ++i)
    {
        juce::AudioPlayHead::PositionInfo position;
        position.setTimeInSamples (i);
        position.setBpm ((double) (i % 1000) + 1.0);
        playHead.setPosition (position);
    }

    // The reader loops until it sees this flag, so it must be set before join, which would
    // otherwise wait for ever.
    done = true;
    reader.join();
    EXPECT_EQ (torn.load(), 0);
}
