#include "deck/MouseScratcher.h"

#include "deck/Turntable.h"

namespace
{
    constexpr int threadStopTimeoutMs = 1000;
}

MouseScratcher::MouseScratcher (Turntable* scratchedDeck)
    : juce::Thread ("Mouse Scratcher"), deck (scratchedDeck)
{
    startThread();
}

MouseScratcher::~MouseScratcher()
{
    // The thread may still be about to start the timer: it ends first, then the timer stops.
    stopThread (threadStopTimeoutMs);
    stopTimer();
}

void MouseScratcher::run()
{
    startTimer (tickMs);
}

void MouseScratcher::startScratch (float value)
{
    origin = 0.0;
    target = value;

    // The deck opens the one gesture on "Scratch" that its speed engine closes once released.
    if (deck != nullptr)
        deck->setMouseTouch (true);

    active = true;
    ticks = 0;
    step = (target - origin) / ticksPerChange;

    if (! isTimerRunning())
        startTimer (tickMs);
}

void MouseScratcher::moveScratch (float value)
{
    if ((double) value == target)
        return;

    origin = target;
    target = value;
    ticks = 0;
    step = (target - origin) / ticksPerChange;
}

void MouseScratcher::stopScratch()
{
    if (deck != nullptr)
        deck->setMouseTouch (false);

    active = false;
}

void MouseScratcher::timerCallback()
{
    // Between scratches every tick would do nothing: the timer rests until the next one.
    if (! active)
    {
        stopTimer();
        return;
    }

    if (deck == nullptr)
        return;

    if (auto* scratch = deck->param (Turntable::scratchIndex); scratch != nullptr && std::isfinite (step))
        scratch->setUnitValue ((float) step);

    if (++ticks > holdTicks)
        step = 0.0;
}
