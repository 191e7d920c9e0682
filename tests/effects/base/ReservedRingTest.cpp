#include "effects/base/ReservedRing.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
    constexpr int reservation = 100;

    /** A ring of `length` holding sample i + 1 (left) and −(i + 1) (right) at i. */
    void fillRamp (ReservedRing& ring, int length)
    {
        ring.setLength (length);

        for (int i = 0; i < length; ++i)
        {
            ring.getRing().setSample (0, i, (float) (i + 1));
            ring.getRing().setSample (1, i, (float) -(i + 1));
        }
    }
}

// A longer ring than reserved is held to the reservation until the message thread has grown it;
// then the audio side takes it over with its content and no allocation, and the old storage is
// freed on the message thread.
TEST (ReservedRing, GrowsBeyondItsReservationOffTheAudioThread)
{
    ReservedRing ring;
    ring.reserve (2, reservation);
    fillRamp (ring, reservation);

    EXPECT_FALSE (ring.growIfWanted());

    ring.setLength (250);
    EXPECT_EQ (ring.getLength(), reservation);
    EXPECT_TRUE (ring.growIfWanted());
    EXPECT_EQ (ring.getReservedLength(), reservation);

    {
        AllocationCounter counter;
        ring.setLength (250);
        EXPECT_EQ (counter.getCount(), 0u);
    }

    ASSERT_EQ (ring.getLength(), 250);
    EXPECT_EQ (ring.getReservedLength(), 250);

    for (int i : { 0, 57, reservation - 1 })
    {
        EXPECT_EQ (ring.getRing().getSample (0, i), (float) (i + 1));
        EXPECT_EQ (ring.getRing().getSample (1, i), (float) -(i + 1));
    }

    for (int i : { reservation, 180, 249 })
        EXPECT_EQ (ring.getRing().getSample (0, i), 0.0f);

    EXPECT_FALSE (ring.growIfWanted());
}

// Asked for lengths in steps, the ring follows as far as each grown storage reaches, and a new
// reservation drops whatever was waiting.
TEST (ReservedRing, FollowsFurtherRequestsAndANewReservationDropsThem)
{
    ReservedRing ring;
    ring.reserve (2, reservation);
    ring.setLength (150);
    ring.growIfWanted();
    ring.setLength (400);
    EXPECT_EQ (ring.getLength(), 150);

    EXPECT_TRUE (ring.growIfWanted());
    ring.setLength (400);
    EXPECT_EQ (ring.getLength(), 400);

    ring.setLength (30);
    EXPECT_EQ (ring.getLength(), 30);
    EXPECT_FALSE (ring.growIfWanted());

    ring.setLength (1000);
    ring.growIfWanted();
    ring.reserve (2, reservation);
    ring.setLength (1000);
    EXPECT_EQ (ring.getLength(), reservation);
}

// The two sides on their own threads, as in use: the message side grows while the audio side
// keeps asking for longer rings and writing them; the audio side ends on the longest ring with
// the content it wrote.
TEST (ReservedRing, GrowsWhileTheAudioSideRunsOnAnotherThread)
{
    constexpr int longest = 64 * reservation;

    ReservedRing ring;
    ring.reserve (2, reservation);
    fillRamp (ring, reservation);

    std::atomic<bool> audioDone { false };

    std::thread audio ([&]
    {
        for (int length = reservation; ring.getLength() < longest;)
        {
            length = juce::jmin (longest, length + reservation);
            ring.setLength (length);
            std::this_thread::yield();
        }

        audioDone = true;
    });

    while (! audioDone)
    {
        ring.growIfWanted();
        std::this_thread::yield();
    }

    audio.join();
    EXPECT_FALSE (ring.growIfWanted());
    ASSERT_EQ (ring.getLength(), longest);

    for (int i : { 0, reservation - 1 })
        EXPECT_EQ (ring.getRing().getSample (1, i), (float) -(i + 1));
}

// What was written through the ring is gone after a clear, after a new reservation and from the
// part a shorter ring let go and a longer one shows again.
TEST (ReservedRing, ClearingSilencesWhatTheRingHeld)
{
    const auto isSilent = [] (ReservedRing& ring, int from, int to)
    {
        for (int channel = 0; channel < 2; ++channel)
            for (int i = from; i < to; ++i)
                if (ring.getRing().getSample (channel, i) != 0.0f)
                    return false;

        return true;
    };

    ReservedRing ring;
    ring.reserve (2, reservation);

    for (int round = 0; round < 2; ++round)
    {
        fillRamp (ring, reservation);
        ring.clear();
        EXPECT_TRUE (isSilent (ring, 0, reservation)) << "round " << round;
    }

    fillRamp (ring, reservation);
    ring.setLength (reservation / 2);
    ring.setLength (reservation);
    EXPECT_FALSE (isSilent (ring, 0, reservation / 2));
    EXPECT_TRUE (isSilent (ring, reservation / 2, reservation));

    fillRamp (ring, reservation);
    ring.reserve (2, reservation);
    EXPECT_TRUE (isSilent (ring, 0, reservation));
}
