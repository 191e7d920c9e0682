/*
 * Checks that RealtimeAsyncUpdater carries requests from another thread, or from a block on the
 * message thread, to handleAsyncUpdate on the message thread. Requests raised before a delivery
 * merge into one call. The tests raise requests, pump messages until the call is seen, and mostly
 * pump a little longer so that an unwanted second delivery would show in the count.
 */
#include "platform/RealtimeAsyncUpdater.h"
#include "support/AllocationCounter.h"
#include "support/BlockingCallCounter.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
    struct CountingUpdater  : public RealtimeAsyncUpdater
    {
        void handleAsyncUpdate() override
        {
            ++calls;
            onMessageThread = juce::MessageManager::existsAndIsCurrentThread();

            if (onUpdate)
                onUpdate();
        }

        std::atomic<int> calls { 0 };
        bool onMessageThread = false;
        std::function<void()> onUpdate;
    };
}

TEST (RealtimeAsyncUpdater, RequestsFromAnotherThreadArriveOnceOnTheMessageThreadWithoutAllocatingOrBlocking)
{
    CountingUpdater updater;
    // Both start at 1, so the checks for 0 fail if the thread never stores its counts.
    std::size_t allocations = 1, blockingCalls = 1;

    std::thread audio ([&]
    {
        // Created inside the thread body, after the thread has started, so that the cost of
        // starting it is not counted.
        const AllocationCounter counter;
        const BlockingCallCounter blocking;

        for (int i = 0; i < 100; ++i)
            updater.triggerAsyncUpdate();

        allocations = counter.getCount();
        blockingCalls = blocking.getCount();
    });

    // The join makes the plain counts readable here. No messages have been pumped yet, so the
    // request must still be pending below.
    audio.join();
    EXPECT_EQ (allocations, 0u);
    EXPECT_EQ (blockingCalls, 0u);
    EXPECT_TRUE (updater.isUpdatePending());

    ASSERT_TRUE (pumpMessagesUntil ([&] { return updater.calls.load() > 0; }));
    pumpMessages (30);
    EXPECT_EQ (updater.calls.load(), 1);
    EXPECT_TRUE (updater.onMessageThread);
    EXPECT_FALSE (updater.isUpdatePending());
}

TEST (RealtimeAsyncUpdater, ARequestFromABlockOnTheMessageThreadArrivesWithoutAllocating)
{
    CountingUpdater updater;
    std::size_t allocations = 1;
    {
        // The inner block ends the counting before messages are pumped, as delivery may allocate.
        const AllocationCounter counter;

        for (int i = 0; i < 100; ++i)
            updater.triggerAsyncUpdateFromBlock();

        allocations = counter.getCount();
    }

    EXPECT_EQ (allocations, 0u);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return updater.calls.load() > 0; }));
    pumpMessages (30);
    EXPECT_EQ (updater.calls.load(), 1);
}

TEST (RealtimeAsyncUpdater, ACancelledOrAlreadyHandledRequestIsNotDeliveredAgain)
{
    CountingUpdater updater;
    updater.triggerAsyncUpdate();
    updater.cancelPendingUpdate();
    pumpMessages (30);
    EXPECT_EQ (updater.calls.load(), 0);

    updater.triggerAsyncUpdate();
    // Delivers at once, before any pumping; the message already on its way must then find nothing
    // left to do.
    updater.handleUpdateNowIfNeeded();
    EXPECT_EQ (updater.calls.load(), 1);
    pumpMessages (30);
    EXPECT_EQ (updater.calls.load(), 1);
}

TEST (RealtimeAsyncUpdater, AnUpdateMayDeleteAnotherThatIsDueInTheSameRound)
{
    auto first = std::make_unique<CountingUpdater>();
    auto second = std::make_unique<CountingUpdater>();
    auto third = std::make_unique<CountingUpdater>();

    // Whichever comes first deletes the other two, so no update reaches a deleted one.
    const auto deleteOthers = [&] (CountingUpdater* self)
    {
        // The caller is skipped because resetting it would destroy the std::function that is still
        // running.
        for (auto* holder : { &first, &second, &third })
            if (holder->get() != self)
                holder->reset();
    };

    for (auto* updater : { first.get(), second.get(), third.get() })
    {
        updater->onUpdate = [deleteOthers, updater] { deleteOthers (updater); };
        updater->triggerAsyncUpdate();
    }

    // Each comparison adds 0 or 1, so the sum falls from 3 to 1 once the first update has deleted
    // the other two.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return (first != nullptr) + (second != nullptr) + (third != nullptr) == 1; }));
    pumpMessages (30);

    for (auto* holder : { &first, &second, &third })
        if (*holder != nullptr)
            EXPECT_EQ ((*holder)->calls.load(), 1);
}

TEST (RealtimeAsyncUpdater, EveryRequestFromAnotherThreadArrivesHoweverSoonItFollowsTheLastDelivery)
{
    CountingUpdater updater;

    for (int round = 1; round <= 50; ++round)
    {
        // Joined before pumping, so the request is complete and follows closely on the previous
        // round's delivery. If a stale pending mark swallowed it, the count would stay at round -
        // 1 and the wait would run out.
        std::thread ([&updater] { updater.triggerAsyncUpdate(); }).join();
        ASSERT_TRUE (pumpMessagesUntil ([&] { return updater.calls.load() == round; }, 1000)) << "round " << round;
    }
}
