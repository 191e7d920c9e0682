/*
 * Turns ripple and gain in dB into the poles and zeros of a low-pass or shelf prototype. Both
 * prototype functions get ε from epsilonOfRipple, empty the prototype, let addRoots append to it
 * and set the reference gain last.
 */
#include "platform/dsp_filters/ChebyshevI.h"

#include <cmath>

namespace Dsp
{

namespace
{
    constexpr double pi = 3.14159265358979323846;
}

double ChebyshevI::epsilonOfRipple (double rippleDb) noexcept
{
    // Needs rippleDb above 0, since addRoots divides by ε. A ripple of 3 dB gives sqrt (1.995 -
    // 1), about 0.998.
    return std::sqrt (std::pow (10.0, rippleDb / 10.0) - 1.0);
}

void ChebyshevI::addRoots (int order, double epsilon, bool inverted, bool asZeros, AnalogPrototype& prototype) noexcept
{
    const auto a = std::asinh (1.0 / epsilon) / order;
    const auto add = [&] (Complex root)
    {
        const auto r = inverted ? 1.0 / root : root;
        asZeros ? prototype.addZero (r) : prototype.addPole (r);
    };

    for (int k = 1; k <= order / 2; ++k)
    {
        const auto theta = (2.0 * k - 1.0) * pi / (2.0 * order);
        add ({ -std::sinh (a) * std::sin (theta), std::cosh (a) * std::cos (theta) });
    }

    // The real root at θ = π/2: order 5 gets two upper roots from the loop and this one.
    if (order % 2 != 0)
        add (-std::sinh (a));
}

void ChebyshevI::Family::prototype (int order, const DesignInput& in, AnalogPrototype& prototype) noexcept
{
    const auto epsilon = epsilonOfRipple (in.rippleDb);
    prototype.clear();
    addRoots (order, epsilon, false, false, prototype);

    // T_N(0) is 0 for odd orders and ±1 for even ones.
    prototype.setReference (order % 2 != 0 ? 1.0 : 1.0 / std::sqrt (1.0 + epsilon * epsilon), false);
}

void ChebyshevI::Family::shelfPrototype (int order, const DesignInput& in, AnalogPrototype& prototype) noexcept
{
    const auto epsilon = epsilonOfRipple (in.rippleDb);
    const auto gain = std::pow (10.0, in.gainDb / 20.0);
    prototype.clear();
    addRoots (order, epsilon, false, false, prototype);
    // The same order gives as many zeros as poles, so the gain tends to 1 at infinity, the
    // reference set below. At 0 dB the zeros fall on the poles and the shelf is flat.
    addRoots (order, epsilon / gain, false, true, prototype);
    prototype.setReference (1.0, true);
}

} // namespace Dsp
