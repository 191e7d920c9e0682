#pragma once

#include "support/ThreadCallCounter.h"

/** Counts the heap allocations the current thread makes while an instance is alive.

    Test programs replace the global allocation functions to feed it, so a test can show that an
    audio-thread routine allocates nothing:
    @code
        AllocationCounter counter;
        processor.processBlock (buffer, midi);
        EXPECT_EQ (counter.getCount(), 0u);
    @endcode
*/
class AllocationCounter  : public ThreadCallCounter<AllocationCounter>
{
};
