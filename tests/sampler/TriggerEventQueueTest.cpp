/*
 * Tests the ring that carries trigger events, first filled and emptied on one thread, then fed by
 * four threads while this one pops. The time field serves as a serial number, so loss, repeats and
 * changes of order can be seen.
 */
#include "sampler/TriggerEventQueue.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

TEST (TriggerEventQueue, KeepsOrderAndDropsWhatAFullRingCannotHold)
{
    TriggerEventQueue queue;

    for (int i = 0; i < (int) TriggerEventQueue::capacity; ++i)
        ASSERT_TRUE (queue.push ({ 0, 1.0f, i, 0.0 })) << i;

    // The refused event must leave the stored ones alone: the loop below still expects times from
    // 0 up, with no 999.
    EXPECT_FALSE (queue.push ({ 0, 1.0f, 999, 0.0 }));

    TriggerEventQueue::Event event;

    for (int i = 0; i < (int) TriggerEventQueue::capacity; ++i)
    {
        ASSERT_TRUE (queue.pop (event));
        EXPECT_EQ (event.time, i);
    }

    EXPECT_FALSE (queue.pop (event));
    EXPECT_TRUE (queue.push ({ 2, 0.5f, 7, 0.0 }));   // the ring goes round
    ASSERT_TRUE (queue.pop (event));
    EXPECT_EQ (event.source, 2);
}

TEST (TriggerEventQueue, EventsFromSeveralThreadsArriveOnceEach)
{
    constexpr int numThreads = 4, perThread = 2000;
    TriggerEventQueue queue;
    std::vector<std::thread> producers;

    for (int t = 0; t < numThreads; ++t)
        producers.emplace_back ([&queue, t]
        {
            // A full ring is retried: every event must arrive for the count to hold.
            for (int i = 0; i < perThread; ++i)
                while (! queue.push ({ t, 1.0f, i, 0.0 }))
                    std::this_thread::yield();
        });

    std::set<std::pair<int, int>> received;
    // Starts at -1 so that each thread's first event, time 0, counts as later.
    std::vector<int> lastTime (numThreads, -1);
    auto inOrder = true;
    auto numPopped = 0;

    // Ends on distinct events, so a repeated one raises numPopped but not the size of the set.
    while ((int) received.size() < numThreads * perThread)
    {
        TriggerEventQueue::Event event;

        if (! queue.pop (event))
        {
            std::this_thread::yield();
            continue;
        }

        ++numPopped;
        inOrder = inOrder && event.time > lastTime[(size_t) event.source];
        lastTime[(size_t) event.source] = event.time;
        received.insert ({ event.source, event.time });
    }

    // Joined only after the popping: producers facing a full ring would otherwise retry forever.
    for (auto& producer : producers)
        producer.join();

    EXPECT_EQ (numPopped, numThreads * perThread);   // none twice
    EXPECT_TRUE (inOrder);   // each thread's events keep their order
}
