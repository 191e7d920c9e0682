#include "platform/dsp_filters/Bessel.h"

#include "platform/dsp_filters/RootFinder.h"

#include <cmath>

namespace Dsp
{

namespace
{
    using Coefficients = std::array<double, Bessel::maxOrder + 1>;

    /** The coefficients of θ_N, lowest power first. */
    Coefficients coefficientsOf (int order) noexcept
    {
        Coefficients c {};

        for (int k = 0; k <= order; ++k)
            c[(size_t) k] = Bessel::polynomialCoefficient (order, k);

        return c;
    }

    /** The normalised poles of every order, found once (they depend on the order alone). */
    struct PoleTable
    {
        PoleTable() noexcept
        {
            for (int order = 1; order <= Bessel::maxOrder; ++order)
                findPoles (order);
        }

        void findPoles (int order) noexcept
        {
            // The roots of θ_N lie in the left half plane within about N of the origin.
            RootFinder<Bessel::maxOrder> finder (order, Complex (-0.5 * order, 0.0), 0.6 * order, 0.8 * order + 0.5);

            // In extended precision: the coefficients span thirty decades at order 25.
            const auto coefficients = coefficientsOf (order);

            finder.solve ([order, &coefficients] (Complex s, Complex& value, Complex& derivative)
            {
                using Extended = std::complex<long double>;
                const Extended z (s.real(), s.imag());
                Extended v, d;

                for (int k = order; k >= 0; --k)
                {
                    d = d * z + v;
                    v = v * z + (long double) coefficients[(size_t) k];
                }

                value = Complex ((double) v.real(), (double) v.imag());
                derivative = Complex ((double) d.real(), (double) d.imag());
            });

            const auto scale = Bessel::magnitudeScale (order);

            for (int i = 0; i < order; ++i)
                poles[(size_t) order][(size_t) i] = finder.getRoot (i) / scale;
        }

        std::array<std::array<Complex, Bessel::maxOrder>, Bessel::maxOrder + 1> poles {};
    };

    const PoleTable& poleTable() noexcept
    {
        static const PoleTable table;
        return table;
    }

    /** |θ_N(0) / θ_N(j w)|². */
    double magnitudeSquared (const Coefficients& c, int order, double w) noexcept
    {
        Complex value;

        for (int k = order; k >= 0; --k)
            value = value * Complex (0.0, w) + c[(size_t) k];

        return std::norm (c[0] / value);
    }

    /** Bisection steps of the -3 dB search: far below double precision. */
    constexpr int scaleSearchSteps = 200;
}

double Bessel::polynomialCoefficient (int order, int k) noexcept
{
    return std::exp (std::lgamma (2.0 * order - k + 1.0) - (order - k) * std::log (2.0)
                     - std::lgamma (k + 1.0) - std::lgamma (order - k + 1.0));
}

double Bessel::magnitudeScale (int order) noexcept
{
    const auto c = coefficientsOf (order);
    double low = 0.0, high = 2.0 * order + 2.0;

    for (int step = 0; step < scaleSearchSteps; ++step)
    {
        const auto middle = 0.5 * (low + high);
        (magnitudeSquared (c, order, middle) > 0.5 ? low : high) = middle;
    }

    return 0.5 * (low + high);
}

void Bessel::Family::prototype (int order, const DesignInput&, AnalogPrototype& prototype) noexcept
{
    prototype.clear();
    prototype.addPoleSet (poleTable().poles[(size_t) order].data(), order);
    prototype.setReference (1.0, false);
}

} // namespace Dsp
