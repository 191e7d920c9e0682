/*
 * Turns pairs of uniform draws into pairs of normally distributed samples, the first draw giving a
 * radius and the second an angle.
 */
#include "effects/bit_crusher/GaussianNoise.h"

#include <cmath>

namespace
{
    /** Uniform draws stay below 1, and the logarithm's argument above the smallest normal float. */
    constexpr float largestUniform = 0.9999999f;
    constexpr float smallestNormal = 1.1754944e-38f;

    constexpr float twoPi = 6.2831855f;
}

void GaussianNoise::fill (float* destination, int numSamples, juce::int64 seed) noexcept
{
    juce::Random random (seed);

    for (int i = 0; i < numSamples; i += 2)
    {
        auto u1 = 0.0f;

        // Draws again on 0, whose logarithm would make the radius infinite.
        do
            u1 = juce::jmin (random.nextFloat(), largestUniform);
        while (u1 <= smallestNormal);

        const auto u2 = juce::jmin (random.nextFloat(), largestUniform);
        // A u1 of 0.5 gives a radius of about 1.18; with u2 at 0.25 the pair is then about 0 and
        // 1.18.
        const auto radius = std::sqrt (-2.0f * std::log (u1));

        destination[i] = radius * std::cos (twoPi * u2);

        if (i + 1 < numSamples)
            destination[i + 1] = radius * std::sin (twoPi * u2);
    }
}

juce::int64 GaussianNoise::seedFromClock() noexcept
{
    return juce::Time::getCurrentTime().getMilliseconds();
}
