#pragma once

#include <atomic>
#include <thread>

/** Holds one thread of a thread test back until another has begun its own loop, so that the two
    loops always overlap, however late the scheduler starts the second thread: without it, a
    loaded machine can run one side to its end before the other has begun, and the test then
    meets nothing.
*/
class StartSignal
{
public:
    /** Called by the side that must run first, once it has begun. */
    void give() noexcept                { given.store (true); }

    /** Waits, spinning, until the other side has given the signal. */
    void await() const noexcept
    {
        while (! given.load())
            std::this_thread::yield();
    }

private:
    std::atomic<bool> given { false };
};
