#include "platform/dsp_filters/Elliptic.h"

#include "platform/dsp_filters/ChebyshevI.h"

#include <cmath>

namespace Dsp
{

namespace
{
    constexpr double pi = 3.14159265358979323846;

    /** The most Landen steps; the moduli fall below `landenFloor` after five or six. */
    constexpr int maxLandenSteps = 12;
    constexpr double landenFloor = 1.0e-16;

    /** The descending Landen moduli k1, k2, ... of a modulus k. */
    struct Landen
    {
        explicit Landen (double k) noexcept
            : k0 (k)
        {
            auto kn = k;

            while (count < maxLandenSteps && kn > landenFloor)
            {
                const auto kp = std::sqrt ((1.0 - kn) * (1.0 + kn));
                kn = (kn / (1.0 + kp)) * (kn / (1.0 + kp));
                moduli[count++] = kn;
            }
        }

        /** w ↦ the ascending recursion of sn or cd from sin or cos of u π/2. */
        Complex ascend (Complex w) const noexcept
        {
            for (int n = count; --n >= 0;)
                w = (1.0 + moduli[n]) * w / (1.0 + moduli[n] * w * w);

            return w;
        }

        /** sn (u K, k). */
        Complex sn (Complex u) const noexcept     { return ascend (std::sin (u * pi / 2.0)); }

        /** cd (u K, k). */
        Complex cd (Complex u) const noexcept     { return ascend (std::cos (u * pi / 2.0)); }

        /** The inverse of cd: u with cd (u K, k) = w. */
        Complex acd (Complex w) const noexcept
        {
            for (int n = 0; n < count; ++n)
            {
                const auto previous = n == 0 ? k0 : moduli[n - 1];
                w = w / (1.0 + std::sqrt (1.0 - w * w * previous * previous)) * 2.0 / (1.0 + moduli[n]);
            }

            return 2.0 / pi * std::acos (w);
        }

        /** The inverse of sn. */
        Complex asn (Complex w) const noexcept    { return 1.0 - acd (w); }

        double k0;
        double moduli[maxLandenSteps] {};
        int count = 0;
    };

    double selectivityOf (double transitionWidth) noexcept
    {
        return 1.0 / (1.0 + transitionWidth);
    }

    /** The modulus k1 = ε_p / ε_s of the degree equation, for order N and selectivity k:
        k1 = k^N Π sn⁴(u_i K, k), u_i = (2i - 1) / N.
    */
    double degreeModulus (int order, double k) noexcept
    {
        const Landen landen (k);
        auto k1 = std::pow (k, order);

        for (int i = 1; i <= order / 2; ++i)
        {
            const auto s = landen.sn ((2.0 * i - 1.0) / order).real();
            k1 *= s * s * s * s;
        }

        return k1;
    }
}

double Elliptic::stopbandAttenuation (int order, double rippleDb, double transitionWidth) noexcept
{
    const auto ep = ChebyshevI::epsilonOfRipple (rippleDb);
    const auto k1 = degreeModulus (order, selectivityOf (transitionWidth));
    return 10.0 * std::log10 (1.0 + (ep / k1) * (ep / k1));
}

void Elliptic::Family::prototype (int order, const DesignInput& in, AnalogPrototype& prototype) noexcept
{
    const auto ep = ChebyshevI::epsilonOfRipple (in.rippleDb);
    const auto k = selectivityOf (in.transitionWidth);
    const Landen landen (k);
    const Landen landen1 (degreeModulus (order, k));

    // v0 from sn (j v0 N K1, k1) = j / ε_p, scaled to the modulus k.
    const auto v0 = (Complex (0.0, -1.0) * landen1.asn (Complex (0.0, 1.0 / ep)) / (double) order).real();

    prototype.clear();

    for (int i = 1; i <= order / 2; ++i)
    {
        const auto u = (2.0 * i - 1.0) / order;
        const auto zeta = landen.cd (u).real();
        prototype.addZero ({ 0.0, 1.0 / (k * zeta) });
        prototype.addPole (Complex (0.0, 1.0) * landen.cd (Complex (u, -v0)));
    }

    if (order % 2 != 0)
        prototype.addPole ((Complex (0.0, 1.0) * landen.sn (Complex (0.0, v0))).real());

    prototype.setReference (order % 2 != 0 ? 1.0 : 1.0 / std::sqrt (1.0 + ep * ep), false);
}

} // namespace Dsp
