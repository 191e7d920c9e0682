#pragma once

#include <juce_core/juce_core.h>

#include <functional>

/** The stack a test gives the readers of outside bytes: far less than a desktop system's main
    thread has, and half of what Windows gives a thread by default.
*/
constexpr size_t smallThreadStackBytes = 512 * 1024;

/** Runs the function on a thread with a stack of the given size and waits for it. */
inline void runOnSmallStack (const std::function<void()>& work, size_t stackBytes = smallThreadStackBytes)
{
    struct Runner  : juce::Thread
    {
        Runner (const std::function<void()>& w, size_t bytes)  : juce::Thread ("Small stack", bytes), work (w) {}
        void run() override  { work(); }
        const std::function<void()>& work;
    };

    Runner runner (work, stackBytes);
    runner.startThread();
    runner.waitForThreadToExit (-1);
}
