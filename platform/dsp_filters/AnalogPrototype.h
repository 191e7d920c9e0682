#pragma once

#include "platform/dsp_filters/Biquad.h"

#include <array>

namespace Dsp
{

/** The highest order of any analog prototype. */
constexpr int maxPrototypeOrder = 50;

/** A normalised analog low-pass prototype (edge at 1 rad/s) as poles and finite zeros in the
    s plane. A complex root stands for itself and its conjugate and is stored once, with a
    positive imaginary part; a real root is stored alone. Zeros missing from the count lie at
    infinity.

    The prototype also records its magnitude at one reference point, s = 0 or s = infinity,
    which the digital transforms use to set the gain of the finished cascade.
*/
class AnalogPrototype
{
public:
    void clear() noexcept;

    /** Adds a pole: a conjugate pair when its imaginary part is not 0, else a real pole. */
    void addPole (Complex pole) noexcept;

    /** Adds a complete set of poles, conjugates included (as a root finder gives them): each
        pair once, real poles alone.
    */
    void addPoleSet (const Complex* roots, int count) noexcept;

    /** Adds a finite zero, as addPole does. */
    void addZero (Complex zero) noexcept;

    /** Sets the magnitude at s = 0 (or at infinity when `atInfinity`). */
    void setReference (double magnitude, bool atInfinity) noexcept;

    int getNumPoleRoots() const noexcept            { return numPoles; }
    int getNumZeroRoots() const noexcept            { return numZeros; }
    Complex getPole (int index) const noexcept      { return poles[(size_t) index]; }
    Complex getZero (int index) const noexcept      { return zeros[(size_t) index]; }

    /** The order: poles counted with their conjugates. */
    int getOrder() const noexcept                   { return order; }

    /** The number of zeros at infinity. */
    int getNumInfiniteZeros() const noexcept        { return order - zeroOrder; }

    double getReferenceMagnitude() const noexcept   { return referenceMagnitude; }
    bool isReferenceAtInfinity() const noexcept     { return referenceAtInfinity; }

private:
    static Complex upperHalf (Complex root) noexcept;

    std::array<Complex, maxPrototypeOrder> poles {};
    std::array<Complex, maxPrototypeOrder> zeros {};
    int numPoles = 0, numZeros = 0, order = 0, zeroOrder = 0;
    double referenceMagnitude = 1.0;
    bool referenceAtInfinity = false;
};

} // namespace Dsp
