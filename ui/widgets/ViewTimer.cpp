#include "ui/widgets/ViewTimer.h"

ViewTimer::ViewTimer (juce::Component* view)
    : peerWatch (view, *this),
      blanks (view, [this] { onBlank(); })
{
}

ViewTimer::~ViewTimer()
{
    standIn.stopTimer();
}

void ViewTimer::startTimer (int newIntervalMs) noexcept
{
    // An interval of 0 means stopped, so 0 or less becomes 1 ms.
    intervalMs = juce::jmax (1, newIntervalMs);
    lastTickMs = juce::Time::getMillisecondCounterHiRes();
    standInUntilTheNextBlank();
}

void ViewTimer::stopTimer() noexcept
{
    intervalMs = 0;
    standIn.stopTimer();
}

void ViewTimer::standInUntilTheNextBlank() noexcept
{
    if (isTimerRunning())
        standIn.startTimer (intervalMs);
}

void ViewTimer::onBlank()
{
    if (! isTimerRunning())
        return;

    standIn.stopTimer();

    if (juce::Time::getMillisecondCounterHiRes() - lastTickMs >= intervalMs - earlyBlankMs)
        tick();
}

void ViewTimer::tick()
{
    // Stamped before the callback, so its running time does not lengthen the next interval.
    lastTickMs = juce::Time::getMillisecondCounterHiRes();
    timerCallback();
}
