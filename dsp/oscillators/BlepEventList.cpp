/*
 * Adds and removes pending events without allocating, inside storage reserved at construction.
 */
#include "dsp/oscillators/BlepEventList.h"

#include <algorithm>

BlepEventList::BlepEventList (int capacityToReserve)
    : capacity (std::max (0, capacityToReserve))
{
    events.reserve ((size_t) capacity);
}

bool BlepEventList::add (const BlepEvent& event) noexcept
{
    if (isFull())
        return false;

    events.push_back (event); // within the reserved capacity: never reallocates
    return true;
}

void BlepEventList::remove (int index) noexcept
{
    // Later events move down one place, so a loop removing at an index must look at that index
    // again.
    if (index >= 0 && index < size())
        events.erase (events.begin() + index);
}
