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

/** The system's ids of this process's threads that carry one of the names (as the system shows
    them; a thread the framework has just started carries its name a moment later).
*/
inline juce::StringArray threadIdsNamed (const juce::StringArray& names)
{
    juce::StringArray ids;

    for (const auto& task : juce::File ("/proc/self/task").findChildFiles (juce::File::findDirectories, false))
        if (names.contains (task.getChildFile ("comm").loadFileAsString().trim()))
            ids.add (task.getFileName());

    return ids;
}

/** How many threads of this process carry one of the names. */
inline int countThreadsNamed (const juce::StringArray& names)
{
    return threadIdsNamed (names).size();
}

/** Whether any of these threads (ids from `threadIdsNamed`) is still there. */
inline bool anyThreadLeft (const juce::StringArray& ids)
{
    for (const auto& id : ids)
        if (juce::File ("/proc/self/task").getChildFile (id).isDirectory())
            return true;

    return false;
}
