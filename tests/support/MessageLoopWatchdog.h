#pragma once

#include <juce_events/juce_events.h>

/** Measures how long the message loop went at most without running a callback: a timer notes
    each time it is called, and the longest gap between two calls (or since the last one) is
    the longest the loop was held. Message thread.
*/
class MessageLoopWatchdog  : private juce::Timer
{
public:
    MessageLoopWatchdog()                       { startTimer (tickMs); }
    ~MessageLoopWatchdog() override             { stopTimer(); }

    double getLongestGapMs() const              { return juce::jmax (longestGapMs, now() - lastCallMs); }

private:
    void timerCallback() override
    {
        const auto t = now();
        longestGapMs = juce::jmax (longestGapMs, t - lastCallMs);
        lastCallMs = t;
    }

    static double now()                         { return juce::Time::getMillisecondCounterHiRes(); }

    // Short enough to see a hold of a few tens of milliseconds.
    static constexpr int tickMs = 5;

    double lastCallMs = now(), longestGapMs = 0.0;
};

/** How many threads of this process carry one of the names (as the system shows them). */
inline int countThreadsNamed (const juce::StringArray& names)
{
    int count = 0;

    for (const auto& task : juce::File ("/proc/self/task").findChildFiles (juce::File::findDirectories, false))
        if (names.contains (task.getChildFile ("comm").loadFileAsString().trim()))
            ++count;

    return count;
}
