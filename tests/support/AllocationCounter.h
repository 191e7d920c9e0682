#pragma once

#include <cstddef>

/** Counts the heap allocations the current thread makes while an instance is alive.

    Test programs replace the global allocation functions to feed it, so a test can show that an
    audio-thread routine allocates nothing:
    @code
        AllocationCounter counter;
        processor.processBlock (buffer, midi);
        EXPECT_EQ (counter.getCount(), 0u);
    @endcode
*/
class AllocationCounter
{
public:
    AllocationCounter() noexcept;
    ~AllocationCounter() noexcept;

    std::size_t getCount() const noexcept;

    /** Called by the replaced allocation functions. */
    static void noteAllocation() noexcept;

private:
    AllocationCounter* previous;
    std::size_t count = 0;

    AllocationCounter (const AllocationCounter&) = delete;
    AllocationCounter& operator= (const AllocationCounter&) = delete;
};
