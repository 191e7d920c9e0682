#pragma once

#include "dsp/oscillators/BlepEvent.h"

#include <cstddef>
#include <vector>

/** A list of BlepEvents whose storage is reserved once, when it is made.

    Events are produced and consumed on the audio thread, so the list never allocates after
    construction: adding to a full list drops the new event, and removing or clearing keeps the
    storage. It holds no lock of its own; its owner guards it.
*/
class BlepEventList
{
public:
    explicit BlepEventList (int capacityToReserve);

    int size() const noexcept                                { return (int) events.size(); }
    int getCapacity() const noexcept                         { return capacity; }
    bool isFull() const noexcept                             { return size() >= capacity; }
    bool isEmpty() const noexcept                            { return events.empty(); }

    const BlepEvent& operator[] (int index) const noexcept   { return events[(std::size_t) index]; }
    BlepEvent& operator[] (int index) noexcept               { return events[(std::size_t) index]; }

    /** Appends the event; returns false (and keeps the list as it was) when the list is full. */
    bool add (const BlepEvent& event) noexcept;

    /** Removes one event, keeping the order of the others; an index outside the list does nothing. */
    void remove (int index) noexcept;

    /** Empties the list, keeping its storage. */
    void clear() noexcept                                    { events.clear(); }

    const BlepEvent* begin() const noexcept                  { return events.data(); }
    const BlepEvent* end() const noexcept                    { return events.data() + events.size(); }

private:
    std::vector<BlepEvent> events;
    int capacity;
};
