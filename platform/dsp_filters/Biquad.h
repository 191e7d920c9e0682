#pragma once

#include <complex>

namespace Dsp
{

using Complex = std::complex<double>;

/** The poles and zeros of one second-order section: each a conjugate pair or two real values.
    A first-order section has a second pole and zero of 0.
*/
struct PoleZeroPair
{
    Complex poles[2];
    Complex zeros[2];
};

/** The coefficients of one second-order section,
    H(z) = (b0 + b1 z^-1 + b2 z^-2) / (1 + a1 z^-1 + a2 z^-2), in double precision.
*/
struct Biquad
{
    double b0 = 1.0, b1 = 0.0, b2 = 0.0;
    double a1 = 0.0, a2 = 0.0;

    /** The section of a pole-zero pair, with unit leading numerator coefficient. */
    static Biquad fromPoleZeroPair (const PoleZeroPair& pair) noexcept;

    /** The section's complex response at the angular frequency w (radians per sample). */
    Complex response (double w) const noexcept;

    /** Multiplies the numerator by a gain. */
    void applyScale (double gain) noexcept;

    /** The larger magnitude of the section's two poles. */
    double getMaxPoleRadius() const noexcept;
};

} // namespace Dsp
