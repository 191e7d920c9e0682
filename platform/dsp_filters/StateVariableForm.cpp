#include "platform/dsp_filters/StateVariableForm.h"

#include <algorithm>
#include <cmath>

namespace Dsp
{

namespace
{
    /** The least value of the denominator at z = 1 and z = -1: keeps a pole that sits on the
        unit circle (a section at 0 Hz or at the Nyquist frequency) a hair inside it.
    */
    constexpr double leastDenominator = 1.0e-12;
}

StateVariableForm::Coefficients StateVariableForm::coefficientsOf (const Biquad& s) noexcept
{
    // With g = tan (wc / 2) and damping k, the trapezoidal integrators give the denominator
    // (1 + gk + g^2) + 2 (g^2 - 1) z^-1 + (1 - gk + g^2) z^-2, so the section's own denominator
    // at z = 1 and z = -1 fixes g and k. The low- and high-pass weights are the section's gains
    // at 0 Hz and at Nyquist; the band-pass weight takes the rest of the numerator.
    const auto atDc = std::max (1.0 + s.a1 + s.a2, leastDenominator);
    const auto atNyquist = std::max (1.0 - s.a1 + s.a2, leastDenominator);
    const auto g = std::sqrt (atDc / atNyquist);
    const auto k = 2.0 * (1.0 - s.a2) / (atNyquist * g);

    const auto lowPass = (s.b0 + s.b1 + s.b2) / atDc;
    const auto highPass = (s.b0 - s.b1 + s.b2) / atNyquist;
    const auto bandPass = 2.0 * (s.b0 - s.b2) / (atNyquist * g);

    Coefficients c;
    c.a1 = 1.0 / (1.0 + g * (g + k));
    c.a2 = g * c.a1;
    c.a3 = g * c.a2;

    // The high-pass output is x - k v1 - v2, so the mix of the three is taken apart per node.
    c.m0 = highPass;
    c.m1 = bandPass - k * highPass;
    c.m2 = lowPass - highPass;
    c.damping = k;
    c.throughput = c.m0 + c.m1 * c.a2 + c.m2 * c.a3;
    return c;
}

} // namespace Dsp
