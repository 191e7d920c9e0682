#include "sampler/TriggerEventQueue.h"

TriggerEventQueue::TriggerEventQueue() noexcept
{
    for (size_t i = 0; i < capacity; ++i)
        cells[i].sequence.store (i, std::memory_order_relaxed);
}

bool TriggerEventQueue::push (const Event& event) noexcept
{
    auto position = pushPosition.load (std::memory_order_relaxed);

    for (;;)
    {
        auto& cell = cells[position & (capacity - 1)];
        const auto sequence = cell.sequence.load (std::memory_order_acquire);
        const auto difference = (std::ptrdiff_t) sequence - (std::ptrdiff_t) position;

        if (difference == 0)
        {
            // This cell is free for this position: claim the position, then fill the cell.
            if (pushPosition.compare_exchange_weak (position, position + 1, std::memory_order_relaxed))
            {
                cell.event = event;
                cell.sequence.store (position + 1, std::memory_order_release);
                return true;
            }
        }
        else if (difference < 0)
        {
            return false;   // the cell still holds an event a lap behind: the ring is full
        }
        else
        {
            position = pushPosition.load (std::memory_order_relaxed);
        }
    }
}

bool TriggerEventQueue::pop (Event& event) noexcept
{
    auto& cell = cells[popPosition & (capacity - 1)];

    // A cell still being filled is taken with the next pop.
    if (cell.sequence.load (std::memory_order_acquire) != popPosition + 1)
        return false;

    event = cell.event;
    cell.sequence.store (popPosition + capacity, std::memory_order_release);
    ++popPosition;
    return true;
}
