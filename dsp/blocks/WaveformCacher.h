#pragma once

#include <juce_core/juce_core.h>

/**
    A table of samples of a function on whole-number positions 0, 1, 2 …, computed on first use
    and read with linear interpolation between neighbours.

    A subclass supplies the function (`sampleAt`) and sets the table's size through `setLength`;
    `invalidate` marks every entry as not yet computed, so the next lookups see a changed
    function. Room for `reservedEntries` is taken at construction, so neither a lookup nor a
    length up to `reservedEntries - 1` allocates. Lookups, length changes and invalidation may
    come from the audio thread; they share a spin lock held only for the table access.
*/
class WaveformCacher
{
public:
    WaveformCacher();
    virtual ~WaveformCacher();

    /** The function at position x, interpolated between the cached neighbours. 1 at or past
        the table's last entry, and for an empty table; a negative or non-finite x reads as 0.
    */
    float getValue (float x);

    /** Stores the span and grows the table to ceil(span) + 1 entries, all marked not computed.
        A span that is not finite or not above 0 leaves the table empty.
    */
    void setLength (float newLength);

    /** Marks every entry as not computed. */
    void invalidate() noexcept;

    /** The span last given to `setLength` (0 before and after an unusable one). */
    float getLength() const noexcept    { return length; }

    /** Entries reserved at construction: the longest envelope stage (10 s in ms) plus one. */
    static constexpr int reservedEntries = 10001;

protected:
    /** The function to cache, evaluated at whole-number positions. */
    virtual float sampleAt (float x) = 0;

    /** The span of the function's x axis. */
    float length = 0.0f;

private:
    float entryAt (int index);

    static constexpr float notComputed = -1.0f;

    juce::Array<float> cache;
    juce::SpinLock lock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WaveformCacher)
};
