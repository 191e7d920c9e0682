#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>

/** Carries the sample player's trigger events (parameter changes and play requests) from any
    thread to the audio thread, which takes them at the start of its next block.

    A fixed ring of cells, each with its own sequence number: any number of threads may push at
    once, one thread pops. Neither side locks, waits or allocates; an event that finds the ring
    full is dropped.
*/
class TriggerEventQueue
{
public:
    /** What asked for the event: a parameter of the player, a start asked for by `play`, or a
        move of the play position asked for outside a block (a seek at once, or a jump within it).
    */
    static constexpr int playRequest = -1, seekRequest = -2, jumpRequest = -3;

    struct Event
    {
        int source = playRequest;

        /** The parameter's new value, or the start's velocity. */
        float value = 0.0f;

        /** Samples into the block (negative: that long before it). */
        int time = 0;

        /** For a play request, the sample to start at (-1: play point 1); for a seek or a jump,
            its target. A jump happens `time` samples into the block, a seek before it.
        */
        double startSample = 0.0;
    };

    /** Far more events than one block's presses and releases; 64 keeps the ring small. */
    static constexpr size_t capacity = 64;

    TriggerEventQueue() noexcept;

    /** Queues an event; false when the ring was full. Any thread. */
    bool push (const Event& event) noexcept;

    /** Takes the oldest event; false when there is none. The consuming thread only. */
    bool pop (Event& event) noexcept;

private:
    static_assert ((capacity & (capacity - 1)) == 0, "the ring's positions are masked");

    struct Cell
    {
        std::atomic<size_t> sequence { 0 };
        Event event;
    };

    std::array<Cell, capacity> cells;
    std::atomic<size_t> pushPosition { 0 };
    size_t popPosition = 0;

    JUCE_DECLARE_NON_COPYABLE (TriggerEventQueue)
};
