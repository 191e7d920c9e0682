#pragma once

#include "dsp/oscillators/BlepEventList.h"
#include "dsp/oscillators/MinBlepTables.h"

#include <juce_core/juce_core.h>

#include <atomic>

/** Removes the aliasing of a signal's sudden steps and corners.

    Whoever produces the signal records each step (and each sudden change of slope) as a BlepEvent,
    placed to a fraction of a sample. Mixing then adds, sample by sample, the difference between a
    band-limited minimum-phase step (or ramp) and the ideal one, scaled by the event's height.

    The event list is reserved when the buffer is made and never reallocated, so every operation
    here is safe on the audio thread; a new event that finds the list full is dropped. The list
    belongs to the thread that renders (it takes no lock): other threads hand their requests over
    to it, as the oscillator does with a change of shape.
*/
class MinBlepBuffer
{
public:
    /** Table entries per sample at a step scale of 1. */
    static constexpr float oversampling = (float) MinBlepTables::oversampling;

    /** Sinc zero crossings on each side of a step. */
    static constexpr int zeroCrossings = MinBlepTables::zeroCrossings;

    /** Enough for an oscillator near half the sample rate to queue a step every sample of a
        1024-sample block before the block is mixed.
    */
    static constexpr int defaultEventCapacity = 1024;

    explicit MinBlepBuffer (int eventCapacity = defaultEventCapacity);
    virtual ~MinBlepBuffer() = default;

    /** Makes sure the shared correction tables exist; cheap once they do. */
    static void buildTables();

    static const std::vector<float>& getStepTable()     { return MinBlepTables::getShared().stepTable; }
    static const std::vector<float>& getRampTable()     { return MinBlepTables::getShared().rampTable; }

    /** Scale of the table step: 0.001 below 0.001, at most 1. */
    void setStepScale (float newScale) noexcept;

    /** Queues an event made now: its table step follows the current step scale. A full list drops it. */
    void addEvent (BlepEvent event) noexcept;

    /** Adds every pending correction to block[0..n-1] and ages the events by n samples. */
    void mixEvents (float* block, int n) noexcept;

    /** Records the block's last value and slope (before correction), then mixes the events. */
    void mixEventsWithTail (float* block, int n) noexcept;

    /** Measures each pending step anew on this block (a delayed copy of the signal that made the
        events); `offset` is the delay in samples between the events' signal and this one.
    */
    void rebaseEvents (const float* block, int n, float offset) noexcept;

    /** Moves every pending event into `destination` (emptied first; storage reserved by the
        caller). Events beyond its capacity are dropped. This list keeps its storage.
    */
    void takeEvents (BlepEventList& destination) noexcept;

    /** Appends every event of `source` (as far as there is room), then empties `source`. */
    void appendEvents (BlepEventList& source) noexcept;

    /** Removes one event; an index outside the list does nothing. */
    void removeEvent (int index) noexcept;

    /** Drops every event and forgets the tail of the previous block. */
    void clearEvents() noexcept;

    int getNumEvents() const noexcept;

    /** A copy of one event; all zeros for an index outside the list. */
    BlepEvent getEvent (int index) const noexcept;

    float getTailValue() const noexcept    { return tailValue.load(); }
    float getTailSlope() const noexcept    { return tailSlope.load(); }

    /** Scales the table step of events made from now on: 8 × stepScale entries per sample. */
    float stepScale = 0.5f;

private:
    void mixOneEvent (const BlepEvent& event, float* block, int n) const noexcept;
    bool rebaseOneEvent (BlepEvent& event, const float* block, int n, float offset) noexcept;

    std::atomic<float> tailValue { 0.0f };
    std::atomic<float> tailSlope { 0.0f };

    BlepEventList events;

    JUCE_DECLARE_NON_COPYABLE (MinBlepBuffer)
};
