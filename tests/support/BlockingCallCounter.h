#pragma once

#include "support/ThreadCallCounter.h"

/** Counts the blocking lock acquisitions and waits the current thread makes while an instance is
    alive: calls of `pthread_mutex_lock`, `pthread_cond_wait`, `pthread_cond_timedwait` and
    `sem_wait`, which the test programs replace to feed it (try-locks never block and are not
    counted). A test can so show that an audio-thread routine never waits for another thread:
    @code
        BlockingCallCounter counter;
        processor.processBlock (buffer, midi);
        EXPECT_EQ (counter.getCount(), 0u);
    @endcode
    Sanitizer builds bring their own versions of these functions; there the count stays 0.
*/
class BlockingCallCounter  : public ThreadCallCounter<BlockingCallCounter>
{
public:
    /** True when the counter sees the calls (false in sanitizer builds). */
    static bool isCounting() noexcept     { return ! QUORLANE_SANITIZER_BUILD; }
};
