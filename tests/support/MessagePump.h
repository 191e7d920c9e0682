#pragma once

#include <juce_events/juce_events.h>

#include <functional>

/** Runs the message loop of the test's thread for the given time. */
inline void pumpMessages (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

/** Runs the message loop until the condition holds or the time runs out; returns the condition. */
inline bool pumpMessagesUntil (const std::function<bool()>& condition, int timeoutMilliseconds = 5000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMilliseconds;

    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() >= end)
            return false;

        pumpMessages (5);
    }

    return true;
}
