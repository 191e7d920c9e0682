#include "ui/widgets/ViewTimer.h"
#include "support/GuiTestSupport.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
    /** A view that notes the moments of its ticks. */
    struct TickingView  : public juce::Component,
                          public ViewTimer
    {
        TickingView() : ViewTimer (this)                { setSize (20, 20); }
        void timerCallback() override                   { ticks.push_back (juce::Time::getMillisecondCounterHiRes()); }
        std::vector<double> ticks;
    };

    constexpr double runMs = 1000.0;
}

TEST (ViewTimer, OffAnyWindowItTicksAtItsIntervalUntilStopped)
{
    TickingView view;
    view.startTimer (50);
    EXPECT_TRUE (view.isTimerRunning());
    EXPECT_EQ (view.getTimerInterval(), 50);

    pumpMessages ((int) runMs);
    EXPECT_GE (view.ticks.size(), 10u);
    EXPECT_LE (view.ticks.size(), 21u);

    view.stopTimer();
    EXPECT_FALSE (view.isTimerRunning());
    const auto ticked = view.ticks.size();
    pumpMessages (200);
    EXPECT_EQ (view.ticks.size(), ticked);
}

TEST (ViewTimer, TheViewsOfAWindowTickTogetherOnItsDisplayRefreshAndOffItAgain)
{
    // Views of several intervals, started at different moments, as a window's views are.
    constexpr int intervals[] { 33, 40, 50, 66, 100 };
    juce::Component panel;
    panel.setSize (200, 40);
    juce::OwnedArray<TickingView> views;

    for (int i = 0; i < 15; ++i)
    {
        auto* view = views.add (new TickingView());
        panel.addAndMakeVisible (view);
        view->startTimer (intervals[i % 5]);
        pumpMessages (7);
    }

    for (auto* view : views)
        view->ticks.clear();

    runWhileShown (panel, (int) runMs);

    // Ticks within a millisecond of each other came in one wake-up of the message thread; timers
    // of their own would have woken it for nearly every tick.
    std::set<int> moments;
    size_t ticks = 0;

    for (auto* view : views)
    {
        EXPECT_GE ((double) view->ticks.size(), 0.6 * runMs / view->getTimerInterval()) << view->getTimerInterval();
        EXPECT_LE ((double) view->ticks.size(), 1.6 * runMs / view->getTimerInterval() + 1) << view->getTimerInterval();
        ticks += view->ticks.size();

        for (auto t : view->ticks)
            moments.insert ((int) t);
    }

    EXPECT_LT (moments.size() * 3, ticks) << moments.size() << " wake-ups for " << ticks << " ticks";

    // Off the window again, each ticks on its own.
    for (auto* view : views)
        view->ticks.clear();

    pumpMessages (300);

    for (auto* view : views)
        EXPECT_GE (view->ticks.size(), 1u) << view->getTimerInterval();
}
