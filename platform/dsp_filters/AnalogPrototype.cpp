/*
 * Collects a prototype's roots in fixed arrays, one entry per conjugate pair, while order and
 * zeroOrder count both members of a pair. Poles and zeros share the same storage rule, so clear()
 * must reset all four counters before a new design.
 */
#include "platform/dsp_filters/AnalogPrototype.h"

#include <cmath>

namespace Dsp
{

void AnalogPrototype::clear() noexcept
{
    numPoles = numZeros = order = zeroOrder = 0;
    referenceMagnitude = 1.0;
    referenceAtInfinity = false;
}

Complex AnalogPrototype::upperHalf (Complex root) noexcept
{
    return { root.real(), std::abs (root.imag()) };
}

void AnalogPrototype::addPole (Complex pole) noexcept
{
    if (numPoles >= maxPrototypeOrder)
        return;

    poles[(size_t) numPoles++] = upperHalf (pole);
    order += pole.imag() != 0.0 ? 2 : 1;
}

void AnalogPrototype::addPoleSet (const Complex* roots, int count) noexcept
{
    // A root counts as real when its imaginary part is lost in its rounding.
    constexpr double realTolerance = 1.0e-9;

    for (int i = 0; i < count; ++i)
    {
        const auto root = roots[i];
        // The bound grows with the root's size: at magnitude 100, an imaginary part up to 1e-7
        // counts as rounding.
        const auto bound = realTolerance * std::abs (root);

        // A root clearly below the real axis matches neither branch, because its upper partner
        // already stands for both.
        if (root.imag() > bound)
            addPole (root);
        else if (std::abs (root.imag()) <= bound)
            addPole (root.real());
    }
}

void AnalogPrototype::addZero (Complex zero) noexcept
{
    if (numZeros >= maxPrototypeOrder)
        return;

    zeros[(size_t) numZeros++] = upperHalf (zero);
    zeroOrder += zero.imag() != 0.0 ? 2 : 1;
}

void AnalogPrototype::setReference (double magnitude, bool atInfinity) noexcept
{
    referenceMagnitude = magnitude;
    referenceAtInfinity = atInfinity;
}

} // namespace Dsp
