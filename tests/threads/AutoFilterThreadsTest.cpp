/*
 * Races two threads that each choose a filter kind on one shared processor, then checks under the
 * design lock that the installed design matches the stored kind.
 */
#include "effects/auto_filter/AutoFilterProcessor.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
    // The panel choosing a kind while a restore on the load-save thread sets another.
    TEST (AutoFilterThreads, ConcurrentKindChoicesLeaveTheRememberedKindInstalled)
    {
        AutoFilterProcessor filter;
        int disagreements = 0;

        for (int round = 0; round < 3000; ++round)
        {
            // Both kinds lie in 1 to 9 and always differ: round 0 gives 1 and 5, round 5 gives 6
            // and 1.
            const auto first = 1 + round % 9, second = 1 + (round + 4) % 9;
            std::atomic<int> ready { 0 };

            const auto choose = [&] (int type)
            {
                // Neither thread chooses until both have counted in, so the two calls overlap.
                ++ready;

                while (ready.load() < 2)
                    std::this_thread::yield();

                filter.setFilterType (type);
            };

            std::thread a (choose, first), b (choose, second);
            a.join();
            b.join();

            const juce::ScopedLock lock (filter.designLock);

            if (filter.getDesign()->getTypeId() != filter.filterType.load())
                ++disagreements;
        }

        EXPECT_EQ (disagreements, 0);
    }
}
