#pragma once

#include "effects/measure_buffers/ReservedMeasure.h"

#include <array>
#include <atomic>

/** The copy of a recorded measure that an effect hands to its panel, half by half.

    The audio thread records into a measure of its own; each time a block completes one half of
    it, `takeCompletedHalf` copies that half here, under a lock the audio thread only ever tries:
    a half that meets a panel's read is skipped (it lands again a measure later) rather than
    waited for. The panel reads under the same lock, so it never sees one storage's length with
    another's samples, nor a half being copied. Each half counts its landings, so a panel can
    tell which half is new.
*/
class MeasureSnapshot
{
public:
    static constexpr int numHalves = 2;

    MeasureSnapshot() = default;

    /** Allocates channels × samples (cleared). Not the audio thread, nor while a block runs. */
    void reserve (int numChannels, int numSamples);

    /** The owner has written into `measure` (length samples long) up to just before writeEnd:
        copies each half whose end the writing passed since the last call. The first call after
        a change of length only notes where the writing stands. Audio thread; skips what meets
        a read.
    */
    void takeCompletedHalf (const juce::AudioBuffer<float>& measure, int length, int writeEnd) noexcept;

    /** Zeroes the copy; skipped while a read holds it. Audio thread. */
    void clear() noexcept;

    /** Calls reader (const juce::AudioBuffer<float>& measure) with the copy, one measure long,
        under the lock. Message thread; keep the reader short.
    */
    template <typename Reader>
    void read (Reader&& reader) const
    {
        const juce::SpinLock::ScopedLockType sl (lock);
        reader (static_cast<const juce::AudioBuffer<float>&> (copy.getBuffer()));
    }

    /** How many times the half (0: the first, 1: the second) has landed. Any thread. */
    int getLandings (int half) const noexcept;

    /** The first sample of a half in a measure of that length. */
    static int halfStart (int half, int length) noexcept    { return half == 0 ? 0 : length / 2; }
    static int halfEnd (int half, int length) noexcept      { return half == 0 ? length / 2 : length; }

private:
    void copyHalf (const juce::AudioBuffer<float>& measure, int length, int half) noexcept;

    mutable ReservedMeasure copy;
    mutable juce::SpinLock lock;
    std::array<std::atomic<int>, numHalves> landings {};

    // Where the last call found the writing, in a measure of that length (audio thread).
    int lastWriteEnd = 0, lastLength = 0;

    JUCE_DECLARE_NON_COPYABLE (MeasureSnapshot)
};
