#include "params/model/ValueQuantisation.h"

#include <cmath>

double nearestPowerOfTwo (double x) noexcept
{
    if (x == 0.0)
        return 0.0;

    return std::pow (2.0, std::floor (std::log2 (std::abs (x)) + 0.5));
}

namespace
{
    // A value more than 10 % above the nearest power of two belongs to the next note length up.
    constexpr double nextLengthThreshold = 1.1;

    double lengthAbove (double a, double c) noexcept
    {
        return a > nextLengthThreshold * c ? 2.0 * c : c;
    }

    double mixedNoteLength (double a, double c) noexcept
    {
        auto b = c;

        if (a >= nextLengthThreshold * b)
            b *= 2.0;

        if (a <= 0.52 * b)
            b = a > 1.0 ? 1.0 / a : a;
        else if (a <= 0.68 * b)
            b = 2.0 * b / 3.0;
        else if (a <= 0.8 * b)
            b = 0.75 * b;

        if (a > 1.0 && b < 1.0)
            b = 1.0 / b;

        return b;
    }

    double unitFractionOrWhole (double a) noexcept
    {
        if (a > 1.0)
            return std::floor (a + 0.5);

        if (a == 0.0)
            return 0.0;

        return 1.0 / std::floor (1.0 / a + 0.5);
    }
}

double quantiseValue (double x, int kind) noexcept
{
    if (! std::isfinite (x))
        return x;

    auto a = std::abs (x);

    if (a < smallestQuantisedMagnitude)
        a = 0.0;

    const auto c = nearestPowerOfTwo (a);
    const auto n = std::trunc (a);
    double b;

    switch (kind)
    {
        case 2:  b = lengthAbove (a, c) * 0.75; break;
        case 3:  b = c; break;
        case 4:  b = lengthAbove (a, c) * 2.0 / 3.0; break;
        case 5:  b = mixedNoteLength (a, c); break;
        case 6:  b = std::floor (a + 0.5); break;
        case 7:  b = n - std::fmod (n, 2.0) + 2.0; break;
        case 8:  b = n - std::fmod (std::trunc (a - 1.0), 2.0) + 1.0; break;
        case 9:  if (x < 0.0) return 0.0;
                 b = std::floor (a + 0.5); break;
        case 10: b = unitFractionOrWhole (a); break;
        case 11: b = n - std::fmod (n, 5.0) + 1.0; break;
        default: return x;
    }

    return x < 0.0 ? -b : b;
}

double snapToScale (int root, int mask, double x) noexcept
{
    // Pitch values are semitones; anything this far out is not a note and is left alone.
    constexpr double largestNote = 1.0e6;

    if (mask <= 1 || ! (std::abs (x) < largestNote) || std::abs (root) > largestNote)
        return x;

    // Far below the root the octave search would take long; bring the root down in one step.
    if (x < root)
        root -= 12 * (int) std::ceil ((root - x) / 12.0);

    const auto whole = (int) std::trunc (x);
    const auto j = ((whole - root) % 12 + 12) % 12;
    const auto base = whole - j;

    auto highest = 0;
    for (auto bit = 0; bit < 31; ++bit)
        if ((mask >> bit) & 1)
            highest = bit;

    for (auto k = j; k <= highest; ++k)
        if ((mask >> k) & 1)
            return base + k;

    auto lowest = 0;
    while (((mask >> lowest) & 1) == 0)
        ++lowest;

    return base + lowest + 12;
}
