#include "platform/dsp_filters/ChebyshevII.h"

#include "platform/dsp_filters/ChebyshevI.h"

#include <cmath>

namespace Dsp
{

namespace
{
    constexpr double pi = 3.14159265358979323846;
}

double ChebyshevII::epsilonOfStop (double stopDb) noexcept
{
    return 1.0 / std::sqrt (std::pow (10.0, stopDb / 10.0) - 1.0);
}

void ChebyshevII::Family::prototype (int order, const DesignInput& in, AnalogPrototype& prototype) noexcept
{
    prototype.clear();
    ChebyshevI::addRoots (order, epsilonOfStop (in.stopDb), true, false, prototype);

    // The zeros of T_N(1/Ω): Ω = 1 / cos θk; an odd order's middle one lies at infinity.
    for (int k = 1; k <= order / 2; ++k)
        prototype.addZero ({ 0.0, 1.0 / std::cos ((2.0 * k - 1.0) * pi / (2.0 * order)) });

    prototype.setReference (1.0, false);
}

void ChebyshevII::Family::shelfPrototype (int order, const DesignInput& in, AnalogPrototype& prototype) noexcept
{
    const auto epsilon = epsilonOfStop (in.stopDb);
    const auto gain = std::pow (10.0, in.gainDb / 20.0);
    prototype.clear();
    ChebyshevI::addRoots (order, epsilon, true, false, prototype);
    ChebyshevI::addRoots (order, epsilon * gain, true, true, prototype);

    // At infinity T_N(0) is 0 for odd orders and ±1 for even ones.
    const auto t0 = order % 2 != 0 ? 0.0 : 1.0;
    const auto e2 = epsilon * epsilon * t0;
    prototype.setReference (std::sqrt ((1.0 + gain * gain * e2) / (1.0 + e2)), true);
}

} // namespace Dsp
