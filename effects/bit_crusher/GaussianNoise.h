#pragma once

#include <juce_core/juce_core.h>

/** Normally distributed noise (mean 0, deviation 1) by the Box–Muller method, drawn from the
    framework's `Random` with a given seed, so that the same seed gives the same block.

    Samples come in pairs, the cosine term first; an odd length drops the last sine term. Fills
    the caller's storage: no allocation, no lock.
*/
struct GaussianNoise
{
    /** Writes numSamples of noise to destination, from a generator seeded with seed. */
    static void fill (float* destination, int numSamples, juce::int64 seed) noexcept;

    /** The seed a block's noise takes: the millisecond part (0 .. 999) of the current time. */
    static juce::int64 seedFromClock() noexcept;
};
