/*
 * Serves interpolated lookups from a table that entryAt fills on demand through the subclass's
 * sampleAt, while setLength and invalidate mark entries for computing again.
 */
#include "dsp/blocks/WaveformCacher.h"

#include <cmath>

WaveformCacher::WaveformCacher()
{
    cache.ensureStorageAllocated (reservedEntries);
}

WaveformCacher::~WaveformCacher() = default;

float WaveformCacher::getValue (float x)
{
    if (! std::isfinite (x) || x < 0.0f)
        x = 0.0f;

    const juce::SpinLock::ScopedLockType sl (lock);
    const auto upper = std::ceil (x);

    // Comparing as floats before the casts keeps a huge x away from the int conversion; an empty
    // table ends here too.
    if (upper + 1.0f >= (float) cache.size())
        return 1.0f;

    const auto lowerIndex = (int) x;
    const auto e0 = entryAt (lowerIndex);
    const auto e1 = entryAt ((int) upper);
    return e0 + (e1 - e0) * (x - (float) lowerIndex);
}

void WaveformCacher::setLength (float newLength)
{
    const auto usable = std::isfinite (newLength) && newLength > 0.0f;
    const juce::SpinLock::ScopedLockType sl (lock);

    length = usable ? newLength : 0.0f;
    cache.fill (notComputed);

    if (! usable)
    {
        cache.clearQuick();
        return;
    }

    const auto needed = (int) std::ceil (length) + 1;

    while (cache.size() < needed)
        cache.add (notComputed);
}

void WaveformCacher::invalidate() noexcept
{
    const juce::SpinLock::ScopedLockType sl (lock);
    cache.fill (notComputed);
}

// The caller holds the lock. It is not re-entrant, so sampleAt must not call getValue, setLength
// or invalidate.
float WaveformCacher::entryAt (int index)
{
    auto& entry = cache.getReference (index);

    if (entry == notComputed)
        entry = sampleAt ((float) index);

    return entry;
}
