/*
 * Turns pole-zero pairs into second-order coefficients and evaluates or rescales the resulting
 * section. The two roots of a pair must be conjugate or both real, since only real parts are kept.
 */
#include "platform/dsp_filters/Biquad.h"

#include <algorithm>
#include <cmath>

namespace Dsp
{

namespace
{
    /** The coefficients (c1, c2) of (1 - r1 z^-1)(1 - r2 z^-1) = 1 + c1 z^-1 + c2 z^-2. */
    void polynomialOf (const Complex roots[2], double& c1, double& c2) noexcept
    {
        // Roots 0.5 + 0.5j and 0.5 - 0.5j have sum 1 and product 0.5, giving c1 = -1 and c2 = 0.5.
        c1 = -(roots[0] + roots[1]).real();
        c2 = (roots[0] * roots[1]).real();
    }
}

Biquad Biquad::fromPoleZeroPair (const PoleZeroPair& pair) noexcept
{
    Biquad section;
    polynomialOf (pair.poles, section.a1, section.a2);
    polynomialOf (pair.zeros, section.b1, section.b2);
    return section;
}

Complex Biquad::response (double w) const noexcept
{
    const auto z1 = std::polar (1.0, -w);
    const auto z2 = z1 * z1;
    return (b0 + b1 * z1 + b2 * z2) / (1.0 + a1 * z1 + a2 * z2);
}

void Biquad::applyScale (double gain) noexcept
{
    b0 *= gain;
    b1 *= gain;
    b2 *= gain;
}

double Biquad::getMaxPoleRadius() const noexcept
{
    // Roots of z^2 + a1 z + a2.
    const auto root = std::sqrt (Complex (a1 * a1 - 4.0 * a2, 0.0));
    // The square root is complex, so a negative discriminant simply yields a conjugate pair here.
    const auto p1 = (-a1 + root) * 0.5;
    const auto p2 = (-a1 - root) * 0.5;
    return std::max (std::abs (p1), std::abs (p2));
}

} // namespace Dsp
