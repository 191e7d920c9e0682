#include "deck/MouseScratcher.h"
#include "support/MessagePump.h"

#include "support/deck/DeckFixture.h"

namespace
{
    class MouseScratch  : public DeckFixture
    {
    protected:
        float scratch()                         { return param (Turntable::scratchIndex).getUnitValue(); }

        /** Runs ticks and returns the "Scratch" value after each. */
        std::vector<float> tick (MouseScratcher& scratcher, int count)
        {
            std::vector<float> values;

            for (int i = 0; i < count; ++i)
            {
                scratcher.timerCallback();
                values.push_back (scratch());
            }

            return values;
        }
    };
}

TEST_F (MouseScratch, ADragIsSpreadOverTwentyTicksAndHeldForFiftyOne)
{
    MouseScratcher scratcher (deck.get());

    scratcher.startScratch (0.0f);
    EXPECT_EQ (param (Turntable::touchIndex).getUnitValue(), 1.0f);
    EXPECT_TRUE (deck->isMouseScratching());

    param (Turntable::scratchIndex).setUnitValue (0.5f);
    for (auto value : tick (scratcher, 3))
        EXPECT_EQ (value, 0.0f);

    scratcher.moveScratch (20.0f);
    const auto values = tick (scratcher, 60);

    for (int i = 0; i < 51; ++i)
        EXPECT_FLOAT_EQ (values[(size_t) i], 1.0f) << "tick " << i + 1;

    for (int i = 51; i < 60; ++i)
        EXPECT_EQ (values[(size_t) i], 0.0f) << "tick " << i + 1;

    // The same position again re-arms nothing.
    scratcher.moveScratch (20.0f);
    EXPECT_EQ (scratcher.getStep(), 0.0);

    scratcher.stopScratch();
    EXPECT_EQ (param (Turntable::touchIndex).getUnitValue(), 0.0f);
    EXPECT_FALSE (deck->isMouseScratching());

    param (Turntable::scratchIndex).setUnitValue (0.75f);
    tick (scratcher, 5);
    EXPECT_EQ (scratch(), 0.75f);
}

TEST_F (MouseScratch, OneScratchIsOneGestureOnScratch)
{
    prepare (48000.0);
    MouseScratcher scratcher (deck.get());
    scratcher.startScratch (0.0f);
    EXPECT_TRUE (deck->isScratchGestureOpen());

    scratcher.moveScratch (10.0f);
    tick (scratcher, 10);
    scratcher.startScratch (0.0f);
    scratcher.stopScratch();

    // The speed engine closes the one gesture once the deck is released and back at speed.
    run (400);
    EXPECT_FALSE (deck->isScratchGestureOpen());
}

TEST_F (MouseScratch, TheTimerTicksOnlyWhileAScratchIsOnAndWithoutADeckWritesNothing)
{
    MouseScratcher scratcher (nullptr);

    // The thread's timer stops at its first tick: nothing is being scratched.
    ASSERT_TRUE (pumpMessagesUntil ([&scratcher] { return ! scratcher.isThreadRunning() && ! scratcher.isTimerRunning(); }));

    scratcher.startScratch (0.0f);
    EXPECT_TRUE (scratcher.isTimerRunning());
    scratcher.moveScratch (40.0f);
    param (Turntable::scratchIndex).setUnitValue (0.5f);
    pumpMessages (100);
    EXPECT_EQ (scratch(), 0.5f);
    EXPECT_TRUE (scratcher.isTimerRunning());

    scratcher.stopScratch();
    EXPECT_TRUE (pumpMessagesUntil ([&scratcher] { return ! scratcher.isTimerRunning(); }));
}

TEST_F (MouseScratch, TheRealTimerWritesTheSpreadChange)
{
    MouseScratcher scratcher (deck.get());
    ASSERT_TRUE (pumpMessagesUntil ([&scratcher] { return ! scratcher.isThreadRunning(); }));

    scratcher.startScratch (0.0f);
    scratcher.moveScratch (20.0f);
    EXPECT_TRUE (pumpMessagesUntil ([this] { return scratch() == 1.0f; }, 2000));
    EXPECT_TRUE (pumpMessagesUntil ([this] { return scratch() == 0.0f; }, 3000));
    scratcher.stopScratch();
}

TEST (MouseScratcherLifetime, OneDestroyedAtOnceLeavesNoTimerBehind)
{
    // Destroyed before its thread starts the timer, and once it has: neither leaves a timer
    // behind, which the timers' next round would call on freed memory (AddressSanitizer runs
    // this program).
    for (int i = 0; i < 20; ++i)
        MouseScratcher scratcher (nullptr);

    {
        // Only the message thread's first tick stops the timer, and no message runs meanwhile:
        // once the thread has ended, its timer runs.
        MouseScratcher started (nullptr);
        ASSERT_TRUE (started.waitForThreadToExit (2000));
        ASSERT_TRUE (started.isTimerRunning()) << "its thread starts the timer";
    }

    // The message thread's timers keep running after them.
    struct Ticks  : public juce::Timer
    {
        void timerCallback() override   { ++count; }
        int count = 0;
    } ticks;

    ticks.startTimer (5);
    EXPECT_TRUE (pumpMessagesUntil ([&] { return ticks.count >= 5; }, 2000));
}
